/* Reads a Windows image's version resource back through the API that
 * Explorer and installers use, and prints it one field a line.
 * Usage: version_info.exe IMAGE   (exit 1 when the image has no resource) */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

/* These are the keys looked up in the string table, in the order they are printed; an absent one
   is reported as missing and does not change the exit status. */
static const char *const Fields[] = {"CompanyName",    "FileDescription",  "FileVersion",
                                     "InternalName",   "LegalCopyright",   "OriginalFilename",
                                     "ProductName",    "ProductVersion"};

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: version_info IMAGE\n");
        return 2;
    }
    DWORD ignored;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    /* A size of 0 leaves info null, so a missing resource and a failed allocation take the same
       error path. */
    void *info = size ? malloc(size) : NULL;
    if (info == NULL || !GetFileVersionInfoA(argv[1], 0, size, info)) {
        fprintf(stderr, "%s: no version resource (error %lu)\n", argv[1], GetLastError());
        return 1;
    }

    VS_FIXEDFILEINFO *fixed;
    UINT length;
    /* The root block "\" holds the fixed information. Its length is checked before the signature
       is read, and the result points into info. */
    if (!VerQueryValueA(info, "\\", (void **)&fixed, &length) || length < sizeof *fixed ||
        fixed->dwSignature != VS_FFI_SIGNATURE) {
        fprintf(stderr, "%s: no fixed file information\n", argv[1]);
        return 1;
    }
    /* Each 32-bit half packs two 16-bit parts: 0x00010002 and 0x00030004 print as 1.2.3.4. */
    printf("fixed file version: %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS),
           LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    printf("fixed product version: %u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS),
           LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
           LOWORD(fixed->dwProductVersionLS));
    printf("file type: %s\n", fixed->dwFileType == VFT_DLL ? "DLL" : fixed->dwFileType == VFT_APP ? "application" : "other");

    /* The first translation names the string table, as Explorer reads it. */
    struct Translation { WORD language, codePage; } *translation;
    /* The length check guarantees one whole language and code page pair; later pairs are not
       looked at. */
    if (!VerQueryValueA(info, "\\VarFileInfo\\Translation", (void **)&translation, &length) ||
        length < sizeof *translation) {
        fprintf(stderr, "%s: no translation\n", argv[1]);
        return 1;
    }
    printf("translation: %04x %u\n", translation->language, translation->codePage);
    for (size_t i = 0; i < sizeof Fields / sizeof Fields[0]; i++) {
        char query[128];
        char *value;
        /* The table's key is both numbers as four hex digits each: language 0x0409 with code page
           1200 gives 040904b0. The longest query, for OriginalFilename, takes 41 characters and
           fits easily. */
        snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translation->language,
                 translation->codePage, Fields[i]);
        if (VerQueryValueA(info, query, (void **)&value, &length) && length > 0)
            printf("%s: %s\n", Fields[i], value);
        else
            printf("%s: (missing)\n", Fields[i]);
    }
    /* fixed, translation and value all point into this block, so it is released only after the
       last print. */
    free(info);
    return 0;
}
