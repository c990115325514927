#include "system_locale.h"

#include <errno.h>
#include <locale.h>
#include <string.h>

void TakeTheLocale()
{
    // Once, whichever thread comes first; the others wait until it is set.
    // Its callers are often about to report errno, which the search for the
    // categories' files would otherwise change.
    const int error = errno;
    static const bool taken = [] {
        setlocale(LC_CTYPE, "");
        setlocale(LC_MESSAGES, "");
        setlocale(LC_NUMERIC, "");
        return true;
    }();
    (void)taken;
    errno = error;
}

const char *SystemReason(int error)
{
    TakeTheLocale();
    return strerror(error);
}
