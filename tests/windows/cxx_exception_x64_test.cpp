// A 64-bit C++ host whose progress method throws: the exception passes
// through CheckMD5, whose every function has its unwind entry, to the host's
// catch unchanged, after the call has released everything it held. (On x86
// a mingw C++ exception cannot cross code without unwind tables; there the
// structured exceptions of robustness_test.cpp are the whole story.)
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "process_memory.h"
#include "zelko_dll.h"

namespace {

constexpr const char *AbcDigest = "900150983cd24fb0d6963f7d28e17f72";

struct Thrower {
    int throwAt;
    int calls = 0;
};

bool ThrowAtCall(void *object, int32_t perMille)
{
    Thrower *thrower = static_cast<Thrower *>(object);
    if (++thrower->calls == thrower->throwAt)
        throw std::runtime_error("stopped by the host at " + std::to_string(perMille));
    return true;
}

TEST(Exceptions, CxxExceptionFromTheMethodPassesThroughAndTheCallReleasesEverything)
{
    const std::string file = PrivateCopy("threshold_plus_one", "throwing"); // nine progress calls
    const CheckMD5Function checkMD5 = LoadedCheckMD5();
    // One throw first, so that the C++ runtime's own first-use allocations
    // are not counted against the call.
    try {
        Thrower warmUp{1};
        checkMD5(file.c_str(), AbcDigest, ThrowAtCall, &warmUp);
    } catch (const std::runtime_error &) {
    }
    const uint64_t committed = CommittedPrivateBytes();
    const int executable = CountPrivateExecutableRegions();

    const struct {
        int throwAt;
        const char *message;
    } cases[] = {{1, "stopped by the host at 124"}, {5, "stopped by the host at 624"}, {9, "stopped by the host at 1000"}};
    for (const auto &c : cases) {
        Thrower thrower{c.throwAt};
        std::string caught = "nothing caught";
        try {
            checkMD5(file.c_str(), AbcDigest, ThrowAtCall, &thrower);
        } catch (const std::runtime_error &error) {
            caught = error.what();
        }
        EXPECT_EQ(caught, c.message) << "thrown at call " << c.throwAt;
        EXPECT_EQ(thrower.calls, c.throwAt);
        EXPECT_TRUE(FileOpensForWriting(file)) << "thrown at call " << c.throwAt << ": the file is closed";
        EXPECT_EQ(CountPrivateExecutableRegions(), executable) << "thrown at call " << c.throwAt;
        EXPECT_EQ(CommittedPrivateBytes(), committed) << "thrown at call " << c.throwAt << ": buffer and path are freed";
    }
}

} // namespace
