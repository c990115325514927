/*
 * Shows one list of files and their MD5 results in a dialog while other threads read the list,
 * check the files and watch for absent ones. Opening a path makes a run whose thread posts
 * messages back; a timer reads what has been published in the run's records, and Refresh carries
 * it into the rows, the counts and the progress line. The Window record belongs to the dialog's
 * thread and needs no lock, while the watch's results are read under the watch's own. The list
 * view is asked cell by cell through order, which maps a row to a file. A replaced run or watch
 * whose thread is still on is kept in a retired list, because that thread uses the record.
 */
#include "list_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <vector>

#include "closing.h"
#include "default_jobs.h"
#include "list_arrival.h"
#include "list_chooser.h"
#include "list_rows.h"
#include "list_run.h"
#include "list_run_progress.h"
#include "list_verdict.h"
#include "list_watch.h"
#include "list_window_ids.h"
#include "path_text.h"
#include "progress_text.h"
#include "result_line.h"
#include "state_log.h"
#include "text_windows.h"
#include "which_window.h"
#include "dialog_record.h"
#include "window_icons.h"
#include "window_messages.h"

namespace {

// The bar's range and the value given to PBM_SETPOS share this scale: 1000 is a full bar, and 425
// stands at 42.5 percent of the bytes.
constexpr int BarRange = 1000; // thousandths of the list's bytes
constexpr UINT_PTR RefreshTimer = 1;
constexpr UINT_PTR ArrivalTimer = 2; // while a file that has turned up is verified

// The values are also the list view's column indexes. AddColumns inserts its headings in this
// order and ShowSortArrow runs from the first name to the last, so a new column has to be placed
// in step with both.
enum Column { NameColumn, SizeColumn, StatusColumn };

// Touched by the dialog's thread alone. shown, watchedOf and run->files are indexed by file, order
// by row: order[row] gives the file to look up in the others. While absent files are hidden order
// can be shorter than shown, so a row number must never stand in for a file number.
struct Window {
    HWND dialog = nullptr;
    ZelkoCheckMD5Function checkMD5 = nullptr;
    std::wstring initialList;

    // Null before the first list and after a run that could not be started, so code reached from a
    // message has to allow for that.
    ListRun *run = nullptr; // the run the rows show
    bool running = false;   // run is on, and not cancelled
    // False from the start of a run until WM_LIST_LOADED is handled. Until then run->files is left
    // alone here, since the run's thread may still be filling it.
    bool loaded = false;    // run's files are in the rows
    std::vector<ListRun *> retired; // runs no longer shown whose thread has not ended

    ListWatch *watch = nullptr;            // the shown run's absent files watched
    std::vector<ListWatch *> retiredWatches; // stopped, whose thread has not ended
    // SIZE_MAX is the mark because 0 is a real place, that of the first watched file.
    std::vector<size_t> watchedOf;         // per file, its place in watch->files; SIZE_MAX for none
    std::vector<ArrivalStage> arrivalShown; // per watched file, the stage last logged

