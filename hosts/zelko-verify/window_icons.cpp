/*
 * Loads the icon in both sizes and hands the handles to the window; the struct remains their owner
 * and has to keep them as long as the window uses them.
 */
#include "window_icons.h"

#include <commctrl.h>

#include "resource_ids.h"

void SetWindowIcons(HWND window, WindowIcons *icons)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const int sizes[2] = {LIM_LARGE, LIM_SMALL};
    const WPARAM kinds[2] = {ICON_BIG, ICON_SMALL};
    for (int i = 0; i < 2; i++) {
        if (SUCCEEDED(LoadIconMetric(instance, MAKEINTRESOURCEW(IDI_ZELKO_VERIFY), sizes[i], &icons->icons[i])))
            SendMessageW(window, WM_SETICON, kinds[i], reinterpret_cast<LPARAM>(icons->icons[i]));
    }
}

void DestroyWindowIcons(WindowIcons *icons)
{
    for (HICON &icon : icons->icons) {
        if (icon != nullptr)
            DestroyIcon(icon);
        // With the handle null, a repeated call does nothing.
        icon = nullptr;
    }
}
