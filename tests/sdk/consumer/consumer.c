/* A Linux host of the installed library, built once through find_package
 * and once through pkg-config.
 * Usage: consumer FILE DIGEST   (exit 0 when CheckMD5 says true) */
#include <stdio.h>

#include <zelko/zelko.h>

static bool CountCall(void *object, int32_t perMille)
{
    int *calls = (int *)object;
    ++*calls;
    return perMille >= 0 && perMille <= 1000;
}
ZELKO_PROGRESS_ADAPTER(CountCallAdapter, CountCall);

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: consumer FILE DIGEST\n");
        return 2;
    }
    int calls = 0;
    const bool matches = CheckMD5(argv[1], argv[2], CountCallAdapter, &calls);
    printf("ZELKO %s: %s: %s after %d progress calls\n", ZELKO_VERSION_STRING, argv[1],
           matches ? "OK" : "FAILED", calls);
    return matches && calls > 0 ? 0 : 1;
}
