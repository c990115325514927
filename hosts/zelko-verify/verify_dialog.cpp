#include "verify_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "closing.h"
#include "library_name_windows.h"
#include "list_file.h"
#include "list_look_up.h"
#include "pasted_digest.h"
#include "path_text.h"
#include "progress_text.h"
#include "resource_ids.h"
#include "result_line.h"
#include "state_log.h"
#include "text_windows.h"
#include "which_window.h"
#include "dialog_record.h"
#include "window_icons.h"
#include "window_messages.h"

namespace {

constexpr int BarRange = 1000; // the bar counts in thousandths, as CheckMD5 does

constexpr wchar_t OwnDigestText[] = L"Computing the file's own MD5: ";

struct Window {
    HWND dialog = nullptr;
    ZelkoCheckMD5Function checkMD5 = nullptr;
    std::wstring initialFile;
    bool startIfListed = false; // for initialFile (ShowVerifyDialog)

    Run *current = nullptr; // the run the window shows; null when idle
    Run *runs = nullptr;    // every run whose worker has not finished yet

    bool resultShown = false; // the result line shows `result`
    FileState result = FileState::Stopped;
    bool showsRun = false;    // a run, a result or a refusal is on the screen
    std::wstring verdictProgress; // the progress line of the read that gave the verdict

    LookUp *lookUp = nullptr;      // the latest look-up, until it has ended
    std::vector<LookUp *> lookUps; // every look-up whose thread has not ended
    std::wstring lookedUpFile;     // the file whose lists were last read
    bool expectedFromList = false; // the expected box holds a list's digest
    bool settingExpected = false;  // the box changes by our hand, not the user's
    WindowIcons icons;
};

HWND Item(Window *window, int id)
{
    return GetDlgItem(window->dialog, id);
}

std::wstring ItemText(Window *window, int id)
{
    const HWND item = Item(window, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, &text[0], static_cast<int>(text.size()))));
    return text;
}

void SetTitle(Window *window, const std::wstring &state, const std::wstring &path)
{
    const std::wstring title =
        state.empty() ? ProgramName : state + L" \u00b7 " + FileName(path) + L" \u2014 " + ProgramName;
    SetWindowTextW(window->dialog, title.c_str());
}

void SetBar(Window *window, int32_t perMille)
{
    SendMessageW(Item(window, IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(perMille), 0);
}

// The result line and the text under it; with no result, the text alone.
void ShowResult(Window *window, const FileState *result, const std::wstring &detail)
{
    window->resultShown = result != nullptr;
    if (result != nullptr)
        window->result = *result;
    InvalidateRect(Item(window, IDC_RESULT), nullptr, TRUE);
    SetDlgItemTextW(window->dialog, IDC_RESULT_DETAIL, detail.c_str());
    if (!detail.empty()) {
        window->showsRun = true;
        std::wstring line = detail;
        for (wchar_t &c : line) {
            if (c == L'\n')
                c = L' ';
        }
        LogState("detail " + Utf8FromWide(line));
    }
}

// The line under the result, in a read-only box from which it can be
// selected and copied (a double click takes a digest alone); empty hides it.
void ShowActualText(Window *window, const std::wstring &text)
{
    SetDlgItemTextW(window->dialog, IDC_ACTUAL, text.c_str());
    ShowWindow(Item(window, IDC_ACTUAL), text.empty() ? SW_HIDE : SW_SHOW);
}

// The file's own digest after a mismatch; empty hides the line.
void ShowActual(Window *window, const std::string &digest)
{
    ShowActualText(window, digest.empty() ? L"" : L"The file's MD5 is " + std::wstring(digest.begin(), digest.end()));
    if (!digest.empty())
        LogState("actual " + digest);
}

// What the window showed of the last run (or refusal) belongs to the boxes
// as they were: any edit takes it away.
void ClearResult(Window *window)
{
    ShowResult(window, nullptr, L"");
    SetBar(window, 0);
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, L"");
    SetTitle(window, L"", L"");
    ShowActual(window, std::string());
    if (window->showsRun)
        LogState("cleared");
    window->showsRun = false;
}

