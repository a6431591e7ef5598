// The main window: title strip with the status line, side panel, the three tool strips
// and the five page frames, all at fixed places in twips scaled by the real DPI.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/write_hold.h"
#include "tweaks/page.h"
#include "ui/frame_win32.h"
#include "ui/elevated_restart_win32.h"
#include "ui/find_box_win32.h"
#include "ui/navigation.h"
#include "ui/setting_facts_win32.h"
#include "ui/status_text.h"

namespace mf::ui {

inline constexpr wchar_t kMainClass[] = L"MarrowfenMain";
inline constexpr wchar_t kTitle[] = L"Marrowfen";
// The status line's control id inside the title strip, for tools that read it.
inline constexpr int kStatusLineId = 900;

class MainWindow final : public tweaks::StatusSink {
 public:
  // `read_colours` tells the window's colours now, at its creation and whenever Windows
  // says its colours or settings changed.
  MainWindow(HINSTANCE instance, registry::Gateway& gateway,
             std::function<Colours()> read_colours = &Colours::Read);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and every control, hidden.
  bool Create();
  // The start-up navigation: the Computer strip, Computer Settings loaded, then shown; then
  // `page`, when another is asked for.
  void Start(std::optional<Frame> page = std::nullopt);
  // The run's journal, which "Restore previous value" reads and writes through.
  void UseJournal(registry::Journal& journal) noexcept { journal_ = &journal; }
  // Writes are held through this store while the page shown is read again.
  void UseWriteHold(registry::WriteHold& hold) noexcept { hold_ = &hold; }
  // Shows the window where it was made (centred on the screen's work area), with the focus
  // on the first control of the page.
  void ShowCentred();
  // The window's own keys, looked at before the dialog manager sees them: F6 and Shift+F6
  // between the panes, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp between the
  // pages, Enter in a page's text box, Ctrl+F (the find box) and F3 (the next setting found),
  // and the find box's own keys. Returns true for a key it handled.
  bool PreTranslate(const MSG& msg);
  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }

  void Report(const std::wstring& message) override;
  void Clear() override;
  // A message whose tool tip tells more than the line: `details` in full.
  void Report(const std::wstring& message, const std::wstring& details);
  // Adds a note to the status line's tool tip (`details`), or says `line` on the line when
  // the line is empty.
  void AddNote(const std::wstring& line, const std::wstring& details);
  // Where the clicks' run is backed up: said in the status line's tool tip from now on,
  // under whatever the line says, so that the line keeps its room for outcomes and hints.
  void SetBackupPlace(std::wstring place);
  // Reads the page shown again as when it is first opened (tweaks::ReloadPage): only with
  // writes held.
  void ReloadShownPage();
  // The page on screen.
  [[nodiscard]] std::optional<tweaks::PageId> ShownPage() const noexcept;
  // Opens the find box (once the window has painted: it searches the settings' texts).
  void OpenFind();
  // Shows a setting's page, with the focus on its control (on its item, for an item of the
  // checked list), and marks the control for a moment.
  void ShowSetting(const tweaks::Setting& setting);

  // Called for a command of the window menu or of an accelerator; true for one it ran.
  std::function<bool(UINT id)> on_command;

  // Called for About and Donate; the rest of the side panel navigates.
  std::function<void(std::wstring_view control)> on_side_action;

 private:
  template <class T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Attach(HWND hwnd) noexcept { hwnd_ = hwnd; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void LoadPage(std::wstring_view key);
  void MakeFrame(Frame frame);
  void AddNavItems(FrameView& frame, std::span<const NavItemLayout> items);
  void AfterFirstPaint();
  void OnClick(std::wstring_view control);
  // The visible page frame (or tool strip, for `page` false), if it is made.
  [[nodiscard]] FrameView* VisibleFrame(bool page) const;
  void FocusPage();
  void AfterNavigation();
  void MovePane(int step);
  // A key of the window's own pressed at `target` (the find box, the panes, the pages, Enter
  // in a text box); false when it is none of them.
  bool OnKeyDown(HWND target, WPARAM key, bool ctrl, bool shift);
  void OnColoursChanged();
  void OnTimer(UINT_PTR id);
  // The settings' marks in a frame and the restart button (see setting_facts_win32.h).
  void Mark(FrameView& frame);
  void AddRestartButton();
  void OnSettingMenu(HWND control, const tweaks::ControlSpec& spec, POINT screen);
  void RestartAsAdministrator();
  void Show(const std::wstring& text, const std::wstring& details);
  void ShowToolTip();

  HINSTANCE instance_;
  registry::Gateway& gateway_;
  std::function<Colours()> read_colours_;
  tweaks::Probes probes_;
  tweaks::PageContext context_;
  std::vector<std::unique_ptr<tweaks::Page>> pages_;
  std::unique_ptr<Look> look_;
  HWND hwnd_ = nullptr;
  HWND status_ = nullptr;
  std::wstring status_details_;  // the status line's tool tip, without the backup's place
  std::wstring backup_place_;    // where the clicks' run is backed up, once known
  std::unique_ptr<FrameView> title_;
  std::unique_ptr<FrameView> side_;
  std::array<std::unique_ptr<FrameView>, kFrameCount> frames_;  // null until first shown
  std::array<tweaks::Page*, kFrameCount> pages_by_frame_{};
  bool after_first_paint_ = false;
  HWND last_focus_ = nullptr;  // the focus when the window was last deactivated
  Navigation navigation_;
  registry::Journal* journal_ = nullptr;
  registry::WriteHold* hold_ = nullptr;
  std::unique_ptr<SettingFacts> facts_;  // from Start on, with the policy after the first paint
  StatusText status_text_;
  std::unique_ptr<ElevatedRestart> restart_;
  std::unique_ptr<FindBox> find_;  // from the first Ctrl+F on
};

}  // namespace mf::ui
