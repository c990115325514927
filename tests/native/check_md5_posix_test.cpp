// CheckMD5 of libzelko.so on real files and on what is not a regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "digest_text.h"
#include "memcheck.h"
#include "temp_folder.h"
#include "vectors/digest_vectors.h"
#include <zelko/zelko.h>

namespace {

bool CountCalls(void *object, int32_t)
{
    ++*static_cast<int *>(object);
    return true;
}

using PosixFiles = TempFolder;

TEST_F(PosixFiles, PublishedDigestsOfRealFiles)
{
    for (const DigestVector &vector : Rfc1321Vectors) {
        const std::string path = Make(vector.name, MessageOf(vector));
        int calls = 0;
        EXPECT_TRUE(CheckMD5(path.c_str(), vector.digest, CountCalls, &calls)) << vector.name;
        EXPECT_EQ(calls, 1) << vector.name;
        EXPECT_FALSE(CheckMD5(path.c_str(), "00000000000000000000000000000000", nullptr, nullptr)) << vector.name;
    }
}

// This process's read calls and bytes read so far, as the kernel counts them.
// The read of /proc/self/io is itself counted once its figures are taken, so
// each reading adds one call and as many bytes as it returned.
struct ReadCounts {
    long calls;
    long bytes;
    long textLength;
};

ReadCounts CountReads()
{
    ReadCounts counts = {-1, -1, 0};
    char text[512];
    const int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return counts;
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return counts;
    text[length] = '\0';
    counts.textLength = length;
    sscanf(strstr(text, "rchar:"), "rchar: %ld", &counts.bytes);
    sscanf(strstr(text, "syscr:"), "syscr: %ld", &counts.calls);
    return counts;
}

// Natively a chunk is read in pieces of 64 KiB: each chunk of 524,288 bytes
// takes eight reads, the file's tail one more, and one read after the
// measured bytes finds the end.
TEST_F(PosixFiles, ChunksAreReadInPiecesOf64KiB)
{
    SKIP_UNDER_MEMCHECK("valgrind's own lock adds reads of its pipe to the count");
    const struct {
        const char *name;
        size_t size;
        long reads;
        const char *digest; // md5sum of the alphabet repeated over size bytes
    } cases[] = {
        {"one_byte", 1, 1 + 1, "0cc175b9c0f1b6a831c399e269772661"},
        {"one_piece", 65536, 1 + 1, "ba83dea445c0bee9bf87702d494c9447"},
        {"one_byte_over_a_piece", 65537, 2 + 1, "8cd803572d818922e339d0b7cd01314f"},
        {"one_byte_over_a_chunk", 524289, 9 + 1, "198c0d0b6620508c00b03ebddcb2f79d"},
        {"one_byte_over_two_chunks", 1048577, 17 + 1, "d320186b24667cb32dfe120b28c3e797"},
    };
    for (const auto &c : cases) {
        std::string content;
        while (content.size() < c.size)
            content += "abcdefghijklmnopqrstuvwxyz";
        content.resize(c.size);
        const std::string path = Make(c.name, content);

        const ReadCounts before = CountReads();
        ASSERT_GE(before.calls, 0) << "/proc/self/io cannot be read";
        EXPECT_TRUE(CheckMD5(path.c_str(), c.digest, nullptr, nullptr)) << c.name;
        const ReadCounts after = CountReads();
        EXPECT_EQ(after.calls - before.calls - 1, c.reads) << c.name;
        EXPECT_EQ(after.bytes - before.bytes - before.textLength, static_cast<long>(c.size)) << c.name;
    }
}

// The host's method appends to the file while it is being verified, at a
// chosen call; the bytes measured at the start still have the expected
// digest, but the file no longer ends there.
struct Appender {
    std::string path;
    int appendAt; // the call (from 1) that appends; 0 for none
    int calls;
};

bool AppendAtCall(void *object, int32_t)
{
    Appender *appender = static_cast<Appender *>(object);
    if (++appender->calls == appender->appendAt) {
        const int fd = open(appender->path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        const bool appended = fd >= 0 && write(fd, "grown", 5) == 5;
        if (fd >= 0)
            close(fd);
        EXPECT_TRUE(appended) << appender->path;
    }
    return true;
}

TEST_F(PosixFiles, FileThatGrowsDuringTheRunIsFalse)
{
    const struct {
        const char *name;
        size_t size;
        int appendAt;
        int calls;
        const char *digest; // md5sum of size bytes of "a"
        bool answer;
    } cases[] = {
        {"unchanged", 524289, 0, 2, "49ca33c1f3081d943d28c257304960a1", true},
        {"grown_at_the_first_of_two_calls", 524289, 1, 2, "49ca33c1f3081d943d28c257304960a1", false},
        {"grown_at_the_last_call", 3, 1, 1, "47bce5c74f589f4867dbd57e9ca9f808", false},
    };
    for (const auto &c : cases) {
        Appender appender{Make(c.name, std::string(c.size, 'a')), c.appendAt, 0};
        EXPECT_EQ(CheckMD5(appender.path.c_str(), c.digest, AppendAtCall, &appender), c.answer) << c.name;
        EXPECT_EQ(appender.calls, c.calls) << c.name << ": the progress calls follow the measured size";
    }
}

// Files of /proc report a size of 0 whatever they hold.
TEST_F(PosixFiles, FileWhoseReportedSizeIsShortOfItsContentIsFalse)
{
    const char *path = "/proc/sys/kernel/ostype";
    struct stat status;
    ASSERT_EQ(stat(path, &status), 0);
    ASSERT_EQ(status.st_size, 0) << path << " reports a size";
    // What the file holds, by md5sum, which reads it to its end.
    char whole[33] = {};
    FILE *md5sum = popen("md5sum /proc/sys/kernel/ostype", "r");
    ASSERT_NE(md5sum, nullptr);
    ASSERT_EQ(fread(whole, 1, 32, md5sum), 32u);
    pclose(md5sum);
    const char *emptyDigest = "d41d8cd98f00b204e9800998ecf8427e";
    ASSERT_STRNE(whole, emptyDigest) << path << " holds nothing";

    int calls = 0;
    EXPECT_FALSE(CheckMD5(path, emptyDigest, CountCalls, &calls)) << "the digest of the 0 bytes measured";
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(CheckMD5(path, whole, nullptr, nullptr)) << "the digest of its content, never read";
}

TEST_F(PosixFiles, WhatCannotBeOpenedAsARegularFileIsFalseWithoutProgress)
{
    const std::string fifo = Remember("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const std::string socketPath = Remember("socket");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    const struct {
        const char *name;
        const char *path;
    } cases[] = {
        {"null", nullptr},
        {"empty", ""},
        {"missing", "/nonexistent/zelko/file"},
        {"directory", folder.c_str()},
        {"fifo_without_writer", fifo.c_str()},
        {"socket", socketPath.c_str()},
        {"character_device", "/dev/zero"},
    };
    for (const auto &c : cases) {
        int calls = 0;
        EXPECT_FALSE(CheckMD5(c.path, "d41d8cd98f00b204e9800998ecf8427e", CountCalls, &calls)) << c.name;
        EXPECT_EQ(calls, 0) << c.name;
    }
    close(listener);
}

} // namespace
