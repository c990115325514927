#include "library_loading.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "system_locale.h"

namespace {

bool Exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

// The library by its SONAME: beside the program in a build folder, then in
// the library folder of the prefix the program was installed to (the build
// gives its path relative to the program's folder, so a moved prefix still
// works), then wherever the dynamic linker finds it.
std::string DefaultLibraryPath()
{
    const std::string soname = ZELKO_LIBRARY_SONAME;
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return soname;
    std::string folder(program, static_cast<size_t>(length));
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
