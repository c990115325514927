#include "library_loading.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <unistd.h>

#include "system_locale.h"

namespace {

bool Exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The program's file, its links resolved: from the name it was started by,
// which the system keeps for the process (relative to the working folder
// it started in), or else from /proc's link, whose first look costs a
// start more than resolving that name.
std::string ProgramPath()
{
    char path[PATH_MAX];
    const char *started = reinterpret_cast<const char *>(getauxval(AT_EXECFN));
    if (started != nullptr && realpath(started, path) != nullptr)
        return path;
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

} // namespace

// The library by its SONAME: beside the program in a build folder, then in
// the library folder of the prefix the program was installed to (the build
// gives its path relative to the program's folder, so a moved prefix still
// works), then wherever the dynamic linker finds it.
std::string DefaultLibraryPath()
{
    const std::string soname = ZELKO_LIBRARY_SONAME;
    std::string folder = ProgramPath();
    if (folder.empty())
        return soname;
    folder.erase(folder.find_last_of('/') + 1);
    for (const std::string &candidate : {folder + soname, folder + ZELKO_LIBRARY_FROM_PROGRAM + "/" + soname})
        if (Exists(candidate))
            return candidate;
    return soname;
}

ZelkoCheckMD5Function LoadCheckMD5(const std::string &libraryPath, std::string *reason)
{
    void *library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        TakeTheLocale(); // the dynamic linker's words are translated as they are asked for
        *reason = dlerror();
        return nullptr;
    }
    void *function = dlsym(library, "CheckMD5");
    if (function == nullptr) {
        *reason = libraryPath + " has no CheckMD5";
        return nullptr;
    }
    return reinterpret_cast<ZelkoCheckMD5Function>(function);
}
