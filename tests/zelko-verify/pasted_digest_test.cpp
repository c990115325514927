// The expected digest as people paste it into zelko-verify: every form they
// copy it in, and the words for text that holds no MD5 digest.
#include <gtest/gtest.h>

#include <string>

#include "pasted_digest.h"

namespace {

// Feeds pasted text to DigestFromPaste together with the name of the file being verified, and
// checks that it either finds the one digest meant or explains why it cannot. The accepted pastes
// hold the same digest in many forms, so a single constant serves as their expected result. The
// refused ones are judged by a part of the message. The file name matters only when a paste holds
// several different digests; a sole digest is taken even from a line that names another file, such
// as tool.exe.
const char Digest[] = "9e107d9d372bb6826bd81d3542a419d6";
// The name of the file being verified, by which a pasted list's line is chosen.
const wchar_t FileToVerify[] = L"setup.exe";

// A case is either an accepted paste, with a digest and a null why, or a refused one, with a null
// digest. A refused case must have its why filled in, because the test searches the message for
// it.
struct PasteCase {
    const char *name;
    const wchar_t *text;
    const char *digest; // null: refused
    const wchar_t *why; // words the refusal must hold
};

// The same digest twice, even in another case, counts as one. Of several digests, the line naming
// setup.exe wins, with folder and letter case ignored, so release/SETUP.EXE fits; two such lines
// that disagree are refused, and the message lists both digests. Groups need one separator
// throughout. Fifteen pairs are reported as 30 digits, so grouped digits are counted together.
// Digests of 40, 64 and 128 digits are named as SHA-1, SHA-256 and SHA-512 instead of being
// reported as a wrong length, also when they come in groups.
const PasteCase PasteCases[] = {
    {"Digits", L"9e107d9d372bb6826bd81d3542a419d6", Digest, nullptr},
    {"UpperCase", L"9E107D9D372BB6826BD81D3542A419D6", Digest, nullptr},
    {"BlanksAndLineEndAround", L"  \t9e107d9d372bb6826bd81d3542a419d6\r\n", Digest, nullptr},
    {"Md5sumLine", L"9e107d9d372bb6826bd81d3542a419d6  setup.exe", Digest, nullptr},
    {"Md5sumBinaryLine", L"9e107d9d372bb6826bd81d3542a419d6 *setup.exe", Digest, nullptr},
    {"ReversedLineOfAHexName", L"9e107d9d372bb6826bd81d3542a419d6 abc.exe", Digest, nullptr},
    {"BsdTagLine", L"MD5 (tool.exe) = 9e107d9d372bb6826bd81d3542a419d6", Digest, nullptr},
    {"BsdTagLineNamedByAnotherDigest",
     L"MD5 (e4d909c290d0fb1ca068ffaddf22cbd0.iso) = 9e107d9d372bb6826bd81d3542a419d6", Digest, nullptr},
    {"Md5sumLineOfACyrillicName", L"9e107d9d372bb6826bd81d3542a419d6  \u041f\u0440\u043e.bin", Digest, nullptr},
    {"Label", L"MD5: 9e107d9d372bb6826bd81d3542a419d6", Digest, nullptr},
    {"LabelInASentence", L"The MD5 checksum is 9E107D9D372BB6826BD81D3542A419D6.", Digest, nullptr},
    {"HexPrefix", L"0x9e107d9d372bb6826bd81d3542a419d6", Digest, nullptr},
    {"GetFileHashRow",
     L"MD5             9E107D9D372BB6826BD81D3542A419D6                                       "
     L"C:\\Users\\Ann\\Downloads\\setup.exe",
     Digest, nullptr},
    {"GetFileHashList", L"Hash      : 9E107D9D372BB6826BD81D3542A419D6", Digest, nullptr},
    {"GroupsOfEight", L"9e107d9d 372bb682 6bd81d35 42a419d6", Digest, nullptr},
    {"GroupsOfFourWithColons", L"9e10:7d9d:372b:b682:6bd8:1d35:42a4:19d6", Digest, nullptr},
    {"CertutilsSpacedBytes", L"9e 10 7d 9d 37 2b b6 82 6b d8 1d 35 42 a4 19 d6", Digest, nullptr},
    {"CertutilsOutput",
     L"MD5 hash of setup.exe:\r\n9e 10 7d 9d 37 2b b6 82 6b d8 1d 35 42 a4 19 d6\r\n"
     L"CertUtil: -hashfile command completed successfully.",
     Digest, nullptr},
    {"BytesWithColons", L"9E:10:7D:9D:37:2B:B6:82:6B:D8:1D:35:42:A4:19:D6", Digest, nullptr},
    {"SameDigestTwice", L"expected 9e107d9d372bb6826bd81d3542a419d6, got 9E107D9D372BB6826BD81D3542A419D6",
     Digest, nullptr},

    {"Empty", L"", nullptr, L"Type or paste the expected MD5 digest"},
    {"BlanksOnly", L"   ", nullptr, L"Type or paste the expected MD5 digest"},
    {"Words", L"see the download page", nullptr, L"holds no MD5 digest"},
    {"NotHex", L"9e107d9d372bb6826bd81d3542a419dg", nullptr, L"holds no MD5 digest"},
    {"PartOfAWord", L"setup9e107d9d372bb6826bd81d3542a419d6", nullptr, L"holds no MD5 digest"},
    {"FullWidthDigit", L"\uff19e107d9d372bb6826bd81d3542a419d6", nullptr, L"holds no MD5 digest"},
    {"ThirtyOneDigits", L"9e107d9d372bb6826bd81d3542a419d", nullptr, L"has 31 hexadecimal digits"},
    {"ThirtyThreeDigits", L"9e107d9d372bb6826bd81d3542a419d60", nullptr, L"has 33 hexadecimal digits"},
    {"OneByteMissing", L"9e 10 7d 9d 37 2b b6 82 6b d8 1d 35 42 a4 19", nullptr, L"has 30 hexadecimal digits"},
    {"GroupsWithMixedSeparators", L"9e107d9d 372bb682:6bd81d35 42a419d6", nullptr, L"holds no MD5 digest"},
    {"TwoDigests", L"9e107d9d372bb6826bd81d3542a419d6 e4d909c290d0fb1ca068ffaddf22cbd0", nullptr,
     L"more than one MD5 digest (9e107d9d372bb6826bd81d3542a419d6, e4d909c290d0fb1ca068ffaddf22cbd0)"},
    // Whole pastes of several lines, as people copy them.
    {"GetFileHashBlock",
     L"\r\n"
     L"Algorithm       Hash                                                                   Path\r\n"
     L"---------       ----                                                                   ----\r\n"
     L"MD5             9E107D9D372BB6826BD81D3542A419D6                                       "
     L"C:\\Users\\ana\\Downloads\\setup.exe\r\n\r\n\r\n",
     Digest, nullptr},
    {"GetFileHashTableWithoutTheBlankLine",
     L"Algorithm       Hash                                                                   Path\r\n"
     L"---------       ----                                                                   ----\r\n"
     L"MD5             9E107D9D372BB6826BD81D3542A419D6                                       C:\\setup.exe",
     Digest, nullptr},
    {"WebSnippet", L"setup.exe\nMD5: 9e107d9d372bb6826bd81d3542a419d6\n", Digest, nullptr},
    {"Md5sumListWithTheFilesLine",
     L"e4d909c290d0fb1ca068ffaddf22cbd0  readme.txt\n9e107d9d372bb6826bd81d3542a419d6  setup.exe\n"
     L"d41d8cd98f00b204e9800998ecf8427e *empty.bin\n",
     Digest, nullptr},
    {"TagListNamingTheFileInAFolderInOtherCase",
     L"MD5 (docs/readme.txt) = e4d909c290d0fb1ca068ffaddf22cbd0\r\n"
     L"MD5 (release/SETUP.EXE) = 9e107d9d372bb6826bd81d3542a419d6\r\n",
     Digest, nullptr},
    {"ListWithoutTheFilesLine",
     L"e4d909c290d0fb1ca068ffaddf22cbd0  readme.txt\n9e107d9d372bb6826bd81d3542a419d6  setup-2.exe\n", nullptr,
     L"more than one MD5 digest (e4d909c290d0fb1ca068ffaddf22cbd0, 9e107d9d372bb6826bd81d3542a419d6)"},
    {"TwoLinesForTheFileThatDisagree",
     L"9e107d9d372bb6826bd81d3542a419d6  setup.exe\ne4d909c290d0fb1ca068ffaddf22cbd0  setup.exe\n", nullptr,
     L"more than one MD5 digest (9e107d9d372bb6826bd81d3542a419d6, e4d909c290d0fb1ca068ffaddf22cbd0)"},
    {"TwoDigestsOnTwoLines", L"MD5: 9e107d9d372bb6826bd81d3542a419d6\nMD5: e4d909c290d0fb1ca068ffaddf22cbd0\n",
     nullptr, L"more than one MD5 digest"},
    {"Sha1", L"2fd4e1c67a2d28fced849ee1bb76e7391b93eb12", nullptr, L"This is a SHA-1 digest; ZELKO verifies MD5"},
    {"Sha256", L"d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592  setup.exe", nullptr,
     L"This is a SHA-256 digest; ZELKO verifies MD5"},
    {"Sha256GetFileHashRow",
     L"SHA256          D7A8FBB307D7809469CA9ABCB0082E4F8D5651E46D3CDB762D02D0BF37C9E592       C:\\setup.exe",
     nullptr, L"This is a SHA-256 digest"},
    {"Sha256InGroupsOfEight",
     L"d7a8fbb3 07d78094 69ca9abc b0082e4f 8d5651e4 6d3cdb76 2d02d0bf 37c9e592", nullptr,
     L"This is a SHA-256 digest"},
    {"Sha512",
     L"07e547d9586f6a73f73fbac0435ed76951218fb7d0c8d788a309d785436bbb642e93a252a954f23912547d1e8a3b5ed6"
     L"e1bfd7097821233fa0538f3db854fee6",
     nullptr, L"This is a SHA-512 digest"},
};

// Each paste runs as a test of its own, so one that fails is reported by its name and does not
// hide the others.
class PastedDigest : public testing::TestWithParam<PasteCase> {};

TEST_P(PastedDigest, GivesTheDigestOrSaysWhyNot)
{
    // A value no paste can give: if the function reported success without storing a digest, the
    // comparison below would fail.
    std::string digest = "unchanged";
    std::wstring why;
    const bool found = DigestFromPaste(GetParam().text, FileToVerify, &digest, &why);
    // The null digest in the table, not the returned value, selects the branch, so a wrong answer
    // in either direction is caught.
    if (GetParam().digest == nullptr) {
        EXPECT_FALSE(found) << digest;
        // Looks for a part of the message, so the words around it may change freely. PrintToString
        // is needed because a std::wstring cannot be streamed into a narrow message.
        EXPECT_NE(why.find(GetParam().why), std::wstring::npos) << testing::PrintToString(why);
    } else {
        EXPECT_TRUE(found) << testing::PrintToString(why);
        // The expected digest is in lower case without separators, so pastes in upper case or in
        // groups must come out in that form too.
        EXPECT_EQ(digest, GetParam().digest);
    }
}

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores only; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Forms, PastedDigest, testing::ValuesIn(PasteCases),
                         [](const testing::TestParamInfo<PasteCase> &info) { return std::string(info.param.name); });

} // namespace
