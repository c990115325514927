// Each of the program's windows is a dialog whose record its Show function
// owns: the record is kept in the dialog's DWLP_USER from WM_INITDIALOG on.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_DIALOG_RECORD_H
#define ZELKO_HOSTS_ZELKO_VERIFY_DIALOG_RECORD_H

#include <windows.h>

#include "window_icons.h"

// The record of the dialog a message reaches. At WM_INITDIALOG the record
// is stored and onInit runs, and null is given: the procedure answers
// FALSE, as onInit has set the focus. Null too for the messages that come
// before WM_INITDIALOG.
template <class Window>
Window *DialogRecord(HWND dialog, UINT message, LPARAM lParam, void (*onInit)(Window *window))
{
    if (message == WM_INITDIALOG) {
        Window *window = reinterpret_cast<Window *>(lParam);
        window->dialog = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        onInit(window);
        return nullptr;
    }
    return reinterpret_cast<Window *>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Shows the dialog until it is closed, then lets its icons go.
template <class Window>
void ShowDialog(HINSTANCE instance, int dialogId, DLGPROC procedure, Window *window)
{
    DialogBoxParamW(instance, MAKEINTRESOURCEW(dialogId), nullptr, procedure, reinterpret_cast<LPARAM>(window));
    DestroyWindowIcons(&window->icons);
}

#endif
