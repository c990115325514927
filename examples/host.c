/* A small host of ZELKO: verifies one file against its MD5 digest.
 *
 *   host FILE DIGEST
 *
 * prints "FILE: OK" and exits 0 when the file has that digest, "FILE: FAILED"
 * and exits 1 when it has not or cannot be read, and exits 2 with a message
 * for a usage error, a text that is no digest, or a name that the library
 * cannot be given. It builds on Windows (x86 and x64, every toolchain that
 * the README's "Linking" names; embed host.manifest, see host.rc) and on
 * Linux. */
#include <stdio.h>
#include <stdlib.h>

#include <zelko/zelko.h>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif
#endif

/* The plain C function; ZELKO_PROGRESS_ADAPTER makes the method from it. */
static bool OnProgress(void *object, int32_t perMille)
{
    int *shown = (int *)object;
    if (perMille / 10 != *shown) {
        *shown = perMille / 10;
        fprintf(stderr, "\r%3d%%", *shown);
    }
    return true;
}
ZELKO_PROGRESS_ADAPTER(OnProgressMethod, OnProgress);

#ifdef _WIN32
static bool StartsWith(const wchar_t *text, const wchar_t *prefix)
{
    while (*prefix != L'\0')
        if (*text++ != *prefix++)
            return false;
    return true;
}

/* The name under which CheckMD5 opens the file: a full path in the ANSI code
 * page, which the library puts behind \\?\ for the system to take
 * literally. A network path \\server\share\... goes as UNC\server\share\...,
 * one already in the \\?\ form without that prefix. Returns NULL when the
 * code page cannot hold the name: converting it anyway would put a
 * look-alike in its place (A for Ā) and verify another file. */
static char *LibraryName(const wchar_t *argument)
{
    const DWORD needed = GetFullPathNameW(argument, 0, NULL, NULL);
    wchar_t *full = needed != 0 ? (wchar_t *)malloc((needed + 4) * sizeof(wchar_t)) : NULL;
    char *name = NULL;
    const DWORD fullLength = full != NULL ? GetFullPathNameW(argument, needed, full + 2, NULL) : 0;
    if (fullLength != 0 && fullLength < needed) {
        const wchar_t *path = full + 2;
        if (StartsWith(path, L"\\\\?\\")) {
            path += 4;
        } else if (StartsWith(path, L"\\\\")) {
            full[0] = L'U'; /* UNC\server\share\... over the two backslashes' place */
            full[1] = L'N';
            full[2] = L'C';
            path = full;
        }
        /* Under UTF-8 as the active code page (host.manifest) every name
         * fits; otherwise best-fit mappings are refused, not taken. */
        const UINT codePage = GetACP();
        const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
        BOOL defaulted = FALSE;
        BOOL *defaultedOut = codePage == CP_UTF8 ? NULL : &defaulted;
        const int length = WideCharToMultiByte(codePage, flags, path, -1, NULL, 0, NULL, defaultedOut);
        if (length > 0 && !defaulted && (name = (char *)malloc((size_t)length)) != NULL)
            WideCharToMultiByte(codePage, flags, path, -1, name, length, NULL, NULL);
    }
    free(full);
    return name;
}
#endif

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: host FILE DIGEST\n");
        return 2;
    }
    /* The library reads any text as some digest; only a real one may match. */
    if (!ZelkoIsDigestText(argv[2])) {
        fprintf(stderr, "host: '%s' is not an MD5 digest (32 hexadecimal digits)\n", argv[2]);
        return 2;
    }
#ifdef _WIN32
    /* The arguments as typed, in UTF-16: the ANSI argv has lost what the
     * code page cannot hold. */
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    char *fileName = wide != NULL && count == 3 ? LibraryName(wide[1]) : NULL;
    LocalFree(wide);
    if (fileName == NULL) {
        /* argv shows the name as the ANSI code page has mangled it. */
        fprintf(stderr, "host: '%s': the name does not fit the ANSI code page\n", argv[1]);
        return 2;
    }
#else
    char *fileName = argv[1];
#endif

    int shown = -1;
    const bool matches = CheckMD5(fileName, argv[2], OnProgressMethod, &shown);
    if (shown >= 0)
        fprintf(stderr, "\r    \r");
    printf("%s: %s\n", argv[1], matches ? "OK" : "FAILED");
#ifdef _WIN32
    free(fileName);
#endif
    return matches ? 0 : 1;
}
