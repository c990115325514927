#include "verify_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include "digest_source.h"
#include "library_name.h"
#include "path_text.h"
#include "progress_text.h"
#include "resource_ids.h"
#include "result_line.h"
#include "state_log.h"
#include "text_windows.h"

namespace {

const wchar_t ProgramName[] = L"ZELKO Verify";
constexpr int BarRange = 1000; // the bar counts in thousandths, as CheckMD5 does
// Posted at WM_INITDIALOG, and so handled once the dialog is on the screen.
#define WM_WINDOW_SHOWN (WM_APP + 3)

struct Window {
    HWND dialog = nullptr;
    ZelkoCheckMD5Function checkMD5 = nullptr;
    std::wstring initialFile;

    Run *current = nullptr; // the run the window shows; null when idle
    Run *runs = nullptr;    // every run whose worker has not finished yet

    bool resultShown = false; // the result line shows `result`
    Outcome result = Outcome::Cancelled;
    std::wstring lookedUpFile;     // the file whose lists were last read
    bool expectedFromList = false; // the expected box holds a list's digest
    bool settingExpected = false;  // the box changes by our hand, not the user's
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

std::wstring SystemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : L"Error " + std::to_wstring(error) + L".";
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    return message;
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
void ShowResult(Window *window, const Outcome *result, const std::wstring &detail)
{
    window->resultShown = result != nullptr;
    if (result != nullptr)
        window->result = *result;
    InvalidateRect(Item(window, IDC_RESULT), nullptr, TRUE);
    SetDlgItemTextW(window->dialog, IDC_RESULT_DETAIL, detail.c_str());
}

void ClearResult(Window *window)
{
    ShowResult(window, nullptr, L"");
    SetBar(window, 0);
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, L"");
    SetTitle(window, L"", L"");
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

// Fills the expected box from a check list beside the file, unless the user
// has typed a digest of their own.
void LookUpExpected(Window *window, const std::wstring &file)
{
    window->lookedUpFile = file;
    if (!window->expectedFromList && !ItemText(window, IDC_EXPECTED).empty())
        return;
    std::string digest;
    std::wstring listPath;
    if (!file.empty() && DigestFromListBeside(file, &digest, &listPath)) {
        SetExpected(window, std::wstring(digest.begin(), digest.end()),
                    L"From " + FileName(listPath) + L" in the same folder");
        window->expectedFromList = true;
        LogState("expected " + digest + " " + Utf8FromWide(listPath));
    } else if (window->expectedFromList) {
        SetExpected(window, L"", L"");
        window->expectedFromList = false;
    }
}

void ChooseFile(Window *window, const std::wstring &file)
{
    SetDlgItemTextW(window->dialog, IDC_FILE, file.c_str());
    ClearResult(window);
    LookUpExpected(window, file);
}

void Browse(Window *window)
{
    std::wstring path(32768, L'\0');
    const std::wstring current = ItemText(window, IDC_FILE);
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

void StartVerify(Window *window)
{
    std::wstring file = ItemText(window, IDC_FILE);
    const size_t first = file.find_first_not_of(L" \t\"");
    const size_t last = file.find_last_not_of(L" \t\"");
    file = first == std::wstring::npos ? L"" : file.substr(first, last - first + 1);
    std::wstring path;
    if (file.empty() || !FullPath(file, &path)) {
        Refuse(window, IDC_FILE, L"Choose the file to verify: type its path, Browse, or drop it on this window.");
        return;
    }
    if (path != window->lookedUpFile) {
        SetDlgItemTextW(window->dialog, IDC_FILE, path.c_str());
        LookUpExpected(window, path);
    }
    std::string expected;
    if (!DigestFromText(ItemText(window, IDC_EXPECTED), &expected)) {
        Refuse(window, IDC_EXPECTED, L"Type or paste the expected MD5 digest: 32 hexadecimal digits.");
        return;
    }

    Run *run = new Run;
    run->window = window->dialog;
    run->checkMD5 = window->checkMD5;
    run->path = path;
    run->expected = expected;
    ActiveCodePageName(LibraryName(path), &run->ansiPath, &run->refusal);
    if (!StartRun(run)) {
        Refuse(window, IDOK, L"Could not start the verification: " + SystemMessage(GetLastError()));
        delete run;
        return;
    }
    run->next = window->runs;
    window->runs = run;
    window->current = run;
    ClearResult(window);
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, L"Starting\u2026");
    SetTitle(window, L"0 %", path);
    SetRunning(window, true);
}

void OnProgress(Window *window, Run *run)
{
    const int32_t perMille = TakeProgress(run);
    if (run != window->current)
        return;
    SetBar(window, perMille);
    const ULONGLONG elapsed = GetTickCount64() - run->startTick;
    const std::wstring text = ProgressText(perMille, run->size, elapsed);
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, text.c_str());
    SetTitle(window, std::to_wstring(perMille / 10) + L" %", run->path);
    LogState("progress " + std::to_string(perMille) + " " + std::to_string(elapsed));
}

void ShowOutcome(Window *window, Run *run)
{
    const Outcome outcome = DecideOutcome(run);
    const ULONGLONG elapsed = GetTickCount64() - run->startTick;
    const bool wholeFileRead = outcome == Outcome::Verified || outcome == Outcome::DoesNotMatch;
    SetBar(window, wholeFileRead ? BarRange : 0);

    std::wstring progress;
    if (wholeFileRead) {
        progress = ProgressText(BarRange, run->size, elapsed);
    } else if (outcome == Outcome::Cancelled) {
        const LONG perMille = InterlockedCompareExchange(&run->perMille, 0, 0);
        progress = L"Stopped at " + std::to_wstring(perMille < 0 ? 0 : perMille / 10) + L" % after " +
                   std::to_wstring((elapsed + 500) / 1000) + L" s.";
    }
    SetDlgItemTextW(window->dialog, IDC_PROGRESS_TEXT, progress.c_str());

    std::wstring detail = L"Expected MD5: " + std::wstring(run->expected.begin(), run->expected.end());
    if (outcome == Outcome::Verified)
        detail += L"\nThe file has this digest.";
    else if (outcome == Outcome::DoesNotMatch)
        detail += L"\nThe file's digest is different: it is damaged, incomplete or another file.";
    else if (outcome == Outcome::CouldNotBeRead)
        detail += L"\n" + UnreadableReason(run);
    ShowResult(window, &outcome, detail);

    SetTitle(window, LookOf(outcome).word, run->path);
    LogState(std::string("result ") + LookOf(outcome).logName);
}

// The window returns to idle at once; the worker stops at its next progress
// call and reports WM_RUN_DONE, which only frees the run.
void CancelCurrent(Window *window)
{
    Run *run = window->current;
    RequestCancel(run);
    window->current = nullptr;
    ShowOutcome(window, run);
    SetRunning(window, false);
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
        ShowOutcome(window, run);
        SetRunning(window, false);
    }
    FinishRun(window, run);
}

