#include "library_loading.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

bool Exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

std::string DefaultLibraryPath()
{
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return "libzelko.so";
    std::string folder(program, static_cast<size_t>(length));
    folder.erase(folder.find_last_of('/') + 1);
    const std::string beside = folder + "libzelko.so";
    const std::string installed = folder + "../lib/libzelko.so";
    return Exists(beside) || !Exists(installed) ? beside : installed;
}

ZelkoCheckMD5Function LoadCheckMD5(const std::string &libraryPath, std::string *reason)
{
    void *library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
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
