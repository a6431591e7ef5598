// Start-up and shutdown of marrowfen.exe.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "browser/system_library_win32.h"
#include "browser/win32_process_starter.h"
#include "manifest/win32_platform.h"
#include "registry/gateway.h"
#include "registry/win32_store.h"
#include "ui/about_win32.h"
#include "ui/dll_search_win32.h"
#include "ui/main_window_win32.h"
#include "ui/single_instance_win32.h"

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\Marrowfen.SingleInstance";

// A second copy activates the running copy's main window and ends without showing one. A
// mutex held by some other process of the session, with no window of ours to activate,
// does not stop the start.
void EnsureSingleInstance() {
  if (mf::ui::ClaimSingleInstance(kInstanceMutex, mf::ui::kMainClass, mf::ui::kTitle) ==
      mf::ui::Instance::OtherActivated) {
    ExitProcess(0);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  // Form_Initialize.
  (void)mf::ui::RestrictDllSearchPath(GetModuleHandleW(L"kernel32.dll"));
  const HMODULE shell = mf::browser::LoadSystemLibrary(L"shell32.dll");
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
    if (IsDialogMessageW(GetAncestor(msg.hwnd, GA_ROOT), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  // Form_Unload: the About window ends with the main window.
  about.Close();
  if (shell != nullptr) FreeLibrary(shell);
  ExitProcess(0);
}
