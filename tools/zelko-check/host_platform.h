// What zelko-check needs of its system, one file per system: loading the
// library as any host does, the terminal, Ctrl-C, and files.
#ifndef ZELKO_TOOLS_HOST_PLATFORM_H
#define ZELKO_TOOLS_HOST_PLATFORM_H

#include <stdint.h>

#include <string>

#include "zelko.h"

typedef bool(ZELKO_API *CheckMD5Function)(const char *, const char *, ZelkoProgressMethod, void *);

// The library that sits beside the program (or in ../lib, once installed).
std::string DefaultLibraryPath();
// Loads the library and finds CheckMD5; null, with the reason, on failure.
CheckMD5Function LoadCheckMD5(const std::string &libraryPath, std::string *reason);

bool StandardErrorIsTerminal();
int TerminalColumns();

// After this, Ctrl-C no longer ends the process; it sets a flag instead.
void CatchInterrupt();
bool InterruptRequested();

// The full path that CheckMD5 needs, made from a path relative to the
// working directory; false, with the reason, when none can be made.
bool MakeFullPath(const std::string &path, std::string *fullPath, std::string *reason);

// Opens the file for reading as a reader would, to learn its size or why it
// cannot be read; the file is closed again.
bool ProbeReadable(const std::string &path, int64_t *size, std::string *reason);

#endif