// The box shows the end of a long path, where the file's name is.
void SetFileText(Window *window, const std::wstring &path)
{
    const HWND box = Item(window, IDC_FILE);
    SetWindowTextW(box, path.c_str());
    SendMessageW(box, EM_SETSEL, path.size(), path.size());
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

// Idle: the boxes and Verify take input, and the second button closes.
// Running: only Cancel does, and Esc reaches it as well.
void SetRunning(Window *window, bool running)
{
    const HWND cancel = Item(window, IDCANCEL);
    if (running)
        SendMessageW(window->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
    SendMessageW(Item(window, IDC_FILE), EM_SETREADONLY, running, 0);
    SendMessageW(Item(window, IDC_EXPECTED), EM_SETREADONLY, running, 0);
    EnableWindow(Item(window, IDC_BROWSE), !running);
    DragAcceptFiles(window->dialog, !running);
    EnableWindow(Item(window, IDOK), !running);
    SetWindowTextW(cancel, running ? L"Cancel" : L"Close");
    if (!running)
        SendMessageW(window->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(window, IDOK)), TRUE);
    LogState(running ? "state running" : "state idle");
}

void SetExpected(Window *window, const std::wstring &text, const std::wstring &source)
{
    window->settingExpected = true;
    SetDlgItemTextW(window->dialog, IDC_EXPECTED, text.c_str());
    window->settingExpected = false;
    SetDlgItemTextW(window->dialog, IDC_EXPECTED_SOURCE, source.c_str());
}

// Reads the check lists beside the file on a thread of its own; Verify, if
// pressed, goes on once it has ended (StartVerify).
void LookUpExpected(Window *window, const std::wstring &file, bool verifyAfter)
{
    LookUp *lookUp = new LookUp;
    lookUp->window = window->dialog;
    lookUp->file = file;
    lookUp->verifyAfter = verifyAfter;
    // Without a thread no list is read: it ends at once, as if none were found.
    if (!StartLookUp(lookUp))
        PostMessageW(window->dialog, WM_LOOK_UP_DONE, 0, reinterpret_cast<LPARAM>(lookUp));
    window->lookUps.push_back(lookUp);
    window->lookUp = lookUp;
    LogState("looking-up " + Utf8FromWide(file));
}

void StartVerify(Window *window);

void Refuse(Window *window, int focus, const std::wstring &why);

// The digest of the lists beside the file into the box: when they agree,
// with the names of the lists; when they disagree, none until the person
// picks one of them from a menu under the box, each list named with its
// digest. False when none was picked.
bool TakeListedDigest(Window *window, const std::vector<ListedDigest> &found)
{
    std::wstring names;
    bool agree = true;
    for (const ListedDigest &listed : found) {
        names += (names.empty() ? L"" : L", ") + FileName(listed.listPath);
        agree = agree && listed.digest == found[0].digest;
    }
    size_t picked = 0;
    if (!agree) {
        SetExpected(window, L"", L"The lists beside the file disagree: pick the digest to verify");
        window->expectedFromList = true;
        std::wstring detail = L"The lists beside the file give different digests:";
        std::string line = "disagree";
        const HMENU menu = CreatePopupMenu();
        for (size_t i = 0; i < found.size(); i++) {
            const std::wstring digest(found[i].digest.begin(), found[i].digest.end());
            detail += L"\n" + FileName(found[i].listPath) + L": " + digest;
            line += " " + Utf8FromWide(FileName(found[i].listPath)) + " " + found[i].digest;
            const std::wstring item = (i < 9 ? L"&" + std::to_wstring(i + 1) + L"  " : L"") + digest + L"  from " +
                                      FileName(found[i].listPath);
            AppendMenuW(menu, MF_STRING, i + 1, item.c_str());
        }
        Refuse(window, IDC_EXPECTED, detail);
        LogState(line);
        RECT box;
        GetWindowRect(Item(window, IDC_EXPECTED), &box);
        picked = static_cast<size_t>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, box.left,
                                                    box.bottom, 0, window->dialog, nullptr));
        DestroyMenu(menu);
        if (picked == 0)
            return false;
        names = FileName(found[picked - 1].listPath) + L" (the lists disagree)";
        picked--;
    }
    const ListedDigest &listed = found[picked];
    SetExpected(window, std::wstring(listed.digest.begin(), listed.digest.end()), L"From " + names + L" in the same folder");
    window->expectedFromList = true;
    LogState("expected " + listed.digest + " " + Utf8FromWide(listed.listPath));
    return true;
}

