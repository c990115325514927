// How a Windows host hands a full path to CheckMD5, which puts \\?\ in front
// of the name and has the system take the rest literally. Shared by
// zelko-check and zelko-verify.
#ifndef ZELKO_HOSTS_KIT_LIBRARY_NAME_WINDOWS_H
#define ZELKO_HOSTS_KIT_LIBRARY_NAME_WINDOWS_H

#include <string>

// The name under which CheckMD5 opens a full path: a network path
// \\server\share\... goes behind the prefix as UNC\server\share\..., and a
// path already in the \\?\ or \\.\ form goes without that prefix.
std::wstring LibraryName(const std::wstring &fullPath);

// The same name with the prefix, as the system opens it: what a host's own
// open of the file must use to open it as the library does.
std::wstring LiteralName(const std::wstring &fullPath);

#endif
