// Loading the library as any host loads it: at run time, from beside the
// program, and finding its one export. Texts are UTF-8 on Windows.
#ifndef ZELKO_HOSTS_KIT_LIBRARY_LOADING_H
#define ZELKO_HOSTS_KIT_LIBRARY_LOADING_H

#include <string>

#include <zelko/zelko.h>

// The library that sits beside the program, or where it was installed with
// it; asked at start-up, before the program changes its working folder.
std::string DefaultLibraryPath();

// Loads the library and finds CheckMD5; null, with the reason, on failure.
ZelkoCheckMD5Function LoadCheckMD5(const std::string &libraryPath, std::string *reason);

#endif
