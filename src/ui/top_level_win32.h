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

// The top-left corner that puts a window of this outer size in the middle of the work area
// (the screen less the taskbar), or at its start along a side where it does not fit
// (placement.h).
POINT CentredInWorkArea(int width, int height);

// Creates a top-level window, hidden, with this client size (pixels) placed as
// CentredInWorkArea says: it is made where it will be seen rather than moved there. Its extended
// style is WS_EX_CONTROLPARENT; `param` reaches WM_NCCREATE.
HWND CreateCentredTopLevel(HINSTANCE instance, const wchar_t* class_name, const wchar_t* title,
                           DWORD style, int client_width, int client_height, void* param);

}  // namespace mf::ui
