// The system's own words for an error code, as a person reads them.
#ifndef ZELKO_VERIFY_SYSTEM_MESSAGE_H
#define ZELKO_VERIFY_SYSTEM_MESSAGE_H

#include <windows.h>

#include <string>

// "Access denied." and the like; "Error N." when the system has no words.
std::wstring SystemMessage(DWORD error);

#endif
