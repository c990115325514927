// Where zelko-verify finds the expected digest, and the line under its bar:
// the parts of the dialog that need no window, tested under wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "digest_source.h"
#include "progress_text.h"

namespace {

// Two well-formed digests that differ: Digest is the value a row expects back, Other fills entries
// that must be passed over, so picking the wrong entry shows as a wrong value.
const char Digest[] = "9e107d9d372bb6826bd81d3542a419d6";
const char Other[] = "e4d909c290d0fb1ca068ffaddf22cbd0";

struct TextCase {
    const char *name;
    const wchar_t *text;
    const char *digest; // null: refused
};

// The digest must come first after any blanks and be exactly 32 ASCII hex digits, ended by a blank
// or the end of the text. Thirty-three digits are refused, not cut to 32. FullWidthDigit has 32
// characters too, but the first is U+FF19, so counting characters alone would let it through.
const TextCase TextCases[] = {
    {"Digits", L"9e107d9d372bb6826bd81d3542a419d6", Digest},
    {"UpperCaseIsLowered", L"9E107D9D372BB6826BD81D3542A419D6", Digest},
    {"BlanksAndLineEndAround", L"  \t9e107d9d372bb6826bd81d3542a419d6\r\n", Digest},
    {"PastedListLine", L"9e107d9d372bb6826bd81d3542a419d6  setup.exe", Digest},
    {"PastedBinaryLine", L"9e107d9d372bb6826bd81d3542a419d6 *setup.exe", Digest},
    {"Empty", L"", nullptr},
    {"BlanksOnly", L"   ", nullptr},
    {"ThirtyOneDigits", L"9e107d9d372bb6826bd81d3542a419d", nullptr},
    {"ThirtyThreeDigits", L"9e107d9d372bb6826bd81d3542a419d60", nullptr},
    {"NotHex", L"9e107d9d372bb6826bd81d3542a419dg", nullptr},
    {"HexPrefix", L"0x9e107d9d372bb6826bd81d3542a419d6", nullptr},
    {"FullWidthDigit", L"\uff19e107d9d372bb6826bd81d3542a419d6", nullptr},
};

class DigestText : public testing::TestWithParam<TextCase> {};

TEST_P(DigestText, GivesTheLeadingDigestOrRefuses)
{
    // A marker no digest can equal: a refusal must leave the caller's string as it was.
    std::string digest = "unchanged";
    const bool found = DigestFromText(GetParam().text, &digest);
    if (GetParam().digest == nullptr) {
        EXPECT_FALSE(found);
        EXPECT_EQ(digest, "unchanged");
    } else {
        EXPECT_TRUE(found);
        EXPECT_EQ(digest, GetParam().digest);
    }
}

// GoogleTest builds the test names from these, so each name in the table must be unique and free
// of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Typed, DigestText, testing::ValuesIn(TextCases),
                         [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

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

// Line and OtherLine must stay above ListCases: objects in one source file are initialised in
// order of definition, and the table copies both strings.
const std::string Line = std::string(Digest) + "  setup.exe\n";
const std::string OtherLine = std::string(Other) + "  readme.txt\n";

// A list named after the file may give its digest under another name or with no name, if that is
// its one entry. A folder list must name setup.exe itself: letter case and a leading ./ don't
// matter, a subfolder does. ListTooLargeToBeOne opens with a matching line of 44 bytes, and the 4
// MiB of # behind it must still get it refused.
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
        // The process id keeps parallel runs apart, but the cases of one process reuse the same
        // name, one after another. The closing backslash lets file names be appended directly.
        folder_ = std::wstring(temp) + L"zelko-verify-test-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Fails if the folder already exists, so no case starts among files left by another; a
        // fatal failure here also skips the test body.
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        Write(L"setup.exe", "the file to verify");
        for (const ListFile &file : GetParam().files)
            Write(file.name, file.content);
    }
    void TearDown() override
    {
        for (const std::wstring &path : made_)
            DeleteFileW(path.c_str());
        // Removes only an empty folder, hence the deletions first. A folder left behind would make
        // the next case's SetUp fail.
        RemoveDirectoryW(folder_.c_str());
    }
    void Write(const std::wstring &name, const std::string &content)
    {
        const std::wstring path = folder_ + name;
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        // The file was opened with share mode 0, so nothing else can open it until this handle is
        // closed. Closing before the assertion also frees the handle when the write fell short.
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
        // Stops here when nothing was found. The list name is used in this branch only, as it is
        // null in the rows without a digest.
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
    // The reverse case: a folder with no file name behind it.
    EXPECT_FALSE(DigestFromListBeside(L"C:\\downloads\\", &digest, &list));
}

// A size of -1 means unknown, and elapsed is in milliseconds: 84 MB after 1000 gives 84.0 MB/s.
struct ProgressCase {
    const char *name;
    int32_t perMille;
    int64_t size;
    ULONGLONG elapsed;
    const wchar_t *text;
};

// 64 bits wide, because 100 * 1024 * MiB is 107374182400, past the range of 32 bits.
constexpr int64_t MiB = 1024 * 1024;

// Units step by 1024, and percentages and times drop their fraction. PartWay: 420 per mille of 200
// MB is 84 MB, and the other 116 MB at 84 MB/s take 1.38 s, shown as 1 s. HoursLeft: 102.4 MB in
// 10 s leaves 9990 s, shown as 2 h 46 min without the odd 30 s. At 200 ms there is no rate yet, at
// 400 ms there is; a finished file shows no time left.
const ProgressCase ProgressCases[] = {
    {"SizeUnknown", 420, -1, 2000, L"42 %"},
    {"BeforeTheRateSettles", 100, 200 * MiB, 200, L"10 %  \u00b7  20.0 MB of 200.0 MB"},
    {"PartWay", 420, 200 * MiB, 1000, L"42 %  \u00b7  84.0 MB of 200.0 MB  \u00b7  84.0 MB/s  \u00b7  1 s left"},
    {"MinutesLeft", 10, 1024 * MiB, 3000, L"1 %  \u00b7  10.2 MB of 1.00 GB  \u00b7  3.4 MB/s  \u00b7  4 min 57 s left"},
    {"HoursLeft", 1, 100 * 1024 * MiB, 10000,
     L"0 %  \u00b7  102.4 MB of 100.00 GB  \u00b7  10.2 MB/s  \u00b7  2 h 46 min left"},
    {"Done", 1000, 3 * MiB, 500, L"100 %  \u00b7  3.0 MB of 3.0 MB  \u00b7  6.0 MB/s"},
    {"EmptyFile", 1000, 0, 400, L"100 %  \u00b7  0 bytes of 0 bytes  \u00b7  0 bytes/s"},
    {"SmallFile", 500, 3000, 1000, L"50 %  \u00b7  1.5 KB of 2.9 KB  \u00b7  1.5 KB/s  \u00b7  1 s left"},
};

class ProgressLine : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressLine, SaysHowFarHowFastAndHowLong)
{
    EXPECT_EQ(ProgressText(GetParam().perMille, GetParam().size, GetParam().elapsed), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Text, ProgressLine, testing::ValuesIn(ProgressCases),
                         [](const testing::TestParamInfo<ProgressCase> &info) { return std::string(info.param.name); });

} // namespace
