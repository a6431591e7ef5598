// The main window: title strip with the status line, side panel, the three tool strips
// and the five page frames, all at fixed places in twips scaled by the real DPI.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "registry/gateway.h"
#include "tweaks/page.h"
#include "ui/frame_win32.h"
#include "ui/navigation.h"

namespace mf::ui {

inline constexpr wchar_t kMainClass[] = L"MarrowfenMain";
inline constexpr wchar_t kTitle[] = L"Marrowfen";
// The status line's control id inside the title strip, for tools that read it.
inline constexpr int kStatusLineId = 900;

class MainWindow final : public tweaks::StatusSink {
 public:
  MainWindow(HINSTANCE instance, registry::Gateway& gateway);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and every control, hidden.
  bool Create();
  // The start-up navigation: the Computer strip, Computer Settings loaded, then shown.
  void Start();
  // Shows the window centred on the screen's work area.
  void ShowCentred();
  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }

  void Report(const std::wstring& message) override;
  void Clear() override;

  // Called for About and Donate; the rest of the side panel navigates.
  std::function<void(std::wstring_view control)> on_side_action;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void LoadPage(std::wstring_view key);
  void MakeFrame(Frame frame);
  void AfterFirstPaint();
  void OnClick(std::wstring_view control);

  HINSTANCE instance_;
  registry::Gateway& gateway_;
  tweaks::Probes probes_;
  tweaks::PageContext context_;
  std::vector<std::unique_ptr<tweaks::Page>> pages_;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<Pictures> pictures_;
  HWND hwnd_ = nullptr;
  HWND status_ = nullptr;
  std::unique_ptr<FrameView> title_;
  std::unique_ptr<FrameView> side_;
  std::array<std::unique_ptr<FrameView>, kFrameCount> frames_;  // null until first shown
  std::array<tweaks::Page*, kFrameCount> pages_by_frame_{};
  bool after_first_paint_ = false;
  Navigation navigation_;
};

}  // namespace mf::ui
