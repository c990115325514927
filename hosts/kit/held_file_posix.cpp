#include "held_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "system_locale.h"

namespace {

constexpr size_t ReadBlockSize = 1 << 16;

int Descriptor(const HeldFile &file)
{
    return static_cast<int>(file.handle);
}

// The descriptor as a name, in the table of the thread that holds it: any
// thread of the process can open it, whatever table it has itself.
std::string ProcName(int fd, pid_t holder)
{
    return "/proc/self/task/" + std::to_string(holder) + "/fd/" + std::to_string(fd);
}

// Where it can, the host holds a path descriptor: it keeps the file itself
// for the cost of a lookup, opens none of its contents (so it neither reads
// nor wakes a FIFO) and needs no mode changed. What is read after a false
// answer is then that same file, opened again through /proc/self/task/*/fd
// whatever became of its name. Without /proc the file is held open for
// reading instead. Decided once, on the first file.
HeldStamp StampOf(const struct stat &status)
{
    HeldStamp stamp;
    stamp.volume = status.st_dev;
    stamp.index = status.st_ino;
    stamp.size = status.st_size;
    stamp.changeTime = status.st_ctim.tv_sec;
    stamp.changeFraction = status.st_ctim.tv_nsec;
    stamp.known = true;
    return stamp;
}

bool HoldsByPath()
{
    static const bool byPath = [] {
        const int root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (root < 0)
            return false;
        const int reopened = open(ProcName(root, gettid()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(root);
        if (reopened < 0)
            return false;
        close(reopened);
        return true;
    }();
    return byPath;
}

} // namespace

HeldOpen OpenHeldFile(const std::string &libraryName, HeldFile *file, std::string *reason)
{
    const bool byPath = HoldsByPath();
    // A FIFO, a device or a socket is refused by what the name is, before
    // anything opens it for reading: opening a FIFO would release a writer
    // that waits on it, and closing it unread would then kill that writer.
    // A path descriptor opens nothing; the fstat below refuses them then.
    struct stat named;
    if (!byPath && stat(libraryName.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
        *reason = "not a regular file";
        return HeldOpen::Refused;
    }
    // Held open for reading, it is opened as the library opens: without
    // waiting for a FIFO's writer.
    const int fd = open(libraryName.c_str(), (byPath ? O_PATH : O_RDONLY | O_NONBLOCK) | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        *reason = SystemReason(error);
        if (error == EMFILE || error == ENFILE)
            return HeldOpen::NoDescriptor;
        return error == ENOENT ? HeldOpen::Missing : HeldOpen::Refused;
    }
    struct stat status;
    const char *refusal = nullptr;
    if (fstat(fd, &status) != 0)
        refusal = SystemReason(errno);
    else if (S_ISDIR(status.st_mode))
        refusal = SystemReason(EISDIR);
    else if (!S_ISREG(status.st_mode))
        refusal = "not a regular file";
    else if (!byPath && fcntl(fd, F_SETFL, 0) != 0)
        refusal = SystemReason(errno);
    if (refusal != nullptr) {
        *reason = refusal;
        close(fd);
        return HeldOpen::Refused;
    }
    file->handle = fd;
    file->holder = gettid();
    file->opened = StampOf(status);
    return HeldOpen::Opened;
}

namespace {

bool StatHeldFile(const HeldFile &file, struct stat *status)
{
    // Another thread's descriptor is reached through its table in /proc; the
    // holder's own, a path descriptor included, takes an fstat, without the
    // lookup in /proc that costs more than a small file's whole check.
    const bool elsewhere = HoldsByPath() && file.holder != gettid();
    return (elsewhere ? stat(ProcName(Descriptor(file), file.holder).c_str(), status)
                      : fstat(Descriptor(file), status)) == 0;
}

} // namespace

int64_t HeldFileSize(const HeldFile &file)
{
    struct stat status;
    return StatHeldFile(file, &status) ? status.st_size : -1;
}

HeldStamp StampHeldFile(const HeldFile &file)
{
    struct stat status;
    return StatHeldFile(file, &status) ? StampOf(status) : HeldStamp();
}

bool HeldFileUnchangedSince(const HeldFile &file, const std::string &libraryName, const HeldStamp &before)
{
    // The name may have been made to designate another file for a while
    // and then this one again: that takes a rename or a link of this file,
    // which moves its change time.
    struct stat named;
    return SameHeldStamp(StampHeldFile(file), before) && stat(libraryName.c_str(), &named) == 0 &&
           SameHeldStamp(StampOf(named), before);
}

namespace {

// The calling thread's count in /proc, opened once for the thread where the
// process has descriptors to spare: looked up in /proc before every check,
// it cost a small file's check more than the library's read of it. Near the
// limit it is opened for each look and closed at once, leaving the library
// every descriptor it had.
class ThreadCount {
public:
    ~ThreadCount()
    {
        if (kept_ >= 0)
            close(kept_);
    }

    ssize_t Read(char *text, size_t size)
    {
        if (kept_ >= 0)
            return pread(kept_, text, size, 0);
        const int fd = open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const ssize_t got = read(fd, text, size);
        if (!triedToKeep_) {
            triedToKeep_ = true;
            struct rlimit limit;
            if (got > 0 && getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > SpareDescriptorsAbove) {
                kept_ = fd;
                return got;
            }
        }
        close(fd);
        return got;
    }

private:
    static constexpr rlim_t SpareDescriptorsAbove = 128;
    int kept_ = -1;
    bool triedToKeep_ = false;
};

} // namespace

bool BytesDeliveredSoFar(uint64_t *bytes)
{
    // Its own reads of the figure, which the system counts too, are left out.
    static thread_local uint64_t ownReads = 0;
    static thread_local ThreadCount count;
    char text[512];
    const ssize_t got = count.Read(text, sizeof text - 1);
    if (got <= 0)
        return false;
    text[got] = '\0';
    unsigned long long counted = 0;
    if (sscanf(text, "rchar: %llu", &counted) != 1)
        return false;
    *bytes = counted - ownReads;
    ownReads += static_cast<uint64_t>(got);
    return true;
}

HeldRead ReadHeldFile(const HeldFile &file, MD5_CTX *context, bool (*stopRequested)(const void *, int64_t),
                      const void *stopObject, std::string *reason)
{
    int fd = Descriptor(file);
    if (HoldsByPath()) {
        fd = open(ProcName(fd, file.holder).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            *reason = SystemReason(errno);
            return HeldRead::Failed;
        }
    }
    std::vector<unsigned char> block(ReadBlockSize);
    int64_t done = 0;
    HeldRead outcome;
    for (;;) {
        const ssize_t got = read(fd, block.data(), block.size());
        done += got > 0 ? got : 0;
        if (stopRequested(stopObject, done)) {
            outcome = HeldRead::Stopped;
            break;
        }
        if (got == 0) {
            outcome = HeldRead::Complete;
            break;
        }
        if (got > 0) {
            MD5Update(context, block.data(), static_cast<uint32_t>(got));
        } else if (errno != EINTR) {
            *reason = SystemReason(errno);
            outcome = HeldRead::Failed;
            break;
        }
    }
    if (fd != Descriptor(file))
        close(fd);
    return outcome;
}

bool HeldFileTookTheLastDescriptor(const HeldFile &file)
{
    const int copy = fcntl(Descriptor(file), F_DUPFD_CLOEXEC, 0);
    if (copy >= 0)
        close(copy);
    return copy < 0 && errno == EMFILE;
}

bool DescriptorsNearTheirLimit()
{
    // A few for each of the checks that may run at once.
    constexpr rlim_t Margin = 32;
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 4 * Margin)
        return false;
    DIR *folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return true; // perhaps for want of a descriptor
    rlim_t open = 0;
    while (readdir(folder) != nullptr)
        open++;
    closedir(folder);
    return open + Margin >= limit.rlim_cur;
}

void CloseHeldFile(const HeldFile &file)
{
    close(Descriptor(file));
}
