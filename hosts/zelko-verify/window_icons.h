// The program's own icon on a window: the large one for Alt+Tab, the small
// one for the title bar and the taskbar, each in the size that the system
// asks for at the window's DPI.
#ifndef ZELKO_HOSTS_ZELKO_VERIFY_WINDOW_ICONS_H
#define ZELKO_HOSTS_ZELKO_VERIFY_WINDOW_ICONS_H

#include <windows.h>

struct WindowIcons {
    HICON icons[2] = {}; // large, small
};

void SetWindowIcons(HWND window, WindowIcons *icons);

// Once the window is gone.
void DestroyWindowIcons(WindowIcons *icons);

#endif
