// The words of a list's verdict and counts, as the list window shows them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "list_verdict.h"

namespace {

// Checks the sentence and the look that sum up a whole list, worked out from nothing but its
// counts. One table gives finished counts straight to VerdictOf. The other first passes changes of
// single rows through RecountEnded and then asks for the verdict, as happens when a file arrives
// or goes after the run has counted it. The counts of the separate results add up to the number of
// files, and the second test checks that this still holds after the changes. A last test covers
// the note on skipped lines.
struct VerdictCase {
    const char *name;
    ListCounts counts; // files, ok, doNotMatch, couldNotBeRead, missing, cancelled
    const wchar_t *text;
    FileState look;
};

// All six arguments have the same type, so two in the wrong order still compile; keep to the order
// noted at the counts field.
ListCounts Counts(size_t files, size_t ok, size_t doNotMatch, size_t couldNotBeRead, size_t missing, size_t cancelled)
{
    ListCounts counts;
    counts.files = files;
    counts.ok = ok;
    counts.doNotMatch = doNotMatch;
    counts.couldNotBeRead = couldNotBeRead;
    counts.missing = missing;
    counts.cancelled = cancelled;
    return counts;
}

// One result decides the look, in this order: cancelled, mismatch, unreadable, and then absent.
// Absent files alone do not spoil a list: with at least one file OK the look stays Matches, and
// with none present it is Unreadable, since nothing was verified. A cancelled run counts the files
// that have a result, so 300 files with 115 cancelled give 185, which is 182 OK, 2 mismatches and
// 1 missing. A sole problem keeps the full phrase with the total, and further ones follow as short
// clauses.
const VerdictCase VerdictCases[] = {
    {"AllOk", Counts(12, 12, 0, 0, 0, 0), L"All 12 files are OK", FileState::Matches},
    {"TheOneFileOk", Counts(1, 1, 0, 0, 0, 0), L"The file is OK", FileState::Matches},
    {"TwoDoNotMatch", Counts(12, 10, 2, 0, 0, 0), L"2 of 12 files do not match", FileState::DoesNotMatch},
    {"OneDoesNotMatch", Counts(12, 11, 1, 0, 0, 0), L"1 of 12 files does not match", FileState::DoesNotMatch},
    {"TheOneFileDoesNotMatch", Counts(1, 0, 1, 0, 0, 0), L"1 of 1 file does not match", FileState::DoesNotMatch},
    {"MismatchFirstThenTheOthers", Counts(300, 291, 3, 2, 4, 0),
     L"3 of 300 files do not match, 2 could not be read, 4 are not in this folder", FileState::DoesNotMatch},
    {"UnreadableAndAbsent", Counts(12, 8, 0, 1, 3, 0), L"1 of 12 files could not be read, 3 are not in this folder",
     FileState::Unreadable},
    {"OneDownloadOfSix", Counts(6, 1, 0, 0, 5, 0), L"The file present is OK; 5 listed files are not in this folder",
     FileState::Matches},
    {"OneAbsent", Counts(12, 11, 0, 0, 1, 0), L"The 11 files present are OK; 1 listed file is not in this folder",
     FileState::Matches},
    {"NoneInTheFolder", Counts(4, 0, 0, 0, 4, 0), L"None of the 4 files listed is in this folder",
     FileState::Unreadable},
    {"TheOneFileNotInTheFolder", Counts(1, 0, 0, 0, 1, 0), L"The file listed is not in this folder",
     FileState::Unreadable},
    {"PresentAndDamagedIsStillAMismatch", Counts(6, 0, 1, 0, 5, 0), L"1 of 6 files does not match, 5 are not in this folder",
     FileState::DoesNotMatch},
    {"CancelledWithProblems", Counts(300, 182, 2, 0, 1, 115),
     L"Cancelled after 185 of 300 files: 2 do not match, 1 is not in this folder", FileState::Stopped},
    {"CancelledBeforeAny", Counts(3, 0, 0, 0, 0, 3), L"Cancelled after 0 of 3 files", FileState::Stopped},
    {"ThousandsSeparated", Counts(20000, 19999, 1, 0, 0, 0), L"1 of 20,000 files does not match",
     FileState::DoesNotMatch},
    {"NoFile", Counts(0, 0, 0, 0, 0, 0), L"The list names no file to verify", FileState::Unreadable},
};

class Verdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, ReadsAtAGlance)
{
    const ListVerdict verdict = VerdictOf(GetParam().counts);
    EXPECT_EQ(verdict.text, GetParam().text);
    EXPECT_EQ(verdict.look, GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(Counts, Verdict, testing::ValuesIn(VerdictCases),
                         [](const testing::TestParamInfo<VerdictCase> &info) { return std::string(info.param.name); });

// A row's result changed after the run counted it: a file that arrived
// or went again.
struct RecountCase {
    const char *name;
    ListCounts counts;
    // Applied from first to last, so a row that changes twice must have its second "was" equal to
    // its first "now".
    std::vector<std::pair<FileState, FileState>> changes; // was, now
    const wchar_t *text;
    FileState look;
};

// Five arrivals take missing from 5 to 0 and OK from 1 to 6, which makes the whole list OK. After
// a cancel an arrival moves from missing to OK, but both already count as done, so the text still
// says 2 of 4. A damaged arrival that goes again leaves no trace: the counts return to 5 OK and 1
// missing.
const RecountCase RecountCases[] = {
    {"TheLastArrivalMakesAllOk", Counts(6, 1, 0, 0, 5, 0),
     {{FileState::Missing, FileState::Matches}, {FileState::Missing, FileState::Matches},
      {FileState::Missing, FileState::Matches}, {FileState::Missing, FileState::Matches},
      {FileState::Missing, FileState::Matches}},
     L"All 6 files are OK", FileState::Matches},
    {"OneArrivalOfFive", Counts(6, 1, 0, 0, 5, 0), {{FileState::Missing, FileState::Matches}},
     L"The 2 files present are OK; 4 listed files are not in this folder", FileState::Matches},
    {"ADamagedArrival", Counts(6, 5, 0, 0, 1, 0), {{FileState::Missing, FileState::DoesNotMatch}},
     L"1 of 6 files does not match", FileState::DoesNotMatch},
    {"ADamagedArrivalGoneAgain", Counts(6, 5, 0, 0, 1, 0),
     {{FileState::Missing, FileState::DoesNotMatch}, {FileState::DoesNotMatch, FileState::Missing}},
     L"The 5 files present are OK; 1 listed file is not in this folder", FileState::Matches},
    {"AnArrivalThatCouldNotBeRead", Counts(3, 2, 0, 0, 1, 0), {{FileState::Missing, FileState::Unreadable}},
     L"1 of 3 files could not be read", FileState::Unreadable},
    {"AfterACancel", Counts(4, 1, 0, 0, 1, 2), {{FileState::Missing, FileState::Matches}},
     L"Cancelled after 2 of 4 files", FileState::Stopped},
};

class Recount : public testing::TestWithParam<RecountCase> {};

TEST_P(Recount, TheVerdictFollows)
{
    // A copy, because the parameter is const and RecountEnded changes the counts in place.
    ListCounts counts = GetParam().counts;
    for (const auto &change : GetParam().changes)
        RecountEnded(&counts, change.first, change.second);
    // Each change moves one file between two counts and must not alter the sum. The sum would not
    // reveal a move between the wrong two counts, so the words and the look are checked as well.
    EXPECT_EQ(counts.ok + counts.doNotMatch + counts.couldNotBeRead + counts.missing + counts.cancelled, counts.files);
    const ListVerdict verdict = VerdictOf(counts);
    EXPECT_EQ(verdict.text, GetParam().text);
    EXPECT_EQ(verdict.look, GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(Changes, Recount, testing::ValuesIn(RecountCases),
                         [](const testing::TestParamInfo<RecountCase> &info) { return std::string(info.param.name); });

TEST(ImproperLines, AreCountedInWords)
{
    // No skipped lines give an empty text rather than a sentence about zero lines.
    EXPECT_EQ(ImproperLinesText(0), L"");
    EXPECT_EQ(ImproperLinesText(1), L"1 line of the list is improperly formatted and was skipped");
    EXPECT_EQ(ImproperLinesText(2), L"2 lines of the list are improperly formatted and were skipped");
}

} // namespace
