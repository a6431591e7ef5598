// What assistive technology reads of a window, through Microsoft Active Accessibility from
// another process, as the screen readers of Windows read it.
#pragma once

#include <windows.h>

namespace mf::probe {

// Prints a line for the window and for each of its visible descendants, in creation order:
// "CLASS|ROLE|NAME|STATE|DESCRIPTION", the role and state as decimal numbers, line breaks of
// the texts as blanks, UTF-8. Returns 0, or 1 when the accessibility library is missing.
int PrintAccessible(HWND root);

}  // namespace mf::probe
