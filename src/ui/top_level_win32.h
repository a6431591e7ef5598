// What the program's top-level windows (the main window and About) share: their window
// class, the screen's DPI that their layout is scaled by, and their place on the screen.
#pragma once

#include <windows.h>

namespace mf::ui {

// Registers a top-level window class: the program's icon at the system's large and small
// icon sizes, the arrow cursor and a white background. False when Windows refuses it.
bool RegisterTopLevelClass(HINSTANCE instance, WNDPROC proc, const wchar_t* name);

// The screen's DPI, or 96 where the screen does not tell.
int ScreenDpi();

// Moves the window to the middle of the work area (the screen less the taskbar).
void CentreInWorkArea(HWND window);

}  // namespace mf::ui
