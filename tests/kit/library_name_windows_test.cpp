// The name under which the hosts hand a full path to CheckMD5, which
// puts \\?\ in front of it: every form GetFullPathNameW gives must open.
#include <gtest/gtest.h>

#include <windows.h>

#include "library_name_windows.h"

namespace {

struct NameCase {
    const char *name;
    const wchar_t *fullPath;
    const wchar_t *libraryName;
};

const NameCase NameCases[] = {
    {"Drive", L"C:\\downloads\\setup.exe", L"C:\\downloads\\setup.exe"},
    {"Share", L"\\\\server\\share\\setup.exe", L"UNC\\server\\share\\setup.exe"},
    {"LiteralDrive", L"\\\\?\\C:\\downloads\\setup.exe", L"C:\\downloads\\setup.exe"},
    {"LiteralShare", L"\\\\?\\UNC\\server\\share\\setup.exe", L"UNC\\server\\share\\setup.exe"},
    {"DeviceForm", L"\\\\.\\C:\\downloads\\setup.exe", L"C:\\downloads\\setup.exe"},
};

// A failure names its case, not its bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class LibraryNameOf : public testing::TestWithParam<NameCase> {};

TEST_P(LibraryNameOf, OpensBehindTheLibrarysPrefix)
{
    EXPECT_EQ(LibraryName(GetParam().fullPath), GetParam().libraryName);
}

INSTANTIATE_TEST_SUITE_P(LibraryName, LibraryNameOf, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<NameCase> &info) { return std::string(info.param.name); });

} // namespace
