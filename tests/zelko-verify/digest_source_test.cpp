// Where zelko-verify finds the expected digest: the look-up of the lists
// beside a file, tested under wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "digest_source.h"
#include "lib/temp_folder_windows.h"

namespace {

const char Digest[] = "9e107d9d372bb6826bd81d3542a419d6";
const char Other[] = "e4d909c290d0fb1ca068ffaddf22cbd0";

struct ListFile {
    const wchar_t *name;
    std::string content;
};

struct Found {
    const char *digest;
    const wchar_t *list; // the list it comes from
};

struct ListCase {
    const char *name;
    std::vector<ListFile> files; // beside setup.exe
    std::vector<Found> found;    // in any order
};

const std::string Line = std::string(Digest) + "  setup.exe\n";
const std::string OtherLine = std::string(Other) + "  readme.txt\n";

const ListCase ListCases[] = {
    {"OwnListNamingTheFile", {{L"setup.exe.md5", OtherLine + Line}}, {{Digest, L"setup.exe.md5"}}},
    {"OwnListOfOneEntryOfAnotherName", {{L"setup.exe.md5", std::string(Digest) + " *SETUP-1.0.EXE\n"}}, {{Digest, L"setup.exe.md5"}}},
    {"OwnListHoldingTheDigestAlone", {{L"setup.exe.md5", "9E107D9D372BB6826BD81D3542A419D6\r\n"}}, {{Digest, L"setup.exe.md5"}}},
    {"OwnListWithCarriageReturns", {{L"setup.exe.md5", std::string(Digest) + "  setup.exe\r\n"}}, {{Digest, L"setup.exe.md5"}}},
    {"FolderListInBsdTagForm", {{L"MD5SUMS", "MD5 (readme.txt) = " + std::string(Other) + "\nMD5 (setup.exe) = " + Digest + "\n"}}, {{Digest, L"MD5SUMS"}}},
    {"OwnListWithByteOrderMark", {{L"setup.exe.md5", "\xef\xbb\xbf" + Line}}, {{Digest, L"setup.exe.md5"}}},
    {"FolderListWithByteOrderMark", {{L"MD5SUMS", "\xef\xbb\xbf" + Line + OtherLine}}, {{Digest, L"MD5SUMS"}}},
    {"OwnListHoldingCertutilsSpacedBytes",
     {{L"setup.exe.md5", "MD5 hash of setup.exe:\r\n9e 10 7d 9d 37 2b b6 82 6b d8 1d 35 42 a4 19 d6\r\n"}}, {{Digest, L"setup.exe.md5"}}},
    {"FolderListWithDotSlash", {{L"release.md5", std::string(Digest) + "  ./setup.exe\n"}}, {{Digest, L"release.md5"}}},
    {"FolderListNamesTheFileInOtherCase", {{L"md5sums.txt", std::string(Digest) + "  SETUP.EXE\n"}}, {{Digest, L"md5sums.txt"}}},
    {"OwnListOfSeveralOthersFallsToTheFolder",
     {{L"setup.exe.md5", OtherLine + std::string(Other) + "  notes.txt\n"}, {L"ALL.MD5", Line}}, {{Digest, L"ALL.MD5"}}},
    {"FolderListOfOtherFilesOnly", {{L"MD5SUMS", OtherLine}}, {}},
    {"FolderListNamingAFileInASubfolder", {{L"MD5SUMS", std::string(Digest) + "  old/setup.exe\n"}}, {}},
    {"FolderListOfOneEntryOfAnotherName", {{L"MD5SUMS", std::string(Digest) + "  setup-1.0.exe\n"}}, {}},
    {"ListOfAnotherDigestKind", {{L"SHA256SUMS", Line}}, {}},
    {"ImproperLinesOnly", {{L"setup.exe.md5", "not a digest\n"}}, {}},
    {"NoList", {}, {}},
    {"ListTooLargeToBeOne", {{L"setup.exe.md5", Line + std::string(4 * 1024 * 1024, '#')}}, {}},
    {"TwoListsThatAgree", {{L"setup.exe.md5", Line}, {L"MD5SUMS", OtherLine + Line}},
     {{Digest, L"setup.exe.md5"}, {Digest, L"MD5SUMS"}}},
    {"TwoListsThatDisagree", {{L"old.md5", Line}, {L"new.md5", std::string(Other) + "  setup.exe\n"}},
     {{Digest, L"old.md5"}, {Other, L"new.md5"}}},
};

class ListBeside : public testing::TestWithParam<ListCase> {
protected:
    void SetUp() override
    {
        folder_.Write(L"setup.exe", "the file to verify");
        for (const ListFile &file : GetParam().files)
            folder_.Write(file.name, file.content);
    }
    TempFolderWindows folder_;
};

TEST_P(ListBeside, FindsEveryDigestThatNamesTheFile)
{
    std::vector<std::pair<std::string, std::wstring>> want, got;
    for (const Found &found : GetParam().found)
        want.push_back({found.digest, folder_.path() + found.list});
    for (const ListedDigest &listed : DigestsFromListsBeside(folder_.path() + L"setup.exe"))
        got.push_back({listed.digest, listed.listPath});
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListBeside, testing::ValuesIn(ListCases),
                         [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST(ListBesideAFolderlessName, FindsNothing)
{
    EXPECT_TRUE(DigestsFromListsBeside(L"setup.exe").empty());
    EXPECT_TRUE(DigestsFromListsBeside(L"C:\\downloads\\").empty());
}

// Past MAX_PATH characters, as a plain path and in the \\?\ form: the
// look-up opens both literally.
TEST(ListBesideALongPath, FindsTheListOfTheFolder)
{
    const TempFolderWindows top;
    std::wstring levels; // three folders deep, within top
    for (int level = 0; level < 3; level++) {
        levels += std::wstring(level == 0 ? L"" : L"\\") + std::wstring(100, static_cast<wchar_t>(L'a' + level));
        top.MakeFolder(levels);
    }
    top.Write(levels + L"\\MD5SUMS", Line);

    const std::wstring plain = top.path() + levels + L"\\setup.exe";
    ASSERT_GT(plain.size(), static_cast<size_t>(MAX_PATH));
    for (const std::wstring &path : {plain, L"\\\\?\\" + plain}) {
        const std::vector<ListedDigest> found = DigestsFromListsBeside(path);
        ASSERT_EQ(found.size(), 1u) << testing::PrintToString(path);
        EXPECT_EQ(found[0].digest, Digest);
        EXPECT_EQ(found[0].listPath, path.substr(0, path.size() - 9) + L"MD5SUMS");
    }
}

} // namespace
