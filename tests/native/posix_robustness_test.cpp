// libzelko.so in a long-lived host: nothing left behind after thousands of
// calls or a C++ exception from the method, and calls from many threads.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/valgrind.h>

#include <stdio.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "memcheck.h"
#include "temp_folder.h"
#include <zelko/zelko.h>

namespace {

constexpr const char *AbcDigest = "900150983cd24fb0d6963f7d28e17f72";

int CountEntries(const char *folder)
{
    DIR *directory = opendir(folder);
    int count = 0;
    while (readdir(directory) != nullptr)
        count++;
    closedir(directory);
    return count;
}

// Sanitizer runtimes map and unmap memory of their own as they go, so the
// count of mappings says something only without them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool MappingsAreOurs = false;
#else
constexpr bool MappingsAreOurs = true;
#endif

int CountMappings()
{
    // Valgrind's translation cache grows in mappings of the process's own
    // as new code runs, wherever the code happens to lie.
    if (!MappingsAreOurs || RUNNING_ON_VALGRIND)
        return 0;
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        count++;
    return count;
}

class LongLivedHost : public TempFolder {
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        abc = Make("abc", "abc");
        nineChunks = Make("nine_chunks", std::string(33554433, 'z'));
    }
    std::string abc, nineChunks;
};

bool Count(void *object, int32_t)
{
    ++*static_cast<int *>(object);
    return true;
}

bool Stop(void *, int32_t)
{
    return false;
}

TEST_F(LongLivedHost, TenThousandCallsLeaveNoDescriptorOrMapping)
{
    const std::string missing = folder + "/missing";
    auto callOfKind = [&](int kind) {
        int calls = 0;
        switch (kind % 4) {
        case 0:
            return CheckMD5(abc.c_str(), AbcDigest, Count, &calls) && calls == 1;
        case 1:
            return !CheckMD5(abc.c_str(), AbcDigest, Stop, nullptr);
        case 2:
            return !CheckMD5(abc.c_str(), "d41d8cd98f00b204e9800998ecf8427e", Count, &calls) && calls == 1;
        default:
            return !CheckMD5(missing.c_str(), AbcDigest, Count, &calls) && calls == 0;
        }
    };
    for (int kind = 0; kind < 4; kind++)
        callOfKind(kind);
    const int descriptors = CountEntries("/proc/self/fd");
    const int mappings = CountMappings();
    int wrong = 0;
    for (int i = 0; i < 10000; i++)
        wrong += callOfKind(i) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    EXPECT_EQ(CountMappings(), mappings);
    printf("10,000 calls: descriptors %d before, %d after; mappings %d before, %d after\n", descriptors,
           CountEntries("/proc/self/fd"), mappings, CountMappings());
}

struct Thrower {
    int throwAt;
    int calls = 0;
};

bool ThrowAtCall(void *object, int32_t)
{
    Thrower *thrower = static_cast<Thrower *>(object);
    if (++thrower->calls == thrower->throwAt)
        throw std::runtime_error("host stops with call " + std::to_string(thrower->calls));
    return true;
}

TEST_F(LongLivedHost, CppExceptionFromTheMethodPassesThroughAndLeavesNothing)
{
    Thrower warmUp{0};
    CheckMD5(nineChunks.c_str(), AbcDigest, ThrowAtCall, &warmUp);
    const int descriptors = CountEntries("/proc/self/fd");
    const int mappings = CountMappings();
    for (int throwAt : {1, 5, 9}) {
        Thrower thrower{throwAt};
        std::string message;
        try {
            CheckMD5(nineChunks.c_str(), AbcDigest, ThrowAtCall, &thrower);
        } catch (const std::runtime_error &error) {
            message = error.what();
        }
        EXPECT_EQ(message, "host stops with call " + std::to_string(throwAt));
        EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors) << "throw at " << throwAt;
        EXPECT_EQ(CountMappings(), mappings) << "throw at " << throwAt;
    }
}

// Root reads any file, so as root the call runs in a child process that has
// given up root for the user nobody.
TEST_F(LongLivedHost, FileWithoutReadPermissionIsFalseWithoutProgress)
{
    const std::string locked = Make("locked", "abc");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    auto check = [&locked] {
        int calls = 0;
        const bool answer = CheckMD5(locked.c_str(), AbcDigest, Count, &calls);
        return answer ? 1 : calls != 0 ? 2 : 0;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        _exit(check());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered true, 2: progress was called, 3: could not give up root";
}

struct Sequence {
    std::vector<int32_t> values;
};

bool Record(void *object, int32_t perMille)
{
    static_cast<Sequence *>(object)->values.push_back(perMille);
    return true;
}

// Every thread verifies a file of its own size and, every other call, one
// file that all share; each call's answer and progress sequence must be the
// ones that the same call gives alone.
TEST_F(LongLivedHost, EightThreadsAtOnceGetTheirOwnAnswersAndSequences)
{
    SKIP_UNDER_MEMCHECK("eight threads hashing megabytes take half a minute there");
    // Digests by md5sum: head -c N /dev/zero | tr '\0' o | md5sum, N = 300,000 t
    const char *ownDigests[8] = {
        "d41d8cd98f00b204e9800998ecf8427e", "3ee5b5385439a789b469c8307cf844f2", "bca476a5149136dc827c609f9063f722",
        "d4f3edbfcc5e3235e969eeff44d6e928", "361bc5c7cc89362e9376d91b80aad8d4", "093ae001620bd653e6fc47044920b7cc",
        "dd462a0a828cc910b45e8848e325e4cc", "d4fa25de450278377937472b0dd3146d",
    };
    const std::string shared = Make("shared", std::string(524289, 's'));
    const char *sharedDigest = "f839eb2d941c66a26e6fc2935ee08701";
    std::vector<std::string> own;
    for (size_t t = 0; t < 8; t++)
        own.push_back(Make("own" + std::to_string(t), std::string(t * 300000, 'o')));

    auto alone = [](const std::string &path, const char *digest) {
        Sequence sequence;
        EXPECT_TRUE(CheckMD5(path.c_str(), digest, Record, &sequence)) << path;
        return sequence.values;
    };
    const std::vector<int32_t> sharedSequence = alone(shared, sharedDigest);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 8; t++) {
        const std::vector<int32_t> ownSequence = alone(own[t], ownDigests[t]);
        threads.emplace_back([&, t, ownSequence] {
            for (int i = 0; i < 200; i++) {
                const bool useShared = i % 2 == 1;
                Sequence sequence;
                const bool answer = CheckMD5(useShared ? shared.c_str() : own[t].c_str(),
                                             useShared ? sharedDigest : ownDigests[t], Record, &sequence);
                if (!answer || sequence.values != (useShared ? sharedSequence : ownSequence))
                    failures++;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