    std::vector<RowState> shown;   // per file, what its row shows
    std::vector<size_t> order;     // the file of each row
    RowSort sort;                  // what the rows are sorted by
    ListCounts counts;
    ULONGLONG endTick = 0; // when the run ended: the time of its progress line from then on
    // OpenList sets this back to -1, so that a new list's first share counts as a change even when
    // it is 0.
    int32_t barPerMille = -1;
    bool verdictShown = false;
    ListVerdict verdict;
    std::wstring cellText; // what the list view was last handed
    SIZE smallest = {};    // the window's size at start, its least
    WindowIcons icons;
};

HWND Item(Window *window, int id)
{
    return GetDlgItem(window->dialog, id);
}

HWND Files(Window *window)
{
    return Item(window, IDC_LIST_FILES);
}

// Dialog units to pixels, through the dialog's font at its DPI.
int Across(Window *window, int units)
{
    RECT rect = {0, 0, units, 0};
    MapDialogRect(window->dialog, &rect);
    return rect.right;
}

int Down(Window *window, int units)
{
    RECT rect = {0, 0, 0, units};
    MapDialogRect(window->dialog, &rect);
    return rect.bottom;
}

// A value that another thread publishes.
LONG Published(const volatile LONG *value)
{
    // Swapping 0 for 0 leaves the value as it is and returns it, which makes this an atomic read
    // with a full memory barrier. The cast is there because the call takes a pointer it could
    // write through, though nothing changes.
    return InterlockedCompareExchange(const_cast<volatile LONG *>(value), 0, 0);
}

// A file not in the folder when the list was read is the watch's once the
// run has counted it; one the run did not come to (cancelled) is not.
const WatchedFile *WatchedRow(Window *window, size_t file)
{
    const RowState shown = window->shown[file];
    // The watch is tested first: RetireWatch clears it but leaves watchedOf as it was, and those
    // places would then belong to a watch no longer shown. A row that has not ended is still the
    // run's to fill, so the watch's news for it is held back until it has.
    if (window->watch == nullptr || window->watchedOf[file] == SIZE_MAX || !IsEnded(shown) ||
        shown.state == FileState::Stopped)
        return nullptr;
    return &window->watch->files[window->watchedOf[file]];
}

// Where a row sorts and its tone: a file on its way is among those being
// verified.
RowState ShownAs(Window *window, size_t file)
{
    const WatchedFile *watched = WatchedRow(window, file);
    if (watched != nullptr && IsArriving(static_cast<ArrivalStage>(Published(&watched->stage))))
        return {RowStage::Verifying, FileState::Unreadable};
    return window->shown[file];
}

// The watch's words come first while a file is on its way, and the run's result follows when
// ArrivingWords has none. The shares are read afresh at each call, so repainting a row is enough
// to move its percentage; nothing has to be stored for it.
std::wstring StatusText(Window *window, size_t file)
{
    const FileRecord &state = window->run->files[file];
    if (const WatchedFile *watched = WatchedRow(window, file)) {
        const std::wstring arriving =
            ArrivingWords(static_cast<ArrivalStage>(Published(&watched->stage)), Published(&watched->perMille));
        if (!arriving.empty())
            return arriving;
    }
    return RowWords(window->shown[file], Published(&state.perMille), state.reason);
}

void SetTitle(Window *window, const std::wstring &state)
{
    // Built from the back to the front: a state "S" and a list "files.md5" give "S · files.md5 — "
    // and then the program's name. With no run the list's part is left out, and with an empty
    // state the first part.
    std::wstring title = ProgramName;
    if (window->run != nullptr)
        title = FileName(window->run->listPath) + L" \u2014 " + title;
    if (!state.empty())
        title = state + L" \u00b7 " + title;
    SetWindowTextW(window->dialog, title.c_str());
}

// The top controls are placed downwards from the margin and the others upwards from the bottom
// edge; the list view takes what lies between. In vertical dialog units it starts at 7 + 14 + 6 +
// 8 + 2 = 37 and ends 75 above the client area's bottom, so its height is the client height less
// 112, apart from rounding. A change to one height moves all that is stacked beyond it.
void Layout(Window *window)
{
    RECT client;
    GetClientRect(window->dialog, &client);
    const int margin = Across(window, 7), marginDown = Down(window, 7);
    const int buttonWidth = Across(window, 50), buttonHeight = Down(window, 14), gap = Across(window, 4);
    const int line = Down(window, 8), lineGap = Down(window, 2);
    const int right = client.right - margin, bottom = client.bottom - marginDown;

    const int rowHeight = Down(window, 18);
    const int rowTop = bottom - rowHeight;
    const int improperTop = rowTop - Down(window, 4) - line;
    const int countsTop = improperTop - lineGap - line;
    const int progressTextTop = countsTop - lineGap - line;
    const int barHeight = Down(window, 10);
    const int barTop = progressTextTop - Down(window, 3) - barHeight;
    const int filesTop = marginDown + buttonHeight + Down(window, 6);
    const int listTop = filesTop + line + Down(window, 2);
    const int width = right - margin;

    struct Place {
        int id, left, top, width, height;
    };
    const Place places[] = {
        {IDC_LIST_LABEL, margin, marginDown + Down(window, 3), Across(window, 30), line},
        {IDC_LIST_PATH, margin + Across(window, 33), marginDown,
         right - buttonWidth - gap - margin - Across(window, 33), buttonHeight},
        {IDC_LIST_BROWSE, right - buttonWidth, marginDown, buttonWidth, buttonHeight},
        {IDC_LIST_FILES_LABEL, margin, filesTop, Across(window, 100), line},
        {IDC_LIST_SHOW_ABSENT, right - Across(window, 120), filesTop - Down(window, 1), Across(window, 120), Down(window, 10)},
        {IDC_LIST_FILES, margin, listTop, width, barTop - Down(window, 5) - listTop},
        {IDC_LIST_PROGRESS, margin, barTop, width, barHeight},
        {IDC_LIST_PROGRESS_TEXT, margin, progressTextTop, width, line},
        {IDC_LIST_COUNTS, margin, countsTop, width, line},
        {IDC_LIST_IMPROPER, margin, improperTop, width, line},
        {IDC_LIST_VERDICT, margin, rowTop, width - 2 * (buttonWidth + gap) - gap, rowHeight},
        {IDOK, right - 2 * buttonWidth - gap, rowTop + (rowHeight - buttonHeight) / 2, buttonWidth, buttonHeight},
        {IDCANCEL, right - buttonWidth, rowTop + (rowHeight - buttonHeight) / 2, buttonWidth, buttonHeight},
    };
    // Each control is painted again where it lands, not copied from where
    // it was: copied, the old pixels left buttons gone and words cut short
    // ("Brows") after a resize under wine.
    HDWP defer = BeginDeferWindowPos(static_cast<int>(sizeof places / sizeof places[0]));
    // DeferWindowPos may return another handle, which has to replace the old one, or null on
    // failure, after which the batch must not be used again. The height is held at 0 or more
    // because a very low window would make the list view's negative.
    for (const Place &place : places) {
        if (defer != nullptr)
            defer = DeferWindowPos(defer, Item(window, place.id), nullptr, place.left, place.top, place.width,
                                   place.height > 0 ? place.height : 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    if (defer != nullptr)
        EndDeferWindowPos(defer);

    // The name takes what the size and the status leave.
    const HWND files = Files(window);
    // Room for a vertical scroll bar is kept free even when none shows, so that the columns need
    // not change when rows are added. The name column never goes below 60 units; in a narrow
    // window the columns may then be wider than the view.
    RECT inside;
    GetClientRect(files, &inside);
    const int sizeWidth = Across(window, 45), statusWidth = Across(window, 165);
    const int nameWidth = inside.right - GetSystemMetrics(SM_CXVSCROLL) - sizeWidth - statusWidth;
    SendMessageW(files, LVM_SETCOLUMNWIDTH, NameColumn, nameWidth > Across(window, 60) ? nameWidth : Across(window, 60));
    SendMessageW(files, LVM_SETCOLUMNWIDTH, SizeColumn, sizeWidth);
    SendMessageW(files, LVM_SETCOLUMNWIDTH, StatusColumn, statusWidth);
}

// The header's arrow on the column the rows are sorted by.
void ShowSortArrow(Window *window)
{
    const HWND header = reinterpret_cast<HWND>(SendMessageW(Files(window), LVM_GETHEADER, 0, 0));
    const int sorted = window->sort.key == RowKey::Name ? NameColumn : window->sort.key == RowKey::Size ? SizeColumn
                                                                                                       : StatusColumn;
    // Each header item is read, changed and written back, so that its other format bits, such as
    // the alignment, survive. Both arrow bits are cleared on every column first, which takes the
    // arrow off the column that had it before.
    for (int column = NameColumn; column <= StatusColumn; column++) {
        HDITEMW item = {};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == sorted)
            item.fmt |= window->sort.descending ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    }
}

void AddColumns(Window *window)
{
    const HWND files = Files(window);
    SendMessageW(files, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    struct Heading {
        const wchar_t *text;
        int format;
    };
    const Heading headings[] = {{L"Name", LVCFMT_LEFT}, {L"Size", LVCFMT_RIGHT}, {L"Status", LVCFMT_LEFT}};
    for (int i = 0; i < 3; i++) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM | LVCF_WIDTH;
        column.fmt = headings[i].format;
        column.pszText = const_cast<wchar_t *>(headings[i].text);
        column.iSubItem = i;
        // A passing width. Layout sets the real ones and needs the columns to exist, so OnInit
        // calls AddColumns before it.
        column.cx = Across(window, 60);
        SendMessageW(files, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    ShowSortArrow(window);
}

// Idle: Browse, a drop and Verify again take input, and the second button
// closes. Running: only Cancel does, and Esc reaches it as well.
void SetRunning(Window *window, bool running)
{
    window->running = running;
    // A button about to be disabled must not keep the focus, or the keys
    // (Esc among them) would reach nothing.
    const HWND focus = GetFocus();
    if (running && (focus == Item(window, IDC_LIST_BROWSE) || focus == Item(window, IDOK)))
        SendMessageW(window->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Files(window)), TRUE);
    EnableWindow(Item(window, IDC_LIST_BROWSE), !running);
    DragAcceptFiles(window->dialog, !running);
    // Verify again takes its path from the run, so without a run there is nothing for it to open.
    EnableWindow(Item(window, IDOK), !running && window->run != nullptr);
    SetWindowTextW(Item(window, IDCANCEL), running ? L"Cancel" : L"Close");
    if (running)
        SetTimer(window->dialog, RefreshTimer, static_cast<UINT>(ProgressInterval), nullptr);
    else
        KillTimer(window->dialog, RefreshTimer);
    LogState(running ? "state running" : "state idle");
}

// The verdict is copied, so callers may pass the address of a local. Null takes the shown verdict
// away, as OpenList does at the start of a list.
void ShowVerdict(Window *window, const ListVerdict *verdict)
{
    window->verdictShown = verdict != nullptr;
    if (verdict != nullptr) {
        window->verdict = *verdict;
        LogState("verdict " + Utf8FromWide(verdict->text));
    }
    InvalidateRect(Item(window, IDC_LIST_VERDICT), nullptr, TRUE);
}

void LogRow(Window *window, size_t file)
{
    const FileRecord &state = window->run->files[file];
    std::string line = std::string("row ") + RowLogName(window->shown[file]) + " " + Utf8FromWide(state.listed.name);
    // A tab parts the reason from the name, since a name may itself contain spaces.
    if (IsEndedAs(window->shown[file], FileState::Unreadable))
        line += "\t" + Utf8FromWide(state.reason);
    LogState(line);
}

// Each call with an ended row adds to the counts, so a file may get such a call only once. Refresh
// and Cancel pass over rows that have ended already; ApplyArrivals, which changes an ended row,
// moves the count with RecountEnded instead.
void SetShown(Window *window, size_t file, RowState row)
{
    window->shown[file] = row;
    if (IsEnded(row)) {
        CountEnded(&window->counts, row.state);
        LogRow(window, file);
    }
}

// Sorts the rows by status; the rows that were selected stay selected.
void SortRows(Window *window)
{
    // The list view keeps selection and focus by row number, so both are turned into file numbers
    // through the old order before it is replaced. If file 7 is selected at row 2 and sorts to row
    // 5, row 5 is selected afterwards; without this, whichever file came to row 2 would be.
    const HWND files = Files(window);
    std::vector<size_t> selected;
    for (int row = -1; (row = static_cast<int>(SendMessageW(files, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                                                LVNI_SELECTED))) >= 0;)
        selected.push_back(window->order[static_cast<size_t>(row)]);
    const int focusedRow = static_cast<int>(SendMessageW(files, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    const size_t focused = focusedRow >= 0 ? window->order[static_cast<size_t>(focusedRow)] : SIZE_MAX;

    std::vector<RowFacts> facts(window->shown.size());
    for (size_t i = 0; i < facts.size(); i++) {
        const FileRecord &file = window->run->files[i];
        // A folder is given the same size as a file of unknown size, -1, to match the dash that
        // both show in the size column.
        facts[i] = {ShownAs(window, i), file.listed.name, file.isFolder ? -1 : file.size};
    }
    window->order = RowOrder(facts, window->sort);
    // The count changes when absent files are hidden or shown, or when one of them turns up or
    // goes. LVSICF_NOSCROLL keeps the view where the reader left it.
    if (static_cast<size_t>(SendMessageW(files, LVM_GETITEMCOUNT, 0, 0)) != window->order.size())
        SendMessageW(files, LVM_SETITEMCOUNT, window->order.size(), LVSICF_NOSCROLL);
    if (selected.empty() && focused == SIZE_MAX)
        return;
    std::vector<int> rowOf(window->shown.size(), -1); // -1: the file has no row
    for (size_t row = 0; row < window->order.size(); row++)
        rowOf[window->order[row]] = static_cast<int>(row);
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Row -1 stands for all rows: old selection and focus are cleared together before the new ones
    // are set. A selected file that is now hidden has no row and simply loses its selection.
    SendMessageW(files, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    for (size_t file : selected) {
        if (rowOf[file] < 0)
            continue;
        state.state = LVIS_SELECTED;
        state.stateMask = LVIS_SELECTED;
        SendMessageW(files, LVM_SETITEMSTATE, static_cast<WPARAM>(rowOf[file]), reinterpret_cast<LPARAM>(&state));
    }
    if (focused != SIZE_MAX && rowOf[focused] >= 0) {
        state.state = LVIS_FOCUSED;
        state.stateMask = LVIS_FOCUSED;
        SendMessageW(files, LVM_SETITEMSTATE, static_cast<WPARAM>(rowOf[focused]), reinterpret_cast<LPARAM>(&state));
    }
}

void ShowProgress(Window *window)
{
    ListRun *run = window->run;
    std::vector<FileShare> shares(run->files.size());
    for (size_t i = 0; i < run->files.size(); i++) {
        const FileRecord &file = run->files[i];
        const RowState shown = window->shown[i];
        // A file stopped by Cancel has an ended row but was not verified to its end, so it is not
        // passed on as ended; only the share it had reached goes into the sum.
        shares[i] = {file.size, IsEnded(shown) && shown.state != FileState::Stopped, Published(&file.perMille)};
    }
    const RunShare share = RunShareOf(shares, run->totalBytes);
    const size_t total = run->files.size();
    const int32_t perMille = share.perMille;
    // After the end the time stands still at endTick. A run started at tick 10000 and ended at
    // 70000 shows 60000 ms, also when an arrival brings the line up to date an hour later.
    const ULONGLONG elapsed = (window->running ? GetTickCount64() : window->endTick) - run->startTick;
    const std::wstring text = ListProgressText(share.endedFiles, total, perMille, run->totalBytes, elapsed);
    SetDlgItemTextW(window->dialog, IDC_LIST_PROGRESS_TEXT, text.c_str());
    SetDlgItemTextW(window->dialog, IDC_LIST_COUNTS, CountsText(window->counts).c_str());
    // The refresh timer calls this again and again, so the bar and the log hear of a share only
    // when it differs from the last one.
    if (perMille != window->barPerMille) {
        window->barPerMille = perMille;
        SendMessageW(Item(window, IDC_LIST_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(perMille), 0);
        LogState("progress " + std::to_string(perMille) + " " + std::to_string(elapsed));
    }
    // The title's share is the text's, in the same words.
    if (window->running)
        SetTitle(window, PercentText(perMille));
}

const char *ArrivalLogName(ArrivalStage stage)
{
    switch (stage) {
    case ArrivalStage::Absent: return "absent";
    case ArrivalStage::Settling: return "settling";
    case ArrivalStage::Held: return "held";
    case ArrivalStage::Verifying: return "verifying";
    case ArrivalStage::Ended: break;
    }
    return "ended";
}

// What the watch has published since the last look: a verdict for a file
// that has turned up, or "Not in this folder" again for one that has gone,
// in its row, the counts and the list's bytes. True when a row changed or
// moves.
bool ApplyArrivals(Window *window)
{
    ListWatch *watch = window->watch;
    if (watch == nullptr)
        return false;
    bool changed = false, verifying = false;
    // The watch's thread writes a file's state, reason and size under this lock. It is held over
    // the whole pass, so that a reason is not copied while it is being replaced and the three
    // values belong together.
    EnterCriticalSection(&watch->lock);
    for (size_t k = 0; k < watch->files.size(); k++) {
        const WatchedFile &watched = watch->files[k];
        const ArrivalStage stage = static_cast<ArrivalStage>(Published(&watched.stage));
        verifying |= stage == ArrivalStage::Verifying;
        if (stage != window->arrivalShown[k]) {
            // On its way or no longer: the row moves.
            changed |= IsArriving(stage) != IsArriving(window->arrivalShown[k]) && WatchedRow(window, watched.file) != nullptr;
            window->arrivalShown[k] = stage;
            LogState(std::string("arrival ") + ArrivalLogName(stage) + " " + Utf8FromWide(watched.listed.name));
        }
        // While a file settles or is verified, its row keeps what it had.
        if (WatchedRow(window, watched.file) == nullptr ||
            (stage != ArrivalStage::Ended && stage != ArrivalStage::Absent))
            continue;
        FileRecord &file = window->run->files[watched.file];
        const bool ended = stage == ArrivalStage::Ended;
        const FileState state = ended ? watched.state : FileState::Missing;
        const int64_t size = ended ? watched.size : -1;
        const std::wstring reason = ended ? watched.reason : std::wstring();
        // The results are compared, not the stage. A file may reach Ended in the watch before the
        // run has counted it; arrivalShown has then already recorded the stage, and a later look
        // still finds the difference here. It also keeps an unchanged result from being counted or
        // logged twice.
        if (window->shown[watched.file].state == state && file.size == size && file.reason == reason)
            continue;
        RecountEnded(&window->counts, window->shown[watched.file].state, state);
        // Unknown sizes count as 0. A missing file (-1) that arrives with 5000 bytes adds 5000 - 0
        // to the total; if it goes away again, 0 - 5000 takes the same amount off.
        window->run->totalBytes += (size > 0 ? size : 0) - (file.size > 0 ? file.size : 0);
        file.size = size;
        file.state = state;
        file.reason = reason;
        window->shown[watched.file] = {RowStage::Ended, state};
        LogRow(window, watched.file);
        changed = true;
    }
    LeaveCriticalSection(&watch->lock);
    // The watch posts a message when a stage changes, not as a check proceeds, so a timer repaints
    // the growing share. Setting a timer that is already on only restarts it, and killing one that
    // is off does no harm.
    if (verifying)
        SetTimer(window->dialog, ArrivalTimer, static_cast<UINT>(ProgressInterval), nullptr);
    else
        KillTimer(window->dialog, ArrivalTimer);
    return changed;
}

// What the workers have published since the last look.
void Refresh(Window *window)
{
    if (!window->loaded)
        return;
    bool reordered = false, anyRunning = false;
    for (size_t i = 0; i < window->shown.size(); i++) {
        // An ended row is final as far as the run goes. Passing over it keeps SetShown from
        // counting it again and keeps a result that the watch has since put there.
        if (IsEnded(window->shown[i]))
            continue;
        const RowState row = RowOf(window->run->files[i]);
        anyRunning |= row.stage == RowStage::Verifying;
        if (row.stage != window->shown[i].stage) {
            SetShown(window, i, row);
            reordered = true;
        }
    }
    // The run's rows have to be brought up to date first, because ApplyArrivals acts only on rows
    // already shown as ended. It is called whatever reordered holds: |= does not skip its right
    // side as || would.
    reordered |= ApplyArrivals(window);
    if (reordered)
        SortRows(window);
    // Rows that are being verified change their percentage without moving, so they are repainted
    // even when the order stays the same.
    if (reordered || anyRunning)
        InvalidateRect(Files(window), nullptr, FALSE);
    ShowProgress(window);
}

// The counts and the progress line as a person reads them at the end.
void LogTotals(Window *window)
{
    const ListCounts &counts = window->counts;
    char totals[192];
    snprintf(totals, sizeof totals, "totals files %zu ok %zu mismatch %zu unreadable %zu missing %zu cancelled %zu improper %llu",
             counts.files, counts.ok, counts.doNotMatch, counts.couldNotBeRead, counts.missing, counts.cancelled,
             static_cast<unsigned long long>(window->run->improperLines));
    LogState(totals);
    // The line is read back from the control, so ShowProgress has to have run before this for the
    // log to match the counts.
    wchar_t progress[256];
    GetDlgItemTextW(window->dialog, IDC_LIST_PROGRESS_TEXT, progress, 256);
    LogState("progress-line " + Utf8FromWide(progress));
}

// The caller must have brought rows, order and progress up to date, since the verdict comes from
// the counts and the search below follows the order on the screen. endTick is set while running is
// still true, so a progress line written after this has a fixed time to show.
void Finish(Window *window)
{
    window->endTick = GetTickCount64();
    LogTotals(window);
    const ListVerdict verdict = VerdictOf(window->counts);
    ShowVerdict(window, &verdict);
    // The first failure is in view, wherever the view was.
    for (size_t row = 0; row < window->order.size(); row++) {
        const RowState shown = window->shown[window->order[row]];
        if (IsEndedAs(shown, FileState::DoesNotMatch) || IsEndedAs(shown, FileState::Unreadable)) {
            SendMessageW(Files(window), LVM_ENSUREVISIBLE, row, FALSE);
            LogState("shows-row " + std::to_string(SendMessageW(Files(window), LVM_GETTOPINDEX, 0, 0)));
            break;
        }
    }
    SetRunning(window, false);
    SetTitle(window, L"");
}

// The window is idle at once; the workers stop at their next progress call.
void Cancel(Window *window)
{
    CancelListRun(window->run);
    // There are no rows to mark yet. The run stays in window->run, so that Verify again can open
    // the same path, and its WM_LIST_LOADED is ignored when it comes because running is false by
    // then.
    if (!window->loaded) {
        const ListVerdict verdict = {L"Cancelled while the list was read", FileState::Stopped};
        SetDlgItemTextW(window->dialog, IDC_LIST_PROGRESS_TEXT, L"");
        ShowVerdict(window, &verdict);
        SetRunning(window, false);
        SetTitle(window, L"");
        return;
    }
    // Results published since the last timer tick are taken first, so a file that was verified in
    // time keeps its verdict. The rest become Stopped, which ends every row: whatever the workers
    // publish afterwards is no longer looked at.
    Refresh(window);
    for (size_t i = 0; i < window->shown.size(); i++) {
        if (!IsEnded(window->shown[i]))
            SetShown(window, i, {RowStage::Ended, FileState::Stopped});
    }
    SortRows(window);
    InvalidateRect(Files(window), nullptr, FALSE);
    ShowProgress(window);
    Finish(window);
}

// The watch's message: rows, counts and, once the run has ended, the
// progress line and the verdict follow what has arrived or gone.
void OnArrivals(Window *window, ListWatch *watch)
{
    // The pointer is compared before anything is read through it.
    if (watch != window->watch)
        return; // a watch stopped since it posted
    // Cleared before the look, not after it. A change published while the rows are being updated
    // can then post a new message; cleared afterwards, such a change could stay unseen until the
    // next one.
    InterlockedExchange(&watch->posted, 0);
    if (ApplyArrivals(window)) {
        SortRows(window);
        LogState("rows " + std::to_string(window->order.size()));
        // During a run the refresh timer keeps the progress line up to date, and Finish gives the
        // verdict. After the end nothing else would, so all of it is worked out again from the
        // changed counts.
        if (!window->running) {
            ShowProgress(window);
            LogTotals(window);
            const ListVerdict verdict = VerdictOf(window->counts);
            ShowVerdict(window, &verdict);
        }
    }
    InvalidateRect(Files(window), nullptr, FALSE);
}

// Watches the files that were not in the folder when the list was read.
void StartWatch(Window *window)
{
    const ListRun *run = window->run;
    // Links both ways between the two lists. With five files of which 1 and 4 were absent,
    // watchedOf becomes none, 0, none, none, 1, and the watch's two files hold 1 and 4 in their
    // file fields.
    window->watchedOf.assign(run->files.size(), SIZE_MAX);
    ListWatch *watch = new ListWatch;
    watch->window = window->dialog;
    watch->checkMD5 = window->checkMD5;
    for (size_t i = 0; i < run->files.size(); i++) {
        if (!run->files[i].absentAtLoad)
            continue;
        window->watchedOf[i] = watch->files.size();
        WatchedFile watched;
        watched.file = i;
        watched.listed = run->files[i].listed;
        watch->files.push_back(watched);
    }
    // The vector must be complete before the start, because the watch's thread then works on its
    // elements and a further push_back could move them.
    if (watch->files.empty() || !StartListWatch(watch)) {
        delete watch; // nothing to watch, or no thread: the rows keep "Not in this folder"
        return;
    }
    window->watch = watch;
    // Set to Absent, the stage each WatchedFile starts with, so that the first look reports only
    // what has changed since.
    window->arrivalShown.assign(watch->files.size(), ArrivalStage::Absent);
    LogState("watching " + std::to_string(watch->files.size()));
}

void RetireWatch(Window *window)
{
    ListWatch *watch = window->watch;
    // With this cleared, WatchedRow finds nothing and OnArrivals drops messages still waiting from
    // the old watch. The record itself has to live on until WM_LIST_WATCH_ENDED or the close of
    // the window, as its thread is still using it.
    window->watch = nullptr;
    KillTimer(window->dialog, ArrivalTimer);
    if (watch == nullptr)
        return;
    StopListWatch(watch);
    window->retiredWatches.push_back(watch);
}

void OnWatchEnded(Window *window, ListWatch *watch)
{
    // Only a retired watch is deleted here. One that is still window->watch has rows that read its
    // results, so it stays although its thread has ended.
    const auto retired = std::find(window->retiredWatches.begin(), window->retiredWatches.end(), watch);
    if (retired != window->retiredWatches.end()) {
        window->retiredWatches.erase(retired);
        WaitForSingleObject(watch->thread, INFINITE); // it has posted its last message and is leaving
        delete watch;
    }
}

void Retire(Window *window)
{
    RetireWatch(window);
    ListRun *run = window->run;
    window->run = nullptr;
    window->loaded = false;
    if (run == nullptr)
        return;
    // A null thread means that OnFinished has already waited for it and closed its handle, so no
    // one else uses the run. Otherwise the retired list owns the run until its WM_LIST_FINISHED
    // arrives. Each run in that list therefore has a thread handle, which CloseWindow relies on.
    if (run->thread == nullptr)
        delete run;
    else
        window->retired.push_back(run);
}

// The path is a copy: Verify again passes the shown run's own, and Retire
// may free that run.
void OpenList(Window *window, const std::wstring listPath)
{
    Retire(window);
    ListRun *run = new ListRun;
    run->window = window->dialog;
    run->checkMD5 = window->checkMD5;
    run->listPath = listPath;
    run->jobs = DefaultJobs();
    // The rows are taken away before shown and order are emptied. If the list view asks for a cell
    // in between, OnNotify turns it away, because Retire has set the run to null.
    SendMessageW(Files(window), LVM_SETITEMCOUNT, 0, 0);
    window->shown.clear();
    window->order.clear();
    window->counts = ListCounts();
    window->barPerMille = -1;
    SendMessageW(Item(window, IDC_LIST_PROGRESS), PBM_SETPOS, 0, 0);
    SetDlgItemTextW(window->dialog, IDC_LIST_PATH, listPath.c_str());
    // The end of the path, the list's own name, is what a person looks for.
    SendMessageW(Item(window, IDC_LIST_PATH), EM_SETSEL, listPath.size(), listPath.size());
    SetDlgItemTextW(window->dialog, IDC_LIST_PROGRESS_TEXT, L"Reading the list\u2026");
    SetDlgItemTextW(window->dialog, IDC_LIST_COUNTS, L"");
    SetDlgItemTextW(window->dialog, IDC_LIST_IMPROPER, L"");
    ShowVerdict(window, nullptr);
    if (!StartListRun(run)) {
        // GetLastError is read before the run is deleted, since freeing it could replace the error
        // that the failed start left.
        const ListVerdict verdict = {L"Could not start: " + WideFromUtf8(SystemReason(GetLastError(), L"")), FileState::Unreadable};
        delete run;
        ShowVerdict(window, &verdict);
        return;
    }
    // The new thread may post its first message before this line is reached. That does no harm,
    // because posted messages are handled on this thread, and only after this function has
    // returned to the message loop.
    window->run = run;
    SetTitle(window, PercentText(0));
    SetRunning(window, true);
}

// Where the first row is on the screen, for a test that looks at rows.
void LogFirstRow(Window *window)
{
    RECT row = {LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessageW(Files(window), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)))
        return;
    MapWindowPoints(Files(window), nullptr, reinterpret_cast<POINT *>(&row), 2);
    char line[128];
    snprintf(line, sizeof line, "control row %ld %ld %ld %ld", row.left, row.top, row.right - row.left,
             row.bottom - row.top);
    LogState(line);
}

void OnLoaded(Window *window, ListRun *run)
{
    // A message can come from a run that has been replaced or was cancelled while its list was
    // read. Neither may fill the rows.
    if (run != window->run || !window->running)
        return;
    if (!run->listRead) {
        window->running = false;
        const ListVerdict verdict = {L"The list could not be read: " + WideFromUtf8(SystemReason(run->listError, run->listPath)),
                                     FileState::Unreadable};
        SetDlgItemTextW(window->dialog, IDC_LIST_PROGRESS_TEXT, L"");
        LogState("list-error " + SystemReason(run->listError, run->listPath));
        ShowVerdict(window, &verdict);
        SetRunning(window, false);
        return;
    }
    window->loaded = true;
    const size_t count = run->files.size();
    window->shown.assign(count, RowState());
    // Rows start in the list's own order and keep it until the first change of a stage makes
    // Refresh sort them.
    window->order.resize(count);
    for (size_t i = 0; i < count; i++)
        window->order[i] = i;
    window->counts.files = count;
    SendMessageW(Files(window), LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
    SetDlgItemTextW(window->dialog, IDC_LIST_IMPROPER, ImproperLinesText(run->improperLines).c_str());
    LogState("list " + std::to_string(count) + " " + std::to_string(run->improperLines) + " " + Utf8FromWide(run->listPath));
    LogFirstRow(window);
    // The watch is started before the first Refresh, so that its files are already mapped when
    // that look comes to the absent ones.
    StartWatch(window);
    Refresh(window);
}

void OnFinished(Window *window, ListRun *run)
{
    WaitForSingleObject(run->thread, INFINITE); // it has posted its last message and is leaving
    CloseHandle(run->thread);
    // Tells Retire that this run can be deleted at once.
    run->thread = nullptr;
    LogState("finished");
    const auto retired = std::find(window->retired.begin(), window->retired.end(), run);
    if (retired != window->retired.end()) {
        window->retired.erase(retired);
        delete run;
        return;
    }
    // A cancelled run has had its Finish from Cancel, which also set running to false, so it is
    // not finished a second time. For the others a last Refresh picks up what was published after
    // the final timer tick.
    if (run == window->run && window->running) {
        Refresh(window);
        Finish(window);
    }
}

// Hidden at once; the workers are asked to stop (closing.h).
void CloseWindow(Window *window)
{
    ShowWindow(window->dialog, SW_HIDE);
    LogState("hidden");
    Retire(window);
    // Retire has moved the shown run and its watch into the retired lists, so these hold every
    // thread still on. All are asked to stop before the wait begins, which lets them leave side by
    // side and not one after another.
    std::vector<HANDLE> threads;
    for (ListRun *run : window->retired) {
        CancelListRun(run);
        threads.push_back(run->thread);
    }
    for (ListWatch *watch : window->retiredWatches)
        threads.push_back(watch->thread);
    // The deletes below rest on this wait: the threads use these records until they end.
    AwaitOrAbandon(threads);
    for (ListRun *run : window->retired) {
        CloseHandle(run->thread);
        delete run;
    }
    window->retired.clear();
    for (ListWatch *watch : window->retiredWatches)
        delete watch;
    window->retiredWatches.clear();
    LogState("closed");
    EndDialog(window->dialog, IDCANCEL);
}

// A list known by its name opens here, and its run's thread reads it.
// Anything else the program looks at once this window has closed, off any
// window: a list known by its content, a file for the single-file dialog,
// a folder's one list.
void Choose(Window *window, const std::wstring &path)
{
    const std::wstring unquoted = UnquotedPath(path);
    std::wstring full;
    if (NamedLikeList(unquoted) && FullPath(unquoted, &full)) {
        OpenList(window, full);
        return;
    }
    OpenNext(unquoted);
    CloseWindow(window);
}

void Browse(Window *window)
{
    std::wstring path;
    if (ChooseListFile(window->dialog, std::wstring(), &path))
        Choose(window, path);
}

void OnDropFiles(Window *window, HDROP drop)
{
    // Only the first dropped path is taken. The length does not count the closing null, so a path
    // of 20 characters needs a buffer of 21, and the resize drops the null again.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, 0, &path[0], length + 1);
    DragFinish(drop);
    path.resize(length);
    // A drop may already have been on its way when SetRunning turned drops off. Its handle has
    // been released above in either case.
    if (!window->running && !path.empty())
        Choose(window, path);
}

// "name: result (expected MD5 digest)" for each selected row, one a line.
void CopySelected(Window *window)
{
    const HWND files = Files(window);
    std::wstring text;
    for (int row = -1; (row = static_cast<int>(SendMessageW(files, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                                                LVNI_SELECTED))) >= 0;) {
        const size_t file = window->order[static_cast<size_t>(row)];
        const ListedFile &listed = window->run->files[file].listed;
        const std::wstring line = listed.name + L": " + StatusText(window, file) + L" (expected MD5 " +
                                  std::wstring(listed.digest.begin(), listed.digest.end()) + L")";
        LogState("copied " + Utf8FromWide(line));
        text += line + L"\r\n";
    }
    // With nothing selected the clipboard is not opened, and so keeps what it held.
    if (text.empty() || !OpenClipboard(window->dialog))
        return;
    EmptyClipboard();
    // The closing null is included, as CF_UNICODETEXT needs it: 10 characters take 22 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory != nullptr) {
        memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        // On success the memory belongs to the system and must not be freed here; it is still ours
        // only when the call fails.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

void OnContextMenu(Window *window, int x, int y)
{
    const HWND files = Files(window);
    // Despite its name this is the first selected row, which need not be the focused one. An empty
    // list gives -1 and no menu, so CopySelected is not reached from here without a run.
    const int focused = static_cast<int>(SendMessageW(files, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (focused < 0)
        return;
    if (x == -1 && y == -1) { // Shift+F10 or the menu key: at the row
        RECT row = {LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(files, LVM_GETITEMRECT, static_cast<WPARAM>(focused), reinterpret_cast<LPARAM>(&row));
        POINT at = {row.left + Across(window, 20), row.bottom};
        ClientToScreen(files, &at);
        x = at.x;
        y = at.y;
    }
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, IDM_LIST_COPY, L"&Copy name, result and digest\tCtrl+C");
    // TPM_RETURNCMD makes the call return the chosen command and not send WM_COMMAND; it gives 0
    // when the menu is dismissed.
    const int command =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0, window->dialog, nullptr);
    DestroyMenu(menu);
    if (command == IDM_LIST_COPY)
        CopySelected(window);
}

// A name longer than its column keeps its end, the file's own name:
// "release\…\deep\setup.exe".
std::wstring FittedName(Window *window, const std::wstring &name)
{
    const HWND files = Files(window);
    // The list view's own margins on either side of the text.
    const int room = static_cast<int>(SendMessageW(files, LVM_GETCOLUMNWIDTH, NameColumn, 0)) - Across(window, 8);
    const HDC dc = GetDC(files);
    // A fresh device context has the system's default font, and text measured with that would not
    // match what the list view draws.
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(files, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &extent);
    std::wstring fitted = name;
    if (extent.cx > room && room > 0) {
        fitted.resize(name.size() + 4, L'\0'); // DT_MODIFYSTRING writes up to four characters more
        RECT rect = {0, 0, room, extent.cy};
        DrawTextW(dc, &fitted[0], static_cast<int>(name.size()), &rect,
                  DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
        // The string was made longer for the call, so it is cut at its first null; otherwise the
        // spare characters would count as part of the name.
        fitted.resize(wcslen(fitted.c_str()));
    }
    // The list's font must not be left selected in a device context that is given back.
    SelectObject(dc, oldFont);
    ReleaseDC(files, dc);
    return fitted;
}

// A column's header sorts the rows by it; a second click reverses them.
void SortBy(Window *window, int column)
{
    const RowKey key = column == NameColumn ? RowKey::Name : column == SizeColumn ? RowKey::Size : RowKey::Status;
    window->sort = {key, window->sort.key == key && !window->sort.descending};
    ShowSortArrow(window);
    SortRows(window);
    InvalidateRect(Files(window), nullptr, FALSE);
    std::string line = std::string("sorted ") + (key == RowKey::Name ? "name" : key == RowKey::Size ? "size" : "status") +
                       (window->sort.descending ? " descending" : " ascending");
    if (!window->order.empty())
        line += " first " + Utf8FromWide(window->run->files[window->order[0]].listed.name);
    LogState(line);
}

// The dialog procedure answers a notification through DWLP_MSGRESULT.
INT_PTR Answer(Window *window, LRESULT result)
{
    // The return value of a dialog procedure says only whether the message was handled, so custom
    // draw's answer has to travel in this slot.
    SetWindowLongPtrW(window->dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR OnNotify(Window *window, NMHDR *header)
{
    // Notifications also come while OpenList has no run in place, and the branches below read the
    // run's files.
    if (header->idFrom != IDC_LIST_FILES || window->run == nullptr)
        return FALSE;
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        LVITEMW &item = reinterpret_cast<NMLVDISPINFOW *>(header)->item;
        // The list view's count and order are not changed in one step, so a row beyond the end of
        // order is possible and is turned away.
        if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 || static_cast<size_t>(item.iItem) >= window->order.size())
            return FALSE;
        const size_t file = window->order[static_cast<size_t>(item.iItem)];
        const FileRecord &state = window->run->files[file];
        if (item.iSubItem == NameColumn)
            window->cellText = FittedName(window, state.listed.name);
        else if (item.iSubItem == SizeColumn)
            window->cellText = state.size < 0 || state.isFolder ? L"\u2014" : ByteCountText(static_cast<double>(state.size));
        else
            window->cellText = StatusText(window, file);
        // The list view reads through this pointer after the notification has returned, so the
        // text must outlive this call. It is held in the window's record and lasts until the next
        // cell is asked for.
        item.pszText = const_cast<wchar_t *>(window->cellText.c_str());
        return TRUE;
    }
    case LVN_COLUMNCLICK:
        SortBy(window, reinterpret_cast<NMLISTVIEW *>(header)->iSubItem);
        return TRUE;
    case LVN_KEYDOWN: {
        const NMLVKEYDOWN *key = reinterpret_cast<NMLVKEYDOWN *>(header);
        if (key->wVKey == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) != 0)
            CopySelected(window);
        return TRUE;
    }
    case NM_CUSTOMDRAW: {
        NMLVCUSTOMDRAW *draw = reinterpret_cast<NMLVCUSTOMDRAW *>(header);
        switch (draw->nmcd.dwDrawStage) {
        // The list view reports each row, and then each cell of a row, only when asked to. These
        // two answers ask for that and lead to the case where a colour is set.
        case CDDS_PREPAINT: return Answer(window, CDRF_NOTIFYITEMDRAW);
        case CDDS_ITEMPREPAINT: return Answer(window, CDRF_NOTIFYSUBITEMDRAW);
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
            // Set for every cell, since a colour given to one cell would otherwise carry over to
            // the next.
            draw->clrText = GetSysColor(COLOR_WINDOWTEXT);
            if (draw->iSubItem == StatusColumn && row < window->order.size())
                draw->clrText = ToneColour(RowTone(ShownAs(window, window->order[row])));
            return Answer(window, CDRF_DODEFAULT);
        }
        }
        return Answer(window, CDRF_DODEFAULT);
    }
    }
    return FALSE;
}

void DrawVerdict(Window *window, const DRAWITEMSTRUCT *item)
{
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(window->dialog, WM_GETFONT, 0, 0));
    if (window->verdictShown)
        DrawMarkedLine(item, font, window->verdict.look, window->verdict.text.c_str());
    else
        DrawResultLine(item, font, nullptr);
}

void LogControls(Window *window)
{
    LogControl("window", window->dialog);
    LogControl("list", Item(window, IDC_LIST_PATH));
    LogControl("browse", Item(window, IDC_LIST_BROWSE));
    LogControl("files", Files(window));
    LogControl("progress", Item(window, IDC_LIST_PROGRESS));
    LogControl("counts", Item(window, IDC_LIST_COUNTS));
    LogControl("verdict", Item(window, IDC_LIST_VERDICT));
    LogControl("verify", Item(window, IDOK));
    LogControl("cancel", Item(window, IDCANCEL));
    LogFirstRow(window);
    LogState("ready");
}

void OnInit(Window *window)
{
    SetWindowIcons(window->dialog, &window->icons);
    SendMessageW(Item(window, IDC_LIST_PROGRESS), PBM_SETRANGE32, 0, BarRange);
    CheckDlgButton(window->dialog, IDC_LIST_SHOW_ABSENT, BST_CHECKED);
    AddColumns(window);
    RECT frame;
    GetWindowRect(window->dialog, &frame);
    window->smallest = {frame.right - frame.left, frame.bottom - frame.top};
    Layout(window);
    // The window starts idle, because OpenList sets it running only when the run's thread could be
    // started; after a failed start it stays as set here.
    SetRunning(window, false);
    OpenList(window, window->initialList);
    SendMessageW(window->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Files(window)), TRUE);
    // Posted and not sent, so that it is handled by the message loop once the set-up is over.
    PostMessageW(window->dialog, WM_WINDOW_SHOWN, 0, 0);
}

void OnCommand(Window *window, int id)
{
    switch (id) {
    case IDOK:
        if (!window->running && window->run != nullptr)
            OpenList(window, window->run->listPath);
        break;
    case IDCANCEL: // the button or Esc; the close box sends WM_CLOSE
        // Esc or the button therefore first stops a run and leaves its results on view; a second
        // press closes the window. The close box does not pass through here and closes it even
        // during a run.
        if (window->running)
            Cancel(window);
        else
            CloseWindow(window);
        break;
    case IDC_LIST_BROWSE:
        Browse(window);
        break;
    case IDC_LIST_SHOW_ABSENT:
        window->sort.hideAbsent = IsDlgButtonChecked(window->dialog, IDC_LIST_SHOW_ABSENT) != BST_CHECKED;
        if (window->loaded) {
            SortRows(window);
            InvalidateRect(Files(window), nullptr, FALSE);
        }
        LogState(std::string("absent ") + (window->sort.hideAbsent ? "hidden" : "shown") + " rows " +
                 std::to_string(window->order.size()));
        break;
    }
}

INT_PTR CALLBACK ListWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows sends some messages, WM_GETMINMAXINFO among them, before WM_INITDIALOG, when there
    // is no record to work with yet.
    Window *window = DialogRecord<Window>(dialog, message, lParam, OnInit);
    if (window == nullptr)
        return FALSE;
    switch (message) {
    case WM_WINDOW_SHOWN:
        LogControls(window);
        return TRUE;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        CloseWindow(window);
        return TRUE;
    case WM_TIMER:
        // KillTimer does not take back a WM_TIMER already in the queue, so running is tested as
        // well. Otherwise a late tick could still refresh a run that has ended.
        if (wParam == RefreshTimer && window->running)
            Refresh(window);
        else if (wParam == ArrivalTimer)
            InvalidateRect(Files(window), nullptr, FALSE); // a verified arrival's share
        return TRUE;
    case WM_LIST_LOADED:
        OnLoaded(window, reinterpret_cast<ListRun *>(lParam));
        return TRUE;
    case WM_LIST_FINISHED:
        OnFinished(window, reinterpret_cast<ListRun *>(lParam));
        return TRUE;
    case WM_LIST_ARRIVALS:
        OnArrivals(window, reinterpret_cast<ListWatch *>(lParam));
        return TRUE;
    case WM_LIST_WATCH_ENDED:
        OnWatchEnded(window, reinterpret_cast<ListWatch *>(lParam));
        return TRUE;
    case WM_DROPFILES:
        OnDropFiles(window, reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(window, reinterpret_cast<NMHDR *>(lParam));
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == Files(window)) {
            // The coordinates are signed: on a screen left of the main one the low word may be
            // 65526, which as a short is -10. The same step turns the keyboard's 65535 into the -1
            // that OnContextMenu tests for.
            OnContextMenu(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return TRUE;
        }
        return FALSE;
    case WM_SIZE:
        Layout(window);
        LogControl("window", window->dialog);
        return TRUE;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO *>(lParam)->ptMinTrackSize = {window->smallest.cx, window->smallest.cy};
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == IDC_LIST_VERDICT) {
            DrawVerdict(window, reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

void ShowListWindow(HINSTANCE instance, ZelkoCheckMD5Function checkMD5, const std::wstring &listPath)
{
    // The record lives on this stack frame and the dialog works on it through a pointer, so
    // ShowDialog may return only after the dialog has ended. CloseWindow deals with the threads
    // before it calls EndDialog.
    Window window;
    window.checkMD5 = checkMD5;
    window.initialList = listPath;
    ShowDialog(instance, IDD_LIST, ListWindowProc, &window);
}
