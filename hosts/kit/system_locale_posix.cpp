#include "system_locale.h"

#include <locale.h>
#include <string.h>

void TakeTheLocale()
{
    // Once, whichever thread comes first; the others wait until it is set.
    static const bool taken = [] {
        setlocale(LC_CTYPE, "");
        setlocale(LC_MESSAGES, "");
        setlocale(LC_NUMERIC, "");
        return true;
    }();
    (void)taken;
}

const char *SystemReason(int error)
{
    TakeTheLocale();
    return strerror(error);
}
