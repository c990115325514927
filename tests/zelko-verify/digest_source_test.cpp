// Where zelko-verify finds the expected digest, and the line under its bar:
// the parts of the dialog that need no window, tested under wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "digest_source.h"
#include "progress_text.h"

namespace {

const char Digest[] = "9e107d9d372bb6826bd81d3542a419d6";
const char Other[] = "e4d909c290d0fb1ca068ffaddf22cbd0";

struct ListFile {
    const wchar_t *name;
    std::string content;
};

struct ListCase {
    const char *name;
    std::vector<ListFile> files; // beside setup.exe
    const char *digest;          // null: none found
    const wchar_t *list;         // the list it comes from
};

const std::string Line = std::string(Digest) + "  setup.exe\n";
const std::string OtherLine = std::string(Other) + "  readme.txt\n";

const ListCase ListCases[] = {
    {"OwnListNamingTheFile", {{L"setup.exe.md5", OtherLine + Line}}, Digest, L"setup.exe.md5"},
    {"OwnListOfOneEntryOfAnotherName", {{L"setup.exe.md5", std::string(Digest) + " *SETUP-1.0.EXE\n"}}, Digest,
     L"setup.exe.md5"},
    {"OwnListHoldingTheDigestAlone", {{L"setup.exe.md5", "9E107D9D372BB6826BD81D3542A419D6\r\n"}}, Digest,
     L"setup.exe.md5"},
    {"OwnListWithCarriageReturns", {{L"setup.exe.md5", std::string(Digest) + "  setup.exe\r\n"}}, Digest,
     L"setup.exe.md5"},
    {"FolderListInBsdTagForm", {{L"MD5SUMS", "MD5 (readme.txt) = " + std::string(Other) + "\nMD5 (setup.exe) = " + Digest + "\n"}},
     Digest, L"MD5SUMS"},
    {"OwnListWithByteOrderMark", {{L"setup.exe.md5", "\xef\xbb\xbf" + Line}}, Digest, L"setup.exe.md5"},
    {"FolderListWithByteOrderMark", {{L"MD5SUMS", "\xef\xbb\xbf" + Line + OtherLine}}, Digest, L"MD5SUMS"},
    {"OwnListHoldingCertutilsSpacedBytes",
     {{L"setup.exe.md5", "MD5 hash of setup.exe:\r\n9e 10 7d 9d 37 2b b6 82 6b d8 1d 35 42 a4 19 d6\r\n"}}, Digest,
     L"setup.exe.md5"},
    {"FolderListWithDotSlash", {{L"release.md5", std::string(Digest) + "  ./setup.exe\n"}}, Digest, L"release.md5"},
    {"FolderListNamesTheFileInOtherCase", {{L"md5sums.txt", std::string(Digest) + "  SETUP.EXE\n"}}, Digest,
     L"md5sums.txt"},
    {"OwnListOfSeveralOthersFallsToTheFolder",
     {{L"setup.exe.md5", OtherLine + std::string(Other) + "  notes.txt\n"}, {L"ALL.MD5", Line}}, Digest, L"ALL.MD5"},
    {"FolderListOfOtherFilesOnly", {{L"MD5SUMS", OtherLine}}, nullptr, nullptr},
    {"FolderListNamingAFileInASubfolder", {{L"MD5SUMS", std::string(Digest) + "  old/setup.exe\n"}}, nullptr, nullptr},
    {"FolderListOfOneEntryOfAnotherName", {{L"MD5SUMS", std::string(Digest) + "  setup-1.0.exe\n"}}, nullptr, nullptr},
    {"ListOfAnotherDigestKind", {{L"SHA256SUMS", Line}}, nullptr, nullptr},
    {"ImproperLinesOnly", {{L"setup.exe.md5", "not a digest\n"}}, nullptr, nullptr},
    {"NoList", {}, nullptr, nullptr},
    {"ListTooLargeToBeOne", {{L"setup.exe.md5", Line + std::string(4 * 1024 * 1024, '#')}}, nullptr, nullptr},
};

class ListBeside : public testing::TestWithParam<ListCase> {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zelko-verify-test-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        Write(L"setup.exe", "the file to verify");
        for (const ListFile &file : GetParam().files)
            Write(file.name, file.content);
    }
    void TearDown() override
    {
        for (const std::wstring &path : made_)
            DeleteFileW(path.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    void Write(const std::wstring &name, const std::string &content)
    {
        const std::wstring path = folder_ + name;
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, content.size());
        made_.push_back(path);
    }
    std::wstring folder_;
    std::vector<std::wstring> made_;
};

TEST_P(ListBeside, FindsTheDigestThatNamesTheFile)
{
    std::string digest;
    std::wstring list;
    const bool found = DigestFromListBeside(folder_ + L"setup.exe", &digest, &list);
    if (GetParam().digest == nullptr) {
        EXPECT_FALSE(found) << digest;
    } else {
        ASSERT_TRUE(found);
        EXPECT_EQ(digest, GetParam().digest);
        EXPECT_EQ(list, folder_ + GetParam().list);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListBeside, testing::ValuesIn(ListCases),
                         [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST(ListBesideAFolderlessName, FindsNothing)
{
    std::string digest;
    std::wstring list;
    EXPECT_FALSE(DigestFromListBeside(L"setup.exe", &digest, &list));
    EXPECT_FALSE(DigestFromListBeside(L"C:\\downloads\\", &digest, &list));
}

// Past MAX_PATH characters, as a plain path and in the \\?\ form: the
// look-up opens both literally.
TEST(ListBesideALongPath, FindsTheListOfTheFolder)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring top = std::wstring(temp) + L"zelko-verify-long-" + std::to_wstring(GetCurrentProcessId());
    std::vector<std::wstring> folders = {top};
    for (int level = 0; level < 3; level++)
        folders.push_back(folders.back() + L"\\" + std::wstring(100, static_cast<wchar_t>(L'a' + level)));
    for (const std::wstring &folder : folders)
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    const std::wstring list = folders.back() + L"\\MD5SUMS";
    const HANDLE file = CreateFileW((L"\\\\?\\" + list).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, Line.data(), static_cast<DWORD>(Line.size()), &written, nullptr);
    CloseHandle(file);

    const std::wstring plain = folders.back() + L"\\setup.exe";
    ASSERT_GT(plain.size(), static_cast<size_t>(MAX_PATH));
    for (const std::wstring &path : {plain, L"\\\\?\\" + plain}) {
        std::string digest;
        std::wstring from;
        EXPECT_TRUE(DigestFromListBeside(path, &digest, &from)) << testing::PrintToString(path);
        EXPECT_EQ(digest, Digest);
        EXPECT_EQ(from, path.substr(0, path.size() - 9) + L"MD5SUMS");
    }

    DeleteFileW((L"\\\\?\\" + list).c_str());
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        RemoveDirectoryW((L"\\\\?\\" + *folder).c_str());
}

struct ProgressCase {
    const char *name;
    int32_t perMille;
    int64_t size;
    ULONGLONG elapsed;
    const wchar_t *text;
};

constexpr int64_t MiB = 1024 * 1024;

const ProgressCase ProgressCases[] = {
    {"SizeUnknown", 420, -1, 2000, L"42 %"},
    {"BeforeTheRateSettles", 100, 200 * MiB, 200, L"10 %  \u00b7  20.0 MB of 200.0 MB"},
    {"PartWay", 420, 200 * MiB, 4000, L"42 %  \u00b7  84.0 MB of 200.0 MB  \u00b7  21.0 MB/s  \u00b7  6 s left"},
    {"PercentRoundedDown", 59, 200 * MiB, 200, L"5 %  \u00b7  11.8 MB of 200.0 MB"},
    {"NotDoneIsNotHundred", 999, -1, 2000, L"99 %"},
    {"SecondsLeftAreFew", 770, 200 * MiB, 1000,
     L"77 %  \u00b7  154.0 MB of 200.0 MB  \u00b7  154.0 MB/s  \u00b7  less than 5 s left"},
    {"MinutesLeft", 10, 1024 * MiB, 3000, L"1 %  \u00b7  10.2 MB of 1.00 GB  \u00b7  3.4 MB/s  \u00b7  4 min 57 s left"},
    {"HoursLeft", 1, 100 * 1024 * MiB, 10000,
     L"0 %  \u00b7  102.4 MB of 100.00 GB  \u00b7  10.2 MB/s  \u00b7  2 h 46 min left"},
    {"Done", 1000, 3 * MiB, 500, L"100 %  \u00b7  3.0 MB of 3.0 MB  \u00b7  6.0 MB/s"},
    {"EmptyFile", 1000, 0, 400, L"100 %  \u00b7  0 bytes of 0 bytes  \u00b7  0 bytes/s"},
    {"SmallFile", 500, 3000, 1000, L"50 %  \u00b7  1.5 KB of 2.9 KB  \u00b7  1.5 KB/s  \u00b7  less than 5 s left"},
};

class ProgressLine : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressLine, SaysHowFarHowFastAndHowLong)
{
    EXPECT_EQ(ProgressText(GetParam().perMille, GetParam().size, GetParam().elapsed), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Text, ProgressLine, testing::ValuesIn(ProgressCases),
                         [](const testing::TestParamInfo<ProgressCase> &info) { return std::string(info.param.name); });

} // namespace
