/* A window as host: verifies FILE against its MD5 DIGEST with a progress bar
 * and a Cancel button, the call on a worker thread so that the window never
 * freezes.
 *   window_host FILE DIGEST   (FILE a full path in the ANSI code page)
 * The window closes itself when the run ends; the exit status is 0 when the
 * file has that digest, 1 when not (or cancelled), 2 for a refused argument.
 * The progress method only stores the value, and posts a message when none
 * is pending and 40 ms have passed: a message per call would queue ahead of
 * the Cancel click. Cancel sets a flag that the next progress call answers
 * with false. */
#include <stdlib.h>

#include <windows.h>
#include <commctrl.h>

#include <zelko/zelko.h>

#define ProgressMessage (WM_APP + 1)
#define DoneMessage (WM_APP + 2)
#define CancelButton 1
#define ProgressInterval 40

struct Run {
    HWND window;
    HWND bar;
    const char *fileName;
    const char *digest;
    volatile LONG perMille;
    volatile LONG messagePending;
    volatile LONG cancelled;
    DWORD lastPost;
    bool matches;
};

/* Runs on the worker thread, between two reads of the library. */
static bool OnProgress(void *object, int32_t perMille)
{
    struct Run *run = (struct Run *)object;
    DWORD now = GetTickCount();
    InterlockedExchange(&run->perMille, perMille);
    if ((now - run->lastPost >= ProgressInterval || perMille == 1000) &&
        InterlockedCompareExchange(&run->messagePending, 1, 0) == 0) {
        run->lastPost = now;
        PostMessageA(run->window, ProgressMessage, 0, 0);
    }
    return InterlockedCompareExchange(&run->cancelled, 0, 0) == 0;
}
ZELKO_PROGRESS_ADAPTER(OnProgressMethod, OnProgress);

static DWORD WINAPI Verify(LPVOID parameter)
{
    struct Run *run = (struct Run *)parameter;
    run->matches = CheckMD5(run->fileName, run->digest, OnProgressMethod, run);
    PostMessageA(run->window, DoneMessage, 0, 0);
    return 0;
}

static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    struct Run *run = (struct Run *)GetWindowLongPtrA(window, GWLP_USERDATA);
    switch (message) {
    case ProgressMessage:
        InterlockedExchange(&run->messagePending, 0);
        SendMessageA(run->bar, PBM_SETPOS, (WPARAM)run->perMille, 0);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == CancelButton)
            InterlockedExchange(&run->cancelled, 1);
        return 0;
    case WM_CLOSE:
        /* Closing during a run cancels it; the window goes once the worker
         * has ended. */
        InterlockedExchange(&run->cancelled, 1);
        return 0;
    case DoneMessage:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int main(int argc, char **argv)
{
    struct Run run = {0};
    WNDCLASSA windowClass = {0};
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    HANDLE worker;
    MSG message;

    if (argc != 3 || !ZelkoIsDigestText(argv[2]))
        return 2;
    run.fileName = argv[1];
    run.digest = argv[2];
    InitCommonControlsEx(&controls);
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "ZelkoWindowHost";
    RegisterClassA(&windowClass);
    run.window = CreateWindowA(windowClass.lpszClassName, "Verifying", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                               CW_USEDEFAULT, CW_USEDEFAULT, 340, 120, NULL, NULL, windowClass.hInstance, NULL);
    if (!run.window)
        return 2;
    SetWindowLongPtrA(run.window, GWLP_USERDATA, (LONG_PTR)&run);
    run.bar = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20, run.window, NULL,
                            windowClass.hInstance, NULL);
    SendMessageA(run.bar, PBM_SETRANGE32, 0, 1000);
    CreateWindowA("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 230, 40, 80, 24, run.window,
                  (HMENU)CancelButton, windowClass.hInstance, NULL);
    ShowWindow(run.window, SW_SHOWNORMAL);

    worker = CreateThread(NULL, 0, Verify, &run, 0, NULL);
    if (!worker)
        return 2;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    return run.matches ? 0 : 1;
}