// Closing during a run cancels it and waits for its worker, so that no
// thread is left inside CheckMD5 when the process ends.
void CloseWindow(Window *window)
{
    for (Run *run = window->runs; run != nullptr; run = run->next)
        RequestCancel(run);
    while (window->runs != nullptr)
        FinishRun(window, window->runs);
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
    SendMessageW(Item(window, IDC_PROGRESS), PBM_SETRANGE32, 0, BarRange);
    if (!window->initialFile.empty()) {
        std::wstring path;
        ChooseFile(window, FullPath(window->initialFile, &path) ? path : window->initialFile);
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
        if (code == EN_KILLFOCUS && window->current == nullptr) {
            const std::wstring file = ItemText(window, IDC_FILE);
            std::wstring path;
            if (!file.empty() && FullPath(file, &path) && path != window->lookedUpFile)
                LookUpExpected(window, path);
        }
        break;
    case IDC_EXPECTED:
        if (code == EN_CHANGE && !window->settingExpected) {
            window->expectedFromList = false;
            SetDlgItemTextW(window->dialog, IDC_EXPECTED_SOURCE, L"");
        }
        break;
    }
}

INT_PTR CALLBACK VerifyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        Window *window = reinterpret_cast<Window *>(lParam);
        window->dialog = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        OnInit(window);
        return FALSE; // the focus is set
    }
    Window *window = reinterpret_cast<Window *>(GetWindowLongPtrW(dialog, DWLP_USER));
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

void ShowVerifyDialog(HINSTANCE instance, ZelkoCheckMD5Function checkMD5, const std::wstring &file)
{
    Window window;
    window.checkMD5 = checkMD5;
    window.initialFile = file;
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_VERIFY), nullptr, VerifyDialogProc,
                    reinterpret_cast<LPARAM>(&window));
}
