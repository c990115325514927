// A C++ host linked with libzelko.a that has an MD5 engine and a CloseFile
// of its own, with the same names and signatures as the library's insides:
// the static link succeeds only while libzelko.a keeps those to itself, and
// each side then calls its own.
#include <zelko/zelko.h>

#include <dirent.h>
#include <stdint.h>

#include <stdexcept>
#include <string>

#include "temp_folder.h"
#include "vectors/digest_vectors.h"

struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
};
struct MD5Digest {
    unsigned char bytes[16];
};

// The host's own stand-ins count their calls and compute nothing: were the
// library's calls bound to them, no file would verify.
int HostCalls = 0;
void MD5Init(MD5_CTX *)
{
    HostCalls++;
}
void MD5Update(MD5_CTX *, const unsigned char *, uint32_t)
{
    HostCalls++;
}
void MD5Final(MD5Digest *, MD5_CTX *)
{
    HostCalls++;
}
bool DigestsEqual(const MD5Digest &, const MD5Digest &)
{
    HostCalls++;
    return true;
}
void CloseFile(intptr_t)
{
    HostCalls++;
}

extern "C" bool VerifyInCleanupFrame(const char *fileName, const char *expected, ZelkoProgressMethod method,
                                     void *object, int *cleanedUp);

namespace {

int OpenDescriptors()
{
    DIR *folder = opendir("/proc/self/fd");
    int count = 0;
    while (readdir(folder) != nullptr)
        count++;
    closedir(folder);
    return count;
}

bool Throw(void *, int32_t perMille)
{
    throw std::runtime_error("host stops at " + std::to_string(perMille));
}
ZELKO_PROGRESS_ADAPTER(ThrowMethod, Throw);

class StaticHost : public TempFolder, public testing::WithParamInterface<DigestVector> {
protected:
    std::string MakeMessage()
    {
        std::string message;
        for (uint32_t i = 0; i < GetParam().repeat; i++)
            message += GetParam().message;
        return Make("message", message);
    }
};

TEST_P(StaticHost, VerifiesWithTheLibrarysEngineWhileTheHostKeepsItsOwn)
{
    const std::string path = MakeMessage();
    std::string wrong = GetParam().digest;
    wrong[31] = wrong[31] == '0' ? '1' : '0';

    MD5_CTX context;
    MD5Init(&context);
    MD5Digest digest;
    MD5Final(&digest, &context);
    CloseFile(-1);
    const int hostCalls = HostCalls;
    EXPECT_EQ(hostCalls, 3);

    EXPECT_TRUE(CheckMD5(path.c_str(), GetParam().digest, ZELKO_NO_PROGRESS, nullptr));
    EXPECT_FALSE(CheckMD5(path.c_str(), wrong.c_str(), ZELKO_NO_PROGRESS, nullptr));
    EXPECT_EQ(HostCalls, hostCalls) << "the library called the host's own functions";
    HostCalls = 0;
}

// The library's release and the host's C cleanup both run as the exception
// passes, however the two copies of the compiler's personality word meet.
TEST_P(StaticHost, AnExceptionPassesThroughTheLibraryAndTheHostsCFrame)
{
    const std::string path = MakeMessage();
    const int descriptors = OpenDescriptors();
    int cleanedUp = 0;
    std::string message;
    try {
        VerifyInCleanupFrame(path.c_str(), GetParam().digest, ThrowMethod, nullptr, &cleanedUp);
    } catch (const std::runtime_error &error) {
        message = error.what();
    }
    EXPECT_EQ(message, "host stops at 1000");
    EXPECT_EQ(cleanedUp, 1);
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(Rfc1321, StaticHost, testing::ValuesIn(Rfc1321Vectors),
                         [](const testing::TestParamInfo<DigestVector> &info) { return info.param.name; });

} // namespace
