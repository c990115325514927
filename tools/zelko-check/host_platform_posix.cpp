/*
 * Answers the checker's questions on a POSIX system: where the library lies, how wide the terminal
 * is, whether Ctrl-C came and whether a file can be read. LoadCheckMD5 needs a path, which
 * DefaultLibraryPath can propose. CatchInterrupt has to run before InterruptRequested can report
 * anything, since only the signal handler sets the flag it reads.
 */
#include "host_platform.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int)
{
    interrupted = 1;
}

bool Exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

std::string DefaultLibraryPath()
{
    char program[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return "libzelko.so";
    std::string folder(program, static_cast<size_t>(length));
    folder.erase(folder.find_last_of('/') + 1);
    const std::string beside = folder + "libzelko.so";
    const std::string installed = folder + "../lib/libzelko.so";
    // With neither file present the path beside the program is returned, so that is the one the
    // load then fails on.
    return Exists(beside) || !Exists(installed) ? beside : installed;
}

CheckMD5Function LoadCheckMD5(const std::string &libraryPath, std::string *reason)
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
    return reinterpret_cast<CheckMD5Function>(function);
}

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) != 0;
}

int TerminalColumns()
{
    struct winsize size;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void CatchInterrupt()
{
    // SA_RESTART is not set, so a blocking call can end with EINTR when Ctrl-C arrives.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

bool InterruptRequested()
{
    return interrupted != 0;
}

bool MakeFullPath(const std::string &path, std::string *fullPath, std::string *reason)
{
    if (!path.empty() && path[0] == '/') {
        *fullPath = path;
        return true;
    }
    char *folder = getcwd(nullptr, 0);
    if (folder == nullptr) {
        *reason = strerror(errno);
        return false;
    }
    *fullPath = std::string(folder) + "/" + path;
    free(folder);
    return true;
}

bool ProbeReadable(const std::string &path, int64_t *size, std::string *reason)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *reason = strerror(errno);
        return false;
    }
    struct stat status;
    int error = 0;
    // A directory opens for reading without an error, so it is refused here. The code is kept in
    // error because close may change errno.
    if (fstat(fd, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode))
        error = EISDIR;
    close(fd);
    if (error != 0) {
        *reason = strerror(error);
        return false;
    }
    *size = status.st_size;
    return true;
}
