/* A C host that links ZELKO.dll through its import library, as an SDK user
 * does, instead of loading it at run time.
 * Usage: import_library_host.exe FILE DIGEST   (exit 0 when CheckMD5 says true) */
#include <stdio.h>

#include <zelko/zelko.h>

static int calls;

static bool CountCall(void *object, int32_t perMille)
{
    (void)object;
    calls++;
    return perMille >= 0 && perMille <= 1000;
}
ZELKO_PROGRESS_ADAPTER(CountCallMethod, CountCall);

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: import_library_host FILE DIGEST\n");
        return 2;
    }
    const bool matches = CheckMD5(argv[1], argv[2], CountCallMethod, NULL);
    printf("%s: %s after %d progress calls\n", argv[1], matches ? "OK" : "FAILED", calls);
    return matches && calls > 0 ? 0 : 1;
}
