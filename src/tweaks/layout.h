// How a page's controls are laid out: plain data that the Win32 view turns into windows.
#pragma once

#include <cstdint>
#include <string_view>

namespace mf::tweaks {

enum class ControlType { CheckBox, TextBox, Button, Label, ScrollBar, CheckedList };
enum class Weight { Regular, Bold };

// Left, top, width and height in twips, inside the control's frame.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kDarkGrey = 0x404040;  // red, green and blue 64

// One control: its name, type, caption (or initial text), place, tab index, tool tip
// and look. All page controls use Verdana 8.25 pt.
struct ControlSpec {
  std::wstring_view name;
  ControlType type = ControlType::CheckBox;
  std::wstring_view caption;
  Rect rect;
  int tab = 0;
  std::wstring_view tooltip = {};
  Weight weight = Weight::Bold;
  bool visible = true;
  std::uint32_t text_rgb = kBlack;  // 0xRRGGBB
};

// A check box of the usual kind: bold, 255 twips high unless given.
constexpr ControlSpec Box(std::wstring_view name, std::wstring_view caption, int left, int top,
                          int width, int tab, std::wstring_view tooltip = {}, int height = 255) {
  return {name, ControlType::CheckBox, caption, {left, top, width, height}, tab, tooltip};
}

}  // namespace mf::tweaks
