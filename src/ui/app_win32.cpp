// Start-up and shutdown of marrowfen.exe.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "browser/win32_process_starter.h"
#include "manifest/win32_platform.h"
#include "registry/gateway.h"
#include "registry/win32_store.h"
#include "ui/about_win32.h"
#include "ui/main_window_win32.h"

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\Marrowfen.SingleInstance";

// Libraries loaded by bare name may otherwise be searched for in the program's folder
// first. Older Windows lacks the call, so it is looked up rather than imported.
void RestrictDllSearchPath() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return;
  const auto set_dirs = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (set_dirs != nullptr) set_dirs(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// shell32.dll from the system folder, by its full path.
HMODULE LoadShellLibrary() {
  wchar_t dir[MAX_PATH];
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(dir, n) + L"\\shell32.dll").c_str());
}

// A second copy activates the running copy's main window (found by class and title, so
// an unrelated window titled "Marrowfen" is not picked) and ends without showing one.
// The mutex lives as long as this process.
void EnsureSingleInstance() {
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, kInstanceMutex);
  if (mutex == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return;
  if (const HWND running = FindWindowW(mf::ui::kMainClass, mf::ui::kTitle)) {
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
  }
  ExitProcess(0);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Form_Initialize.
  RestrictDllSearchPath();
  const HMODULE shell = LoadShellLibrary();
  (void)mf::manifest::WriteVisualStyleManifestForThisProcess();
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  // Form_Load.
  EnsureSingleInstance();
  mf::registry::Win32Store store;
  mf::registry::Gateway gateway(store);
  mf::ui::MainWindow window(instance, gateway);
  mf::browser::Win32ProcessStarter starter;
  mf::ui::AboutWindow about;
  window.on_side_action = mf::ui::SideActions(about, gateway, starter, window);
  if (!window.Create()) return 1;
  window.Start();
  window.ShowCentred();

  // The dialog manager serves both top-level windows: the root of a control is the main
  // window or the About window.
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (window.PreTranslate(msg)) continue;
    if (IsDialogMessageW(GetAncestor(msg.hwnd, GA_ROOT), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  // Form_Unload: the About window ends with the main window.
  about.Close();
  if (shell != nullptr) FreeLibrary(shell);
  ExitProcess(0);
}
