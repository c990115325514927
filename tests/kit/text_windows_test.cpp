// How a Windows host turns a name into the active code page's bytes, and an
// error into its reason. Under wine without a manifest the code page is the
// system's ANSI one, as on a Windows older than 10 1903.
#include <gtest/gtest.h>

#include <windows.h>

#include "lib/temp_folder_windows.h"
#include "text_windows.h"

namespace {

struct NameCase {
    const char *name;
    const wchar_t *wide;
    const char *bytes; // null: refused
};

// Windows-1252, the ANSI code page of Western European systems.
const NameCase Cp1252Cases[] = {
    {"Plain", L"C:\\downloads\\setup.exe", "C:\\downloads\\setup.exe"},
    {"AccentedLetter", L"C:\\caf\u00e9.txt", "C:\\caf\xe9.txt"},
    // Best fit would write "A" and open another file.
    {"BestFitRefused", L"C:\\\u0100.txt", nullptr},
    {"UnknownCharacterRefused", L"C:\\\u4e2d.txt", nullptr},
};

// A failure names its case, not its bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class ActiveCodePageNameOf : public testing::TestWithParam<NameCase> {};

TEST_P(ActiveCodePageNameOf, IsExactOrRefused)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the active code page is " << GetACP();
    std::string bytes, reason;
    const bool written = ActiveCodePageName(GetParam().wide, &bytes, &reason);
    if (GetParam().bytes == nullptr) {
        EXPECT_FALSE(written) << bytes;
        EXPECT_EQ(reason, "the name cannot be written in the system's ANSI code page 1252");
    } else {
        EXPECT_TRUE(written) << reason;
        EXPECT_EQ(bytes, GetParam().bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cp1252, ActiveCodePageNameOf, testing::ValuesIn(Cp1252Cases),
                         [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

TEST(SystemReason, SaysWhatMd5sumSays)
{
    const TempFolderWindows folder;
    EXPECT_EQ(SystemReason(ERROR_FILE_NOT_FOUND, L""), "No such file or directory");
    EXPECT_EQ(SystemReason(ERROR_INVALID_NAME, L""), "No such file or directory");
    EXPECT_EQ(SystemReason(ERROR_ACCESS_DENIED, folder.path()), "Is a directory");
    EXPECT_EQ(SystemReason(ERROR_ACCESS_DENIED, L""), "Permission denied");
}

TEST(Utf8, RoundTripsEveryPlane)
{
    const std::wstring wide = L"caf\u00e9 \u4e2d \U0001F600";
    EXPECT_EQ(Utf8FromWide(wide), "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80");
    EXPECT_EQ(WideFromUtf8(Utf8FromWide(wide)), wide);
}

} // namespace
