// CheckMD5 of libzelko.so on real files and on what is not a regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "digest_text.h"
#include "temp_folder.h"
#include "vectors/digest_vectors.h"
#include "zelko.h"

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
