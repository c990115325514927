/*
 * Turns a row's stage and state into its words, tone, log name and sort position. Each of these
 * looks at the stage first and at the FileState only for an ended row. Sorting works on indices
 * into the caller's files and moves no file, so an index in the result leads back to its record.
 */
#include "list_rows.h"

#include <algorithm>

#include "number_text.h"

namespace {

// Lower ranks come first in ascending order: DoesNotMatch 0, Verifying 3, Waiting 5, Matches 6. A
// waiting row still has the default state Unreadable, which would rank it 1 if the stage were not
// tested first.
int RankOf(RowState row)
{
    if (row.stage == RowStage::Verifying)
        return 3;
    if (row.stage == RowStage::Waiting)
        return 5;
    switch (row.state) {
    case FileState::DoesNotMatch: return 0;
    case FileState::Unreadable: return 1;
    case FileState::Stopped: return 2;
    case FileState::Matches: return 6;
    case FileState::Missing: return 7;
    }
    return 5;
}

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

bool IsEnded(RowState row)
{
    return row.stage == RowStage::Ended;
}

bool IsEndedAs(RowState row, FileState state)
{
    return IsEnded(row) && row.state == state;
}

std::wstring RowWords(RowState row, int32_t perMille, const std::wstring &reason)
{
    if (row.stage == RowStage::Waiting)
        return L"Pending";
    if (row.stage == RowStage::Verifying) {
        if (perMille < 0)
            return L"Verifying";
        // perMille is in thousandths, so 437 becomes 43.7 here; dividing by an integer 10 would
        // drop the tenth.
        return L"Verifying  " + DecimalText(perMille / 10.0, 1) + L" %";
    }
    switch (row.state) {
    case FileState::Matches: return L"OK";
    case FileState::DoesNotMatch: return L"Does not match";
    case FileState::Unreadable: return L"Could not be read: " + reason;
    case FileState::Missing: return L"Not in this folder";
    case FileState::Stopped: break;
    }
    return L"Cancelled";
}

Tone RowTone(RowState row)
{
    if (IsEndedAs(row, FileState::Missing))
        return Tone::Grey; // most often a file of the list that was not downloaded: no failure
    return IsEnded(row) ? ResultLookOf(row.state).tone : Tone::Plain;
}

const char *RowLogName(RowState row)
{
    if (row.stage == RowStage::Waiting)
        return "pending";
    if (row.stage == RowStage::Verifying)
        return "verifying";
    switch (row.state) {
    case FileState::Matches: return "ok";
    case FileState::DoesNotMatch: return "does-not-match";
    case FileState::Unreadable: return "could-not-be-read";
    case FileState::Missing: return "missing";
    case FileState::Stopped: break;
    }
    return "cancelled";
}

std::vector<size_t> RowOrder(const std::vector<RowFacts> &files, RowSort sort)
{
    // <0, 0, >0 as a is before, with or after b, ascending.
    auto compare = [sort](const RowFacts &a, const RowFacts &b) -> int {
        switch (sort.key) {
        case RowKey::Status: return RankOf(a.row) - RankOf(b.row);
        case RowKey::Size: return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
        case RowKey::Name: break;
        }
        const size_t common = std::min(a.name.size(), b.name.size());
        for (size_t i = 0; i < common; i++) {
            const wchar_t x = AsciiLower(a.name[i]), y = AsciiLower(b.name[i]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        // One name starts with the other, so the shorter goes first: disc before disc2. Names that
        // differ in ASCII case alone give 0 here.
        return a.name.size() < b.name.size() ? -1 : a.name.size() > b.name.size() ? 1 : 0;
    };
    std::vector<size_t> order;
    for (size_t i = 0; i < files.size(); i++) {
        if (!sort.hideAbsent || !IsEndedAs(files[i].row, FileState::Missing))
            order.push_back(i);
    }
    // Descending swaps the sign test rather than reversing the result, so rows with equal keys
    // keep list order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int difference = compare(files[a], files[b]);
        return sort.descending ? difference > 0 : difference < 0;
    });
    return order;
}
