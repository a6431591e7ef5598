// A library that does nothing, planted beside the test exe under a name no system library
// has: whether LoadLibraryW finds it by that name shows where the search looks.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) {
  return TRUE;
}
