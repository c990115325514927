/* Prints, for each line of standard input (without its line feed), 1 when
 * ZelkoIsDigestText takes it for a digest and 0 when not; built as C and as
 * C++. Exits 1 when a null text is taken for one. */
#include <stdio.h>
#include <string.h>

#include <zelko/zelko.h>

int main(void)
{
    char line[256];
    if (ZelkoIsDigestText(NULL)) {
        puts("a null text taken for a digest");
        return 1;
    }
    while (fgets(line, sizeof line, stdin) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        puts(ZelkoIsDigestText(line) ? "1" : "0");
    }
    return 0;
}
