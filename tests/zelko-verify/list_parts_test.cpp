// The list window's parts that need no window, tested under wine: reading
// a check list, which window a path opens and the folders watched for the
// files not in the folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "lib/temp_folder_windows.h"
#include "list_file.h"
#include "list_watch.h"
#include "which_window.h"

namespace {

// Checks the list window's logic against real files in a temporary folder: reading a check list,
// telling a list by its name, choosing the window for an opened path, and choosing the folders to
// watch. The fixture owns that folder, and the parameterized suites derive from it, so each case
// starts with a folder of its own. The tables hold paths relative to the folder, and the tests put
// the folder in front both when they set a case up and when they compare. Cases that depend on
// what is on disk write their files or make their folders before the call under test.
const std::string A = "9e107d9d372bb6826bd81d3542a419d6";
const std::string B = "e4d909c290d0fb1ca068ffaddf22cbd0";
// The three bytes of the UTF-8 byte order mark.
const std::string Bom = "\xEF\xBB\xBF";

// A folder of the test's own, with files written into it.
class Folder : public testing::Test {
protected:
    std::wstring Write(const std::wstring &name, const std::string &content) { return temp_.Write(name, content); }
    std::wstring MakeFolder(const std::wstring &name) { return temp_.MakeFolder(name); }
    // Must stay declared before folder_: members are initialised in order of declaration, and
    // folder_ is filled from temp_.
    TempFolderWindows temp_;
    // Ends with its separator. The tests append names to it directly, and cut its last character
    // where they need the folder's path without the separator.
    const std::wstring folder_ = temp_.path();
};

struct Listed {
    const wchar_t *name; // as the row shows it
    const wchar_t *path; // below the list's folder
    std::string digest;
};

struct ListCase {
    const char *name;
    std::string content;
    std::vector<Listed> files;
    // Lines that are skipped as unusable; a list with some of them is still read, and its good
    // entries are kept.
    uint64_t improper;
};

// In the case of counted lines the three are the plain text, the digest with no name, and the line
// of three spaces; the comment and the empty line are not counted. A byte order mark is dropped
// only at the very start, so before a later line it spoils that line. The name stays as the list
// writes it while the path is resolved: ./old/../notes.txt keeps its name but leads to notes.txt.
// The UTF-8 name is split into two literals because the letters b and e after \x9c would otherwise
// be read as more hexadecimal digits.
const ListCase ListCases[] = {
    {"Md5sumForm", A + "  setup.exe\n" + B + " *readme.txt\n",
     {{L"setup.exe", L"setup.exe", A}, {L"readme.txt", L"readme.txt", B}}, 0},
    {"CarriageReturns", A + "  setup.exe\r\n" + B + "  readme.txt\r\n",
     {{L"setup.exe", L"setup.exe", A}, {L"readme.txt", L"readme.txt", B}}, 0},
    {"ByteOrderMark", Bom + A + "  setup.exe\n", {{L"setup.exe", L"setup.exe", A}}, 0},
    {"ByteOrderMarkBeforeTagsWithCarriageReturns", Bom + "MD5 (a b.bin) = " + A + "\r\nMD5 (c.bin) = " + B + "\r\n",
     {{L"a b.bin", L"a b.bin", A}, {L"c.bin", L"c.bin", B}}, 0},
    {"ByteOrderMarkOnALaterLineIsImproper", A + "  setup.exe\n" + Bom + B + "  readme.txt\n",
     {{L"setup.exe", L"setup.exe", A}}, 1},
    {"ReversedForm", A + " setup.exe\n", {{L"setup.exe", L"setup.exe", A}}, 0},
    {"ImproperLinesCountedCommentsAndBlanksNot",
     "# made by hand\n\nnot a checksum line\n" + A + "\n" + B + "  readme.txt\n   \n",
     {{L"readme.txt", L"readme.txt", B}}, 3},
    {"SubfolderAndDotSlashFromTheListsFolder", A + "  docs/guide.pdf\n" + B + "  ./old/../notes.txt\n",
     {{L"docs/guide.pdf", L"docs\\guide.pdf", A}, {L"./old/../notes.txt", L"notes.txt", B}}, 0},
    {"EscapedName", "\\" + A + "  a\\\\b.bin\n", {{L"a\\b.bin", L"a\\b.bin", A}}, 0},
    {"Utf8Name", A + "  \xc3\x9c" "bersicht.pdf\n", {{L"\u00dcbersicht.pdf", L"\u00dcbersicht.pdf", A}}, 0},
    {"NoEntry", "nothing here\n", {}, 1},
    {"Empty", "", {}, 0},
};

// Folder already is a testing::Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ListReading : public Folder, public testing::WithParamInterface<ListCase> {};

TEST_P(ListReading, GivesItsFilesFromTheListsFolderAndCountsImproperLines)
{
    const std::wstring list = Write(L"MD5SUMS", GetParam().content);
    CheckListContent content;
    DWORD error = 0;
    ASSERT_TRUE(ReadCheckList(list, &content, &error));
    // Stops the test on a wrong count, since the loop below uses one index for both vectors.
    ASSERT_EQ(content.files.size(), GetParam().files.size());
    for (size_t i = 0; i < content.files.size(); i++) {
        EXPECT_EQ(content.files[i].name, GetParam().files[i].name) << i;
        EXPECT_EQ(content.files[i].path, folder_ + GetParam().files[i].path) << i;
        EXPECT_EQ(content.files[i].digest, GetParam().files[i].digest) << i;
    }
    EXPECT_EQ(content.improperLines, GetParam().improper);
}

INSTANTIATE_TEST_SUITE_P(Forms, ListReading, testing::ValuesIn(ListCases),
                         [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

// The drive path must not be put below the list's folder; only its slashes are turned into
// backslashes.
TEST_F(Folder, AnAbsoluteNameIsTakenAsItIs)
{
    const std::wstring list = Write(L"MD5SUMS", A + "  C:/downloads/setup.exe\n");
    CheckListContent content;
    DWORD error = 0;
    ASSERT_TRUE(ReadCheckList(list, &content, &error));
    ASSERT_EQ(content.files.size(), 1u);
    EXPECT_EQ(content.files[0].path, L"C:\\downloads\\setup.exe");
}

TEST_F(Folder, AMissingListIsRefusedWithItsReason)
{
    CheckListContent content;
    // Starts as 0, so the code checked below can only have come from ReadCheckList.
    DWORD error = 0;
    EXPECT_FALSE(ReadCheckList(folder_ + L"MD5SUMS", &content, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

struct NameCase {
    const wchar_t *name;
    bool list;
};

// Case does not matter, and an ending counts only as the last one: setup.exe.md5 is a list,
// setup.md5.txt is not. The bare name md5 has no ending and is not a list either.
const NameCase NameCases[] = {
    {L"MD5SUMS", true},        {L"md5sums", true},          {L"md5sums.txt", true},   {L"setup.exe.md5", true},
    {L"SETUP.EXE.MD5", true},  {L"release.md5sum", true},   {L"release.md5sums", true}, {L"setup.md5.txt", false},
    {L"md5.exe", false},       {L"SHA256SUMS", false},      {L"notes.txt", false},    {L"md5", false},
};

TEST(ListNames, SayCheckListOrNot)
{
    for (const NameCase &name : NameCases)
        EXPECT_EQ(NamedLikeList(std::wstring(L"C:\\downloads\\") + name.name), name.list) << name.name;
}

struct ChoiceCase {
    const char *name;
    std::vector<std::pair<const wchar_t *, std::string>> files; // written in the folder
    const wchar_t *opened; // what is opened: a file (in quotes: its path in quotes), or L"" for the folder
    WindowKind kind;
    // Relative to the folder, so L"" stands for the folder itself with its separator, as the
    // choice among two lists expects.
    const wchar_t *path; // the path the window gets; null for a refusal
};

// A name that says list is enough even with improper lines, while a file with another name needs
// content without a single improper line. The large file starts with a good entry and goes on as
// one long comment, so its size is the only thing that keeps it from being a list. A digest alone
// in setup.exe.md5 leads to setup.exe when that file exists; without it the .md5 file opens as a
// list.
const ChoiceCase ChoiceCases[] = {
    {"ListByName", {{L"setup.exe.md5", A + "  setup.exe\n"}}, L"setup.exe.md5", WindowKind::List, L"setup.exe.md5"},
    {"ListByNameWithImproperLines", {{L"MD5SUMS", "junk\n" + A + "  setup.exe\n"}}, L"MD5SUMS", WindowKind::List,
     L"MD5SUMS"},
    {"ListByContent", {{L"release.txt", Bom + "MD5 (setup.exe) = " + A + "\r\n"}}, L"release.txt", WindowKind::List,
     L"release.txt"},
    {"ContentWithAnImproperLineIsNoList", {{L"release.txt", A + "  setup.exe\nsee the notes\n"}}, L"release.txt",
     WindowKind::SingleFile, L"release.txt"},
    {"TextIsNoList", {{L"notes.txt", "Release notes\n"}}, L"notes.txt", WindowKind::SingleFile, L"notes.txt"},
    {"LargeFileIsNotReadToGuess", {{L"big.bin", A + "  setup.exe\n" + std::string(2 * 1024 * 1024, '#')}},
     L"big.bin", WindowKind::SingleFile, L"big.bin"},
    {"DigestAloneIsItsFilesDigest", {{L"setup.exe", "x"}, {L"setup.exe.md5", A + "\r\n"}}, L"setup.exe.md5",
     WindowKind::SingleFile, L"setup.exe"},
    {"DigestAloneWithoutItsFileIsAList", {{L"setup.exe.md5", A + "\n"}}, L"setup.exe.md5", WindowKind::List,
     L"setup.exe.md5"},
    {"MissingPathGoesToTheDialog", {}, L"gone.exe", WindowKind::SingleFile, L"gone.exe"},
    {"QuotedListByName", {{L"MD5SUMS", A + "  setup.exe\n"}}, L"\"MD5SUMS\"", WindowKind::List, L"MD5SUMS"},
    {"FolderWithOneList", {{L"setup.exe", "x"}, {L"MD5SUMS", A + "  setup.exe\n"}}, L"", WindowKind::List, L"MD5SUMS"},
    {"FolderWithNoList", {{L"setup.exe", "x"}}, L"", WindowKind::Refused, nullptr},
    {"FolderWithTwoListsOffersThem", {{L"MD5SUMS", A + "  a\n"}, {L"b.md5", A + "  b\n"}}, L"", WindowKind::ChooseList,
     L""},
};

class Choice : public Folder, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, OpensTheRightWindow)
{
    for (const auto &file : GetParam().files)
        Write(file.first, file.second);
    // A name in quotes stands for the whole path in quotes.
    const std::wstring name = GetParam().opened;
    // The quoted name keeps its closing quote through substr(1), so "MD5SUMS" becomes the full
    // path between two quotes. For the empty name, name[0] is the terminating null, and the plain
    // branch is taken.
    const std::wstring opened = name[0] == L'"' ? L"\"" + folder_ + name.substr(1) : folder_ + name;
    // A folder is opened by its path without the separator at the end.
    const WindowChoice choice = ChooseWindow(GetParam().opened[0] == L'\0' ? folder_.substr(0, folder_.size() - 1)
                                                                           : opened);
    EXPECT_EQ(choice.kind, GetParam().kind);
    // A null path marks a refusal, where the message is checked instead of a path.
    if (GetParam().path != nullptr) {
        EXPECT_EQ(choice.path, folder_ + GetParam().path);
    } else {
        EXPECT_NE(choice.message.find(L"holds no check list"), std::wstring::npos)
            << choice.message.c_str();
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Choice, testing::ValuesIn(ChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

// Made in the test's folder: docs, docs\deep, docs\deeper and other.
struct WatchCase {
    const char *name;
    std::vector<const wchar_t *> files;   // below the test's folder
    std::vector<const wchar_t *> folders; // below the test's folder; L"" for itself
};

// The order is part of the result. With docs\deep, other and then docs, the later docs covers
// docs\deep, which is dropped, and docs goes to the end: other, docs. Being within a folder is
// decided by whole path parts, so docs\deeper is not within docs\deep although its text begins the
// same. Folders such as docs\new are not made, so the nearest existing one above is expected.
const WatchCase WatchCases[] = {
    {"TheListsFolderForItsFiles", {L"a.bin", L"b.bin"}, {L""}},
    {"ASubfolderIsWithinTheListsFolder", {L"a.bin", L"docs\\x.pdf", L"b.bin"}, {L""}},
    {"SubfoldersAloneEachOnce", {L"docs\\x.pdf", L"other\\y.zip", L"docs\\z.pdf"}, {L"docs", L"other"}},
    {"AFolderNotYetMadeFromTheNearestThatIs", {L"docs\\new\\x.pdf", L"other\\later\\deeper\\y.zip"},
     {L"docs", L"other"}},
    {"AFolderAboveOthersTakesTheirPlace", {L"docs\\deep\\x.pdf", L"other\\y.zip", L"docs\\z.pdf"},
     {L"other", L"docs"}},
    {"InAnyCase", {L"docs\\x.pdf", L"DOCS\\DEEP\\y.pdf"}, {L"docs"}},
    {"AFolderWhoseNameBeginsAnothersIsNotWithinIt", {L"docs\\deep\\x.pdf", L"docs\\deeper\\y.pdf"},
     {L"docs\\deep", L"docs\\deeper"}},
};

class Watch : public Folder, public testing::WithParamInterface<WatchCase> {};

TEST_P(Watch, WaitsOnTheNearestFoldersThatExist)
{
    MakeFolder(L"docs");
    MakeFolder(L"docs\\deep");
    MakeFolder(L"docs\\deeper");
    MakeFolder(L"other");
    std::vector<WatchedFile> files;
    for (const wchar_t *name : GetParam().files) {
        WatchedFile file;
        // Only the path is filled in, and the files themselves are not created: the ones to watch
        // for are those not there yet.
        file.listed.path = folder_ + name;
        files.push_back(file);
    }
    std::vector<std::wstring> expected;
    for (const wchar_t *name : GetParam().folders)
        expected.push_back(name[0] == L'\0' ? folder_.substr(0, folder_.size() - 1) : folder_ + name);
    // Compares whole vectors, so a folder named twice or in another place fails too.
    EXPECT_EQ(WatchedFolders(files), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Watch, testing::ValuesIn(WatchCases),
                         [](const testing::TestParamInfo<WatchCase> &info) { return std::string(info.param.name); });

} // namespace
