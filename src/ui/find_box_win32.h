// The find box: Ctrl+F anywhere in the main window opens it, a small pop-up window over the
// title strip that leaves the pages' layout as it is. Typing filters every setting of every
// page (explain::SettingSearch) into the list under the text; the arrow keys move in the list
// from the text; Enter or a double click shows the setting chosen (its page, its control
// focused and marked) and closes the box; Escape closes it and gives the focus back where it
// was. F3 in the main window shows the next setting of the last search.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "explain/setting_search.h"
#include "ui/look_win32.h"

namespace mf::ui {

inline constexpr wchar_t kFindBoxTitle[] = L"Find a setting";

class FindBox {
 public:
  static void Register(HINSTANCE instance);

  // Made hidden, owned by `owner`; the search is made from `texts` at once.
  FindBox(HWND owner, const explain::Texts& texts, Look& look);
  ~FindBox();
  FindBox(const FindBox&) = delete;
  FindBox& operator=(const FindBox&) = delete;

  [[nodiscard]] HWND hwnd() const noexcept { return hwnd_; }
  // Shows the box with the focus on its text, selected, and keeps the focus it takes.
  void Open();
  // Hides the box; the focus goes back where it was, unless a setting is to be shown.
  void Close(bool restore_focus = true);
  // The setting after the one shown last, among the last search's, going round; null when
  // the last search found nothing.
  [[nodiscard]] const tweaks::Setting* Next();
  // The box's own keys; true for one it handled.
  bool PreTranslate(const MSG& msg);

  // Shows a setting chosen in the box.
  std::function<void(const tweaks::Setting& setting)> on_show;

 private:
  template <class T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Attach(HWND hwnd) noexcept { hwnd_ = hwnd; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Search();
  void Choose();

  explain::SettingSearch search_;
  Look& look_;
  HWND owner_;
  HWND hwnd_ = nullptr;
  HWND edit_ = nullptr;
  HWND list_ = nullptr;
  HWND count_ = nullptr;
  HWND give_back_ = nullptr;  // the focus before the box opened
  std::vector<const tweaks::Setting*> found_;
  std::size_t shown_ = 0;  // the last setting shown of found_
};

}  // namespace mf::ui
