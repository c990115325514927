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
// takes eight reads, and the file's tail one more.
TEST_F(PosixFiles, ChunksAreReadInPiecesOf64KiB)
{
    SKIP_UNDER_MEMCHECK("valgrind's own lock adds reads of its pipe to the count");
    const struct {
        const char *name;
        size_t size;
        long reads;
        const char *digest; // md5sum of the alphabet repeated over size bytes
    } cases[] = {
        {"one_byte", 1, 1, "0cc175b9c0f1b6a831c399e269772661"},
        {"one_piece", 65536, 1, "ba83dea445c0bee9bf87702d494c9447"},
        {"one_byte_over_a_piece", 65537, 2, "8cd803572d818922e339d0b7cd01314f"},
        {"one_byte_over_a_chunk", 524289, 9, "198c0d0b6620508c00b03ebddcb2f79d"},
        {"one_byte_over_two_chunks", 1048577, 17, "d320186b24667cb32dfe120b28c3e797"},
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
