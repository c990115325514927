// A folder of the test's own under /tmp, with the files that the test makes
// in it; all are removed afterwards, whatever their permissions.
#ifndef ZELKO_TESTS_TEMP_FOLDER_H
#define ZELKO_TESTS_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

class TempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zelko-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        for (const std::string &path : made) {
            chmod(path.c_str(), 0600);
            unlink(path.c_str());
        }
        rmdir(folder.c_str());
    }
    // Writes a file; the returned path is also removed at the end.
    std::string Make(const std::string &name, const std::string &content)
    {
        const std::string path = Remember(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // A path in the folder for something the test makes itself.
    std::string Remember(const std::string &name)
    {
        made.push_back(folder + "/" + name);
        return made.back();
    }
    std::string folder;
    std::vector<std::string> made;
};

#endif
