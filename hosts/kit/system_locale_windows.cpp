/*
 * The empty body lets code shared between systems call it unconditionally.
 */
#include "system_locale.h"

void TakeTheLocale()
{
}
