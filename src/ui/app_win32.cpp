// Start-up and shutdown of marrowfen.exe.
#include <windows.h>
#include <commctrl.h>

#include <shellapi.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "browser/system_library_win32.h"
#include "browser/win32_process_starter.h"
#include "manifest/win32_platform.h"
#include "operations/run_recorder.h"
#include "operations/win32_files.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/unique_handles_win32.h"
#include "registry/win32_store.h"
#include "registry/write_hold.h"
#include "ui/about_win32.h"
#include "ui/dll_search_win32.h"
#include "ui/hand_over.h"
#include "ui/hand_over_token_win32.h"
#include "ui/main_window_win32.h"
#include "ui/single_instance_win32.h"
#include "ui/undo_commands_win32.h"

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\Marrowfen.SingleInstance";

// The page a copy started by "Restart as administrator" is to open, when the copy that
// asked for it made the token it was given and still waits: the program takes no other
// command line, and ignores any other. A hand-over argument typed by hand or replayed is
// ignored too, and the start goes on as any other, to the running copy's window.
std::optional<mf::ui::Frame> HandOverPage() {
  int count = 0;
  const mf::win32::UniqueLocal<LPWSTR*> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!argv) return std::nullopt;
  const std::span<LPWSTR> all(argv.get(), static_cast<std::size_t>(count > 0 ? count : 0));
  std::vector<std::wstring> arguments;
  for (const LPWSTR argument : all.subspan(all.empty() ? 0 : 1)) arguments.emplace_back(argument);
  const auto hand_over = mf::ui::ParseHandOver(arguments);
  if (!hand_over || !mf::ui::ClaimHandOver(hand_over->token)) return std::nullopt;
  return hand_over->page;
}

// A second copy activates the running copy's main window and ends without showing one. A
// mutex held by some other process of the session, with no window of ours to activate,
// does not stop the start. A copy that takes over (see HandOverPage) starts whatever runs:
// the copy that started it ends once this one's window is up.
void EnsureSingleInstance(bool taking_over) {
  if (taking_over) {
    mf::ui::HoldSingleInstance(kInstanceMutex);
    return;
  }
  if (mf::ui::ClaimSingleInstance(kInstanceMutex, mf::ui::kMainClass, mf::ui::kTitle) ==
      mf::ui::Instance::OtherActivated) {
    ExitProcess(0);
  }
}

// News of a backup that failed comes in the middle of a change, whose own outcome (its
// refusal) then sets the status line: a thread timer of no delay adds the news to that
// outcome's tool tip once the change has ended.
class DeferredStatus {
 public:
  explicit DeferredStatus(mf::ui::MainWindow& sink) : sink_(sink) { Current() = this; }
  DeferredStatus(const DeferredStatus&) = delete;
  DeferredStatus& operator=(const DeferredStatus&) = delete;
  ~DeferredStatus() { Current() = nullptr; }

  void Say(const std::wstring& line, const std::wstring& details) {
    if (!pending_line_.empty()) pending_line_ += L"; ";
    pending_line_ += line;
    if (!pending_.empty()) pending_ += L"\n";
    pending_ += details;
    SetTimer(nullptr, 0, 0, &Fire);
  }

 private:
  // A thread timer's callback has no context of its own: the one live instance is found here.
  static DeferredStatus*& Current() {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): TIMERPROC has no context
    static DeferredStatus* current = nullptr;
    return current;
  }

  static void CALLBACK Fire(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    DeferredStatus* const self = Current();
    if (self == nullptr || self->pending_.empty()) return;
    self->sink_.AddNote(self->pending_line_, self->pending_);
    self->pending_line_.clear();
    self->pending_.clear();
  }

  mf::ui::MainWindow& sink_;
  std::wstring pending_line_;  // short, for an empty line
  std::wstring pending_;       // in full, for the tool tip
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int /*show*/) {
  // Form_Initialize.
  (void)mf::ui::RestrictDllSearchPath(GetModuleHandleW(L"kernel32.dll"));
  const mf::win32::UniqueModule shell = mf::browser::LoadSystemLibrary(L"shell32.dll");
  (void)mf::manifest::WriteVisualStyleManifestForThisProcess();
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  // Form_Load.
  const std::optional<mf::ui::Frame> hand_over = HandOverPage();
  EnsureSingleInstance(hand_over.has_value());
  // Every write of the window goes through the run's journal, whose listener records what
  // each value held in the run log before the value first changes.
  mf::registry::Win32Store store;
  mf::registry::Journal journal(store);
  mf::operations::Win32Files files;
  // Where the runs are kept is found at the first change, not before the first paint.
  mf::operations::RunRecorder recorder(files, &mf::operations::ThisProcessRunStore,
                                       mf::operations::UtcNow);
  recorder.SetDefaultKind(mf::operations::RunKind::Window);
  journal.SetListener(&recorder);
  // A page reloaded after an undo, a restore or an import reads with writes held.
  mf::registry::WriteHold hold(journal);
  mf::registry::Gateway gateway(hold);
  mf::ui::MainWindow window(instance, gateway);
  window.UseJournal(journal);
  window.UseWriteHold(hold);
  mf::ui::UndoCommands commands(window, journal, hold, gateway, recorder);
  DeferredStatus deferred(window);
  // Where the clicks' run is backed up, and any backup that failed (its change was refused,
  // and its refusal says so): the folder's name, long with the user's, goes to the tool tip.
  recorder.on_news = [&deferred, &window, &recorder](const mf::operations::RunNews& news) {
    if (!news.started) {
      deferred.Say(mf::operations::StoreRefusalWithoutFolder(recorder.store(), news.error),
                   news.message);
    } else if (news.kind == mf::operations::RunKind::Window) {
      window.SetBackupPlace(news.message);
    }
  };
  mf::browser::Win32ProcessStarter starter;
  mf::ui::AboutWindow about;
  window.on_side_action = mf::ui::SideActions(about, gateway, starter, window);
  if (!window.Create()) return 1;
  commands.Install();
  window.Start(hand_over);
  window.ShowCentred();

  // The dialog manager serves both top-level windows: the root of a control is the main
  // window or the About window.
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (commands.TranslateKey(msg)) continue;
    if (window.PreTranslate(msg)) continue;
    if (IsDialogMessageW(GetAncestor(msg.hwnd, GA_ROOT), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  // Form_Unload: the About window ends with the main window, and the clicks' run with it.
  about.Close();
  recorder.Finish(mf::operations::RunEnd::Finished);
  // The program ends as the window's objects go, in the reverse order of their making: the
  // shell library, loaded first, is released last.
  return 0;
}