// Fills the expected box from the list found, unless the user has typed a
// digest of their own. Only the latest look-up counts.
void OnLookUpDone(Window *window, LookUp *lookUp)
{
    if (lookUp->thread != nullptr) {
        WaitForSingleObject(lookUp->thread, INFINITE); // it has posted its message and is leaving
        CloseHandle(lookUp->thread);
    }
    window->lookUps.erase(std::find(window->lookUps.begin(), window->lookUps.end(), lookUp));
    if (lookUp == window->lookUp) {
        window->lookUp = nullptr;
        window->lookedUpFile = lookUp->file;
        const bool typed = !window->expectedFromList && !ItemText(window, IDC_EXPECTED).empty();
        bool verifyAfter = lookUp->verifyAfter || (lookUp->startIfListed && !lookUp->found.empty());
        if (!lookUp->found.empty() && !typed)
            verifyAfter = TakeListedDigest(window, lookUp->found) && verifyAfter;
        else if (lookUp->found.empty() && window->expectedFromList)
            SetExpected(window, L"", L"");
        LogState("looked-up");
        if (verifyAfter)
            StartVerify(window);
    }
    delete lookUp;
}

// The file box's path as CheckMD5 needs it, from what was typed or pasted.
bool FilePath(Window *window, std::wstring *path)
{
    const std::wstring file = UnquotedPath(ItemText(window, IDC_FILE));
    return !file.empty() && FullPath(file, path);
}

void CloseWindow(Window *window);

void ChooseFile(Window *window, const std::wstring &file)
{
    // A check list opens in the list window instead; the program decides
    // there, off any window, what the path is.
    const std::wstring unquoted = UnquotedPath(file);
    if (NamedLikeList(unquoted)) {
        OpenNext(unquoted);
        CloseWindow(window);
        return;
    }
    std::wstring path;
    SetFileText(window, FullPath(unquoted, &path) ? path : unquoted);
    ClearResult(window);
    if (!path.empty())
        LookUpExpected(window, path, false);
}

void Browse(Window *window)
{
    std::wstring path(32768, L'\0');
    const std::wstring current = UnquotedPath(ItemText(window, IDC_FILE));
    if (current.size() < path.size())
        current.copy(&path[0], current.size());
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window->dialog;
    dialog.lpstrFilter = L"All files (*.*)\0*.*\0";
    dialog.lpstrFile = &path[0];
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = L"Choose the file to verify";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameW(&dialog))
        ChooseFile(window, path.c_str());
}

void OnDropFiles(Window *window, HDROP drop)
{
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, 0, &path[0], length + 1);
    DragFinish(drop);
    path.resize(length);
    if (window->current == nullptr && !path.empty())
        ChooseFile(window, path);
}

void Refuse(Window *window, int focus, const std::wstring &why)
{
    ShowResult(window, nullptr, why);
    SendMessageW(window->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(window, focus)), TRUE);
}

// The clipboard's text; false when it holds none.
bool ClipboardText(Window *window, std::wstring *text)
{
    if (!OpenClipboard(window->dialog))
        return false;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t *locked = data != nullptr ? static_cast<const wchar_t *>(GlobalLock(data)) : nullptr;
    if (locked != nullptr) {
        *text = locked;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return locked != nullptr;
}

// The one-line digest box would keep only the first line of a paste, which
// for a Get-FileHash block is blank: a paste of several lines is read whole
// here, and the box takes the digest found in it, or stays as it was beside
// the reason none was taken. A paste of one line is the box's own.
bool PasteWhole(Window *window)
{
    std::wstring text;
    if (window->current != nullptr || !ClipboardText(window, &text) || text.find_first_of(L"\r\n") == std::wstring::npos)
        return false;
    std::wstring path;
    const std::wstring name = FilePath(window, &path) ? FileName(path) : std::wstring();
    std::string digest;
    std::wstring why;
    LogState("pasted " + std::to_string(text.size()) + " characters");
    if (DigestFromPaste(text, name, &digest, &why))
        SetDlgItemTextW(window->dialog, IDC_EXPECTED, std::wstring(digest.begin(), digest.end()).c_str());
    else
        Refuse(window, IDC_EXPECTED, why);
    return true;
}

LRESULT CALLBACK ExpectedBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_PASTE && PasteWhole(reinterpret_cast<Window *>(data)))
        return 0;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(box, ExpectedBoxProc, 0);
    return DefSubclassProc(box, message, wParam, lParam);
}

