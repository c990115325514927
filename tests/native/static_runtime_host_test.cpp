// A host with libgcc and the C++ runtime linked in statically, so with an
// unwinder of its own, that loads libzelko.so with dlopen as the hosts do,
// and whose method leaves CheckMD5 part-way through a file: by a C++
// exception (from a nested call too) or by pthread_exit's forced unwinding
// (on a thread whose frames are in static_runtime_host_thread.c).
// The call releases the file each time, and the next call works.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>
#include <unwind.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "static_runtime_host_thread.h"
#include "temp_folder.h"
#include <zelko/zelko.h>

namespace {

// Three chunks and a tail, so four progress calls.
// head -c 1573864 /dev/zero | md5sum
constexpr size_t FileSize = 3 * 524288 + 1000;
constexpr const char *FileDigest = "9d113113b77c9dbaeb976b71e965a859";

ZelkoCheckMD5Function LoadedCheckMD5()
{
    static ZelkoCheckMD5Function check = [] {
        void *library = dlopen(ZELKO_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
        return library == nullptr ? nullptr : reinterpret_cast<ZelkoCheckMD5Function>(dlsym(library, "CheckMD5"));
    }();
    return check;
}

// The descriptors of this process that are open on the file.
int DescriptorsOn(const char *path)
{
    DIR *folder = opendir("/proc/self/fd");
    int count = 0;
    while (const dirent *entry = readdir(folder)) {
        char target[PATH_MAX];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target);
        if (length > 0 && std::string(target, static_cast<size_t>(length)) == path)
            count++;
    }
    closedir(folder);
    return count;
}

enum class Leaving { Throw, NestedThrow, ThreadExit };

struct Case {
    const char *name;
    Leaving leaving;
    int atCall; // the progress call (from 1) at which the method leaves
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// What one call's method does and saw.
struct MethodRun {
    const char *path;
    bool nested;
    int atCall;
    int calls;
    int openWhenLeaving; // descriptors on the file as the method leaves
};

bool Leave(void *object, int32_t);
ZELKO_PROGRESS_ADAPTER(LeaveMethod, Leave);

bool Leave(void *object, int32_t)
{
    MethodRun &run = *static_cast<MethodRun *>(object);
    if (++run.calls < run.atCall)
        return true;
    if (run.nested) {
        MethodRun inner = {run.path, false, 1, 0, 0};
        try {
            LoadedCheckMD5()(run.path, FileDigest, LeaveMethod, &inner);
        } catch (...) {
            run.openWhenLeaving = inner.openWhenLeaving;
            throw;
        }
        ADD_FAILURE() << "the inner call returned";
        return true;
    }
    run.openWhenLeaving = DescriptorsOn(run.path);
    throw std::runtime_error("the host stops");
}

bool LastValue(void *object, int32_t perMille)
{
    *static_cast<int32_t *>(object) = perMille;
    return true;
}
ZELKO_PROGRESS_ADAPTER(LastValueMethod, LastValue);

class StaticRuntimeHost : public TempFolder, public testing::WithParamInterface<Case> {};

TEST_P(StaticRuntimeHost, TheCallReleasesTheFileAndTheNextCallWorks)
{
    ZelkoCheckMD5Function check = LoadedCheckMD5();
    ASSERT_NE(check, nullptr) << "cannot load " ZELKO_LIBRARY_FILE ": " << dlerror();
    // The host's throw goes through the unwinder in its own program, not one
    // that the library or the dynamic linker brought.
    Dl_info unwinder;
    Dl_info host;
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&_Unwind_RaiseException), &unwinder), 0);
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&DescriptorsOn), &host), 0);
    ASSERT_EQ(unwinder.dli_fbase, host.dli_fbase) << "the unwinder is " << unwinder.dli_fname;

    const std::string path = Make("zeros", std::string(FileSize, '\0'));
    const Case &c = GetParam();
    for (int round = 1; round <= 2; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        MethodRun run = {path.c_str(), c.leaving == Leaving::NestedThrow, c.atCall, 0, 0};
        if (c.leaving == Leaving::ThreadExit) {
            EndedThread ended = {check, path.c_str(), FileDigest, c.atCall, DescriptorsOn, 0, 0, false};
            pthread_t thread;
            ASSERT_EQ(pthread_create(&thread, nullptr, CheckOnThreadItsMethodEnds, &ended), 0);
            ASSERT_EQ(pthread_join(thread, nullptr), 0);
            EXPECT_FALSE(ended.returned);
            run.calls = ended.calls;
            run.openWhenLeaving = ended.openWhenLeaving;
        } else {
            std::string caught;
            try {
                check(path.c_str(), FileDigest, LeaveMethod, &run);
                ADD_FAILURE() << "the call returned";
            } catch (const std::runtime_error &error) {
                caught = error.what();
            }
            EXPECT_EQ(caught, "the host stops");
        }
        EXPECT_EQ(run.calls, c.atCall);
        EXPECT_EQ(run.openWhenLeaving, c.leaving == Leaving::NestedThrow ? 2 : 1);
        EXPECT_EQ(DescriptorsOn(path.c_str()), 0);

        int32_t last = -1;
        EXPECT_TRUE(check(path.c_str(), FileDigest, LastValueMethod, &last));
        EXPECT_EQ(last, 1000);
        EXPECT_EQ(DescriptorsOn(path.c_str()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Leaving, StaticRuntimeHost,
                         testing::Values(Case{"ThrownAtTheFirstCall", Leaving::Throw, 1},
                                         Case{"ThrownAtALaterCall", Leaving::Throw, 3},
                                         Case{"ThrownFromANestedCall", Leaving::NestedThrow, 2},
                                         Case{"ThreadEndedAtALaterCall", Leaving::ThreadExit, 2}),
                         [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

} // namespace
