// The system's own words for an error code, as people read them in other
// programs' messages.
#ifndef ZELKO_VERIFY_SYSTEM_MESSAGE_H
#define ZELKO_VERIFY_SYSTEM_MESSAGE_H

#include <windows.h>

#include <string>

// "The system cannot find the file specified.", without its line end;
// "Error 1234." when the system has no words for it.
std::wstring SystemMessage(DWORD error);

#endif