void StartVerify(Window *window)
{
    std::wstring path;
    if (!FilePath(window, &path)) {
        Refuse(window, IDC_FILE, L"Choose the file to verify: type its path, Browse, or drop it on this window.");
        return;
    }
    if (path != ItemText(window, IDC_FILE))
        SetFileText(window, path);
    // The digest may yet come from a list: go on when its look-up has ended.
    if (window->lookUp != nullptr || path != window->lookedUpFile) {
        if (window->lookUp != nullptr && window->lookUp->file == path)
            window->lookUp->verifyAfter = true;
        else
            LookUpExpected(window, path, true);
        SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, L"Looking for a check list beside the file\u2026");
        window->showsRun = true;
        return;
    }
    // No digest at all: the file's own MD5 is computed, to compare by eye
    // or to copy.
    std::string expected;
    std::wstring why;
    const std::wstring typed = ItemText(window, IDC_EXPECTED);
    if (typed.find_first_not_of(L" \t") != std::wstring::npos &&
        !DigestFromPaste(typed, FileName(path), &expected, &why)) {
        Refuse(window, IDC_EXPECTED, why);
        return;
    }

    Run *run = new Run;
    run->window = window->dialog;
    run->checkMD5 = window->checkMD5;
    run->path = path;
    run->expected = expected;
    ActiveCodePageName(LibraryName(path), &run->ansiPath, &run->refusal);
    if (!StartRun(run)) {
        Refuse(window, IDOK, L"Could not start the verification: " + WideFromUtf8(SystemReason(GetLastError(), std::wstring())));
        delete run;
        return;
    }
    run->next = window->runs;
    window->runs = run;
    window->current = run;
    ClearResult(window);
    window->showsRun = true;
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, L"Starting\u2026");
    SetTitle(window, PercentText(0), path);
    SetRunning(window, true);
}

void OnProgress(Window *window, Run *run)
{
    const int32_t perMille = TakeProgress(run);
    if (run != window->current)
        return;
    SetBar(window, perMille);
    if (ComputingOwnDigest(run)) {
        // The title keeps the verdict, which is final.
        const std::wstring text = OwnDigestText + PercentText(perMille);
        SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, text.c_str());
        LogState("own-digest " + std::to_string(perMille));
        return;
    }
    SetTitle(window, PercentText(perMille), run->path);
    if (Rereading(run)) {
        const std::wstring text = L"Reading the file again to tell a damaged file from a failed read: " +
                                  PercentText(perMille);
        SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, text.c_str());
        LogState("rereading " + std::to_string(perMille));
        return;
    }
    const ULONGLONG elapsed = GetTickCount64() - run->startTick;
    const std::wstring text = ProgressText(perMille, run->size, elapsed);
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, text.c_str());
    LogState("progress " + std::to_string(perMille) + " " + std::to_string(elapsed));
}

void ShowResultOf(Window *window, Run *run)
{
    const FileState state = StateOfRun(run);
    const ULONGLONG elapsed = GetTickCount64() - run->startTick;
    const bool wholeFileRead = state == FileState::Matches || state == FileState::DoesNotMatch;
    SetBar(window, wholeFileRead ? BarRange : 0);

    std::wstring progress;
    if (wholeFileRead) {
        progress = ProgressText(BarRange, run->size, elapsed);
    } else if (state == FileState::Stopped) {
        const LONG perMille = InterlockedCompareExchange(&run->perMille, 0, 0);
        progress = L"Stopped at " + PercentText(perMille) + L" after " +
                   std::to_wstring((elapsed + 500) / 1000) + L" s.";
    }
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, progress.c_str());
    window->verdictProgress = progress;

    if (run->expected.empty() && state == FileState::Matches) {
        ShowResult(window, nullptr, L"No digest to compare with: this is the file's own MD5, computed here.");
        ShowActual(window, run->verdict.digest);
        SetTitle(window, L"MD5 computed", run->path);
        LogState("result computed");
        return;
    }
    std::wstring detail = run->expected.empty()
                              ? std::wstring(L"No digest to compare with.")
                              : L"Expected MD5: " + std::wstring(run->expected.begin(), run->expected.end());
    if (state == FileState::Matches)
        detail += L"\nThe file has this digest.";
    else if (state == FileState::DoesNotMatch)
        detail += L"\nThe file is damaged, incomplete or another file.";
    else if (state != FileState::Stopped)
        detail += L"\n" + UnreadableReason(run);
    ShowResult(window, &state, detail);
    if (state == FileState::DoesNotMatch && run->verdictShown && ComputingOwnDigest(run)) {
        ShowActualText(window, L"The file's own MD5 is being computed\u2026");
        SetBar(window, 0);
        SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, (OwnDigestText + PercentText(0)).c_str());
    } else if (state == FileState::DoesNotMatch) {
        ShowActual(window, run->verdict.digest);
    }

    SetTitle(window, ResultLookOf(state).word, run->path);
    LogState(std::string("result ") + ResultLookOf(state).logName);
}

