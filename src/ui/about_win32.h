// The About window and the side panel's About and Donate entries.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "browser/launcher.h"
#include "registry/gateway.h"
#include "tweaks/status.h"

namespace mf::ui {

inline constexpr wchar_t kAboutClass[] = L"MarrowfenAbout";
inline constexpr wchar_t kAboutTitle[] = L"About Marrowfen 0.3";

// What the status line says when the About window cannot be made.
inline constexpr wchar_t kAboutFailed[] = L"The About window could not be opened";

// The maker's donation page, handed to the default browser.
inline constexpr std::wstring_view kDonationAddress = L"https://marrowfen.org/donate.php";

// The one About window of the program. It has no owner and is not modal: Show returns at
// once and the main window stays usable. Closing it ("Ok", Escape or the close box)
// destroys its window and nothing else; the next Show opens it again.
class AboutWindow {
 public:
  AboutWindow();
  ~AboutWindow();
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;

  // Opens the window centred on the screen with "Ok" focused, or, when it is already open,
  // brings it to the front. Returns false only when the window could not be created.
  bool Show();
  // Closes the window if it is open.
  void Close();
  [[nodiscard]] bool IsOpen() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The handler of the side-panel clicks that navigation leaves to the window:
// - imgMarrowfenCup2 and lblAbout show `about`;
// - imgDonate and lblDonate open kDonationAddress in the default browser; a start that
//   failed is told on `status`, a start that worked clears it, as a change that took
//   effect does;
// - any other control does nothing.
// The references must outlive the handler.
[[nodiscard]] std::function<void(std::wstring_view control)> SideActions(
    AboutWindow& about, registry::Gateway& gateway, browser::ProcessStarter& starter,
    tweaks::StatusSink& status);

}  // namespace mf::ui
