/*
 * Turns the counts of a run into the sentences the list window shows. CountEnded and RecountEnded
 * keep one counter per result, and VerdictOf tests them in a fixed order, in which later cases
 * rely on the earlier ones having been ruled out. It needs the result counters to add up to files,
 * which the caller sets.
 */
#include "list_verdict.h"

#include "number_text.h"

namespace {

std::wstring Files(size_t count)
{
    return CountText(count) + (count == 1 ? L" file" : L" files");
}

// "1 is missing", "3 are missing"; the first part of a verdict says
// "N of M files" instead.
std::wstring Part(bool first, size_t count, size_t files, const wchar_t *one, const wchar_t *many)
{
    // For 2 of 12 the first part begins "2 of 12 files"; a later part with a count of 1 begins
    // with "1" alone. The verb follows count, not files, so 1 of 12 takes the singular.
    std::wstring text = first ? CountText(count) + L" of " + Files(files) : CountText(count);
    return text + L" " + (count == 1 ? one : many);
}

// The problems found, worst first: "2 of 12 files do not match, 1 is missing".
// With named false, the first part too says only "2 do not match".
std::wstring Problems(const ListCounts &counts, bool named)
{
    std::wstring problems;
    auto add = [&](size_t count, const wchar_t *one, const wchar_t *many) {
        if (count == 0)
            return;
        // problems is empty only until the first non-zero count is added, which decides both the
        // comma and which part may say "of N files".
        problems += (problems.empty() ? L"" : L", ") + Part(named && problems.empty(), count, counts.files, one, many);
    };
    add(counts.doNotMatch, L"does not match", L"do not match");
    add(counts.couldNotBeRead, L"could not be read", L"could not be read");
    add(counts.missing, L"is not in this folder", L"are not in this folder");
    return problems;
}

size_t *CounterOf(ListCounts *counts, FileState state)
{
    switch (state) {
    case FileState::Matches: return &counts->ok;
    case FileState::DoesNotMatch: return &counts->doNotMatch;
    case FileState::Unreadable: return &counts->couldNotBeRead;
    case FileState::Missing: return &counts->missing;
    case FileState::Stopped: break;
    }
    return &counts->cancelled;
}

} // namespace

ListVerdict VerdictOf(const ListCounts &counts)
{
    // Must come first: with no files, ok == files holds too, and an empty list would be reported
    // as a success.
    if (counts.files == 0)
        return {L"The list names no file to verify", FileState::Unreadable};
    if (counts.cancelled != 0) {
        // With 12 files and 5 cancelled, 7 were verified. The sentence already gives the total, so
        // Problems is asked for bare counts.
        const size_t verified = counts.files - counts.cancelled;
        const std::wstring problems = Problems(counts, false);
        return {L"Cancelled after " + CountText(verified) + L" of " + Files(counts.files) +
                    (problems.empty() ? L"" : L": " + problems),
                FileState::Stopped};
    }
    if (counts.ok == counts.files)
        return {counts.files == 1 ? L"The file is OK" : L"All " + Files(counts.files) + L" are OK", FileState::Matches};
    // One download beside the publisher's whole list: what is there is
    // good, and the rest was never fetched, which is no failure.
    if (counts.ok + counts.missing == counts.files) {
        if (counts.ok == 0)
            return {counts.files == 1 ? std::wstring(L"The file listed is not in this folder")
                                      : L"None of the " + Files(counts.files) + L" listed is in this folder",
                    FileState::Unreadable};
        return {(counts.ok == 1 ? std::wstring(L"The file present is OK")
                                : L"The " + Files(counts.ok) + L" present are OK") +
                    L"; " + CountText(counts.missing) +
                    (counts.missing == 1 ? L" listed file is not in this folder" : L" listed files are not in this folder"),
                FileState::Matches};
    }
    // Here at least one file did not match or could not be read, so Problems has text. A mismatch
    // outweighs unreadable files in the look.
    return {Problems(counts, true), counts.doNotMatch != 0 ? FileState::DoesNotMatch : FileState::Unreadable};
}

void CountEnded(ListCounts *counts, FileState state)
{
    (*CounterOf(counts, state))++;
}

// The state `was` must have been counted before, or its unsigned counter would wrap below zero.
// The total in files stays the same.
void RecountEnded(ListCounts *counts, FileState was, FileState now)
{
    (*CounterOf(counts, was))--;
    CountEnded(counts, now);
}

std::wstring CountsText(const ListCounts &counts)
{
    const wchar_t *gap = L"      ";
    return L"OK: " + CountText(counts.ok) + gap + L"Do not match: " + CountText(counts.doNotMatch) + gap +
           L"Could not be read: " + CountText(counts.couldNotBeRead) + gap + L"Not in this folder: " +
           CountText(counts.missing);
}

std::wstring ImproperLinesText(uint64_t improperLines)
{
    if (improperLines == 0)
        return std::wstring();
    return CountText(improperLines) +
           (improperLines == 1 ? L" line of the list is improperly formatted and was skipped"
                               : L" lines of the list are improperly formatted and were skipped");
}