// The verdict stands; under it, what became of the read for the file's own
// MD5: the digest, or why there is none. `stoppedAt` is the progress when
// Cancel came; -1 when the read ended by itself.
void ShowOwnDigest(Window *window, Run *run, int32_t stoppedAt)
{
    SetBar(window, BarRange);
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, window->verdictProgress.c_str());
    if (stoppedAt >= 0) {
        ShowActualText(window, L"The file's own MD5 was not computed: stopped at " + PercentText(stoppedAt) + L".");
        LogState("own-digest stopped");
    } else if (run->own.state == FileState::Matches) {
        ShowActual(window, run->own.digest);
    } else {
        ShowActualText(window, L"The file's own MD5 could not be computed: " + OwnDigestFailure(run));
        LogState("own-digest unreadable");
    }
}

// The window returns to idle at once; the worker stops at its next progress
// call and reports WM_RUN_DONE, which only frees the run.
void CancelCurrent(Window *window)
{
    Run *run = window->current;
    RequestCancel(run);
    window->current = nullptr;
    if (run->verdictShown)
        ShowOwnDigest(window, run, InterlockedCompareExchange(&run->ownPerMille, 0, 0));
    else
        ShowResultOf(window, run);
    SetRunning(window, false);
}

// The verdict is final while the worker reads the file for its own MD5:
// shown now, the run still the window's, Cancel still its to stop.
void OnRunVerdict(Window *window, Run *run)
{
    if (run != window->current)
        return;
    run->verdictShown = true;
    ShowResultOf(window, run);
}

void Unlink(Window *window, Run *run)
{
    for (Run **link = &window->runs; *link != nullptr; link = &(*link)->next) {
        if (*link == run) {
            *link = run->next;
            return;
        }
    }
}

bool IsLive(Window *window, Run *run)
{
    for (Run *live = window->runs; live != nullptr; live = live->next) {
        if (live == run)
            return true;
    }
    return false;
}

void FinishRun(Window *window, Run *run)
{
    WaitForSingleObject(run->thread, INFINITE); // it has posted its last message and is leaving
    CloseHandle(run->thread);
    LogState("finished " + std::to_string(InterlockedCompareExchange(&run->perMille, 0, 0)));
    Unlink(window, run);
    delete run;
}

void OnRunDone(Window *window, Run *run)
{
    if (run == window->current) {
        window->current = nullptr;
        if (run->verdictShown)
            ShowOwnDigest(window, run, -1);
        else
            ShowResultOf(window, run);
        SetRunning(window, false);
    }
    FinishRun(window, run);
}

// Closing hides the window at once and cancels every run. The workers leave
// CheckMD5 at their next progress call; one that does not within CloseWait
// is inside a read that may never return, and cannot be waited for: the
// program then ends without it, once the log is written.
void CloseWindow(Window *window)
{
    ShowWindow(window->dialog, SW_HIDE);
    LogState("hidden");
    for (Run *run = window->runs; run != nullptr; run = run->next)
        RequestCancel(run);
    std::vector<HANDLE> threads;
    for (Run *run = window->runs; run != nullptr; run = run->next)
        threads.push_back(run->thread);
    for (LookUp *lookUp : window->lookUps) {
        if (lookUp->thread != nullptr)
            threads.push_back(lookUp->thread);
    }
    AwaitOrAbandon(threads);
    while (window->runs != nullptr)
        FinishRun(window, window->runs);
    for (LookUp *lookUp : window->lookUps) {
        if (lookUp->thread != nullptr)
            CloseHandle(lookUp->thread);
        delete lookUp;
    }
    window->lookUps.clear();
    window->lookUp = nullptr;
    window->current = nullptr;
    LogState("closed");
    EndDialog(window->dialog, IDCANCEL);
}

void DrawResult(Window *window, const DRAWITEMSTRUCT *item)
{
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(window->dialog, WM_GETFONT, 0, 0));
    DrawResultLine(item, font, window->resultShown ? &window->result : nullptr);
}

void OnInit(Window *window)
{
    SetWindowIcons(window->dialog, &window->icons);
    SendMessageW(Item(window, IDC_PROGRESS), PBM_SETRANGE32, 0, BarRange);
    // Its text lines up with the static text above it.
    SendMessageW(Item(window, IDC_ACTUAL), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SetWindowSubclass(Item(window, IDC_EXPECTED), ExpectedBoxProc, 0, reinterpret_cast<DWORD_PTR>(window));
    if (!window->initialFile.empty()) {
        ChooseFile(window, window->initialFile);
        if (window->lookUp != nullptr)
            window->lookUp->startIfListed = window->startIfListed;
    }
    SetRunning(window, false);
    const int focus = ItemText(window, IDC_FILE).empty() ? IDC_FILE
                      : ItemText(window, IDC_EXPECTED).empty() ? IDC_EXPECTED
                                                               : IDOK;
    SendMessageW(window->dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(window, focus)), TRUE);
    PostMessageW(window->dialog, WM_WINDOW_SHOWN, 0, 0);
}

void LogControls(Window *window)
{
    LogControl("window", window->dialog);
    LogControl("file", Item(window, IDC_FILE));
    LogControl("browse", Item(window, IDC_BROWSE));
    LogControl("expected", Item(window, IDC_EXPECTED));
    LogControl("progress", Item(window, IDC_PROGRESS));
    LogControl("result", Item(window, IDC_RESULT));
    LogControl("verify", Item(window, IDOK));
    LogControl("cancel", Item(window, IDCANCEL));
    // For a single-line box, the first character it shows.
    const HWND file = Item(window, IDC_FILE);
    LogState("file-shows " + std::to_string(SendMessageW(file, EM_GETFIRSTVISIBLELINE, 0, 0)) + " " +
             std::to_string(GetWindowTextLengthW(file)));
    LogState("ready");
}

void OnCommand(Window *window, int id, int code)
{
    switch (id) {
    case IDOK:
        if (window->current == nullptr)
            StartVerify(window);
        break;
    case IDCANCEL: // the button or Esc; the close box sends WM_CLOSE
        if (window->current != nullptr)
            CancelCurrent(window);
        else
            CloseWindow(window);
        break;
    case IDC_BROWSE:
        Browse(window);
        break;
    case IDC_FILE:
        if (code == EN_CHANGE && window->current == nullptr) {
            ClearResult(window);
            if (window->lookUp != nullptr)
                window->lookUp->verifyAfter = false; // pressed for another file
        } else if (code == EN_KILLFOCUS && window->current == nullptr) {
            std::wstring path;
            if (FilePath(window, &path) && path != window->lookedUpFile &&
                (window->lookUp == nullptr || window->lookUp->file != path)) {
                if (path != ItemText(window, IDC_FILE))
                    SetFileText(window, path);
                LookUpExpected(window, path, false);
            }
        }
        break;
    case IDC_EXPECTED:
        if (code == EN_CHANGE && window->current == nullptr)
            ClearResult(window);
        if (code == EN_CHANGE && !window->settingExpected) {
            window->expectedFromList = false;
            SetDlgItemTextW(window->dialog, IDC_EXPECTED_SOURCE, L"");
        }
        break;
    }
}

INT_PTR CALLBACK VerifyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window *window = DialogRecord<Window>(dialog, message, lParam, OnInit);
    if (window == nullptr)
        return FALSE;
    switch (message) {
    case WM_WINDOW_SHOWN:
        LogControls(window);
        return TRUE;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        CloseWindow(window);
        return TRUE;
    case WM_DROPFILES:
        OnDropFiles(window, reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_RUN_PROGRESS: {
        Run *run = reinterpret_cast<Run *>(lParam);
        if (IsLive(window, run))
            OnProgress(window, run);
        return TRUE;
    }
    case WM_RUN_VERDICT: {
        Run *run = reinterpret_cast<Run *>(lParam);
        if (IsLive(window, run))
            OnRunVerdict(window, run);
        return TRUE;
    }
    case WM_LOOK_UP_DONE:
        OnLookUpDone(window, reinterpret_cast<LookUp *>(lParam));
        return TRUE;
    case WM_RUN_DONE: {
        Run *run = reinterpret_cast<Run *>(lParam);
        if (IsLive(window, run))
            OnRunDone(window, run);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (wParam == IDC_RESULT) {
            DrawResult(window, reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

void ShowVerifyDialog(HINSTANCE instance, ZelkoCheckMD5Function checkMD5, const std::wstring &file,
                      bool startIfListed)
{
    Window window;
    window.checkMD5 = checkMD5;
    window.initialFile = file;
    window.startIfListed = startIfListed;
    ShowDialog(instance, IDD_VERIFY, VerifyDialogProc, &window);
}
