// The marks of settings that the running Windows does not read, beside the caption of the
// setting's check box or label, in the room the fixed layout leaves: a grey "(no effect)"
// where it fits, else the small information picture (the tool tip says what it means), else
// the caption itself in grey. The items of the tool-bar button list are drawn in grey.
#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "registry/unique_handles_win32.h"
#include "ui/setting_facts_win32.h"

namespace mf::ui {
namespace {

RECT PlaceInFrame(HWND control, HWND frame) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

// Measures texts in one font.
class Measure {
 public:
  Measure(HWND window, HFONT font) : dc_(window), font_(dc_.get(), font) {}

  SIZE operator()(std::wstring_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_.get(), text.data(), static_cast<int>(text.size()), &size);
    return size;
  }

 private:
  win32::WindowDc dc_;
  win32::Selected font_;
};

// Where a caption's last line ends, drawn from `left` in lines at most `width` wide, broken
// between words as a multi-line button breaks them: its right end and the number of lines.
struct LastLine {
  int right = 0;
  int lines = 1;
};
LastLine EndOfCaption(const Measure& measure, const std::wstring& caption, int left, int width) {
  LastLine end{left, 1};
  std::wstring line;
  std::size_t at = 0;
  while (at < caption.size()) {
    const std::size_t space = std::min(caption.find(L' ', at), caption.size());
    const std::wstring word = caption.substr(at, space - at);
    std::wstring longer = line;
    if (!longer.empty()) longer += L' ';
    longer += word;
    if (!line.empty() && measure(longer).cx > width) {
      ++end.lines;
      line = word;
    } else {
      line = longer;
    }
    at = space + 1;
  }
  end.right = left + measure(line).cx;
  return end;
}

bool Overlaps(const RECT& a, const RECT& b) {
  RECT both{};
  return IntersectRect(&both, &a, &b) != FALSE;
}

// A place of `size` after the caption of `anchor`, inside the frame and clear of every other
// window of the frame; it may move past a small picture (an administrator's shield), never
// past a control. Nothing when the layout has no room there.
std::optional<RECT> PlaceAfterCaption(HWND frame, HWND anchor, const tweaks::ControlSpec& spec,
                                      SIZE size) {
  const RECT at = PlaceInFrame(anchor, frame);
  const Measure measure(anchor, reinterpret_cast<HFONT>(SendMessageW(anchor, WM_GETFONT, 0, 0)));
  const int line = measure(L"M").cy;
  const int gap = std::max(line / 3, 2);
  const bool box = spec.type == tweaks::ControlType::CheckBox;
  // A check box's text follows its check mark, about as high as a line, and a small space.
  const int text_left = box ? at.left + line + line / 4 : at.left;
  const LastLine end = EndOfCaption(measure, TextOf(anchor), text_left, at.right - text_left);
  // A check box centres its lines; a label starts at its top.
  const int lines_top = box ? at.top + (at.bottom - at.top - end.lines * line) / 2 : at.top;
  const int top = lines_top + (end.lines - 1) * line + (line - size.cy) / 2;
  RECT place{end.right + gap, top, end.right + gap + size.cx, top + size.cy};

  RECT client{};
  GetClientRect(frame, &client);
  for (int tries = 0; tries < 4; ++tries) {
    if (place.top < client.top || place.right > client.right || place.bottom > client.bottom) {
      return std::nullopt;
    }
    std::optional<RECT> in_the_way;
    for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (child == anchor || !ShownWithFrame(child)) continue;
      const RECT other = PlaceInFrame(child, frame);
      if (Overlaps(place, other)) {
        in_the_way = other;
        break;
      }
    }
    if (!in_the_way) return place;
    if (in_the_way->right - in_the_way->left > 2 * line) return std::nullopt;
    OffsetRect(&place, in_the_way->right + gap - place.left, 0);
  }
  return std::nullopt;
}

// The control that names the setting on the page: among its visible check boxes and labels,
// the one furthest right (the recycle bin's "%", a browser text's label, a check box).
struct Anchor {
  HWND control = nullptr;
  const tweaks::ControlSpec* spec = nullptr;
  int right = 0;
};

}  // namespace

bool ShownWithFrame(HWND control) noexcept {
  return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::size_t MarkNotRead(FrameView& frame, const SettingFacts& facts) {
  std::map<const tweaks::Setting*, Anchor> anchors;
  const std::wstring text = explain::NotReadMark(facts.texts());
  frame.ForEachPageControl([&](HWND control, const tweaks::ControlSpec& spec) {
    const tweaks::Setting* setting = SettingOfName(spec.name);
    if (setting == nullptr || facts.ReadHere(*setting)) return;
    // Every control of the setting says the mark to assistive technology, whichever carries it.
    frame.AddAccessibleMark(control, text);
    if (spec.type != tweaks::ControlType::CheckBox && spec.type != tweaks::ControlType::Label) {
      return;
    }
    if (!ShownWithFrame(control)) return;
    const int right = PlaceInFrame(control, frame.hwnd()).right;
    Anchor& anchor = anchors[setting];
    if (anchor.control == nullptr || right > anchor.right) anchor = {control, &spec, right};
  });
  frame.item_greyed = [&facts](std::wstring_view item) {
    const tweaks::Setting* setting = SettingOfName(item);
    return setting != nullptr && !facts.ReadHere(*setting);
  };

  std::size_t greyed = 0;
  for (const auto& [setting, anchor] : anchors) {
    SIZE text_size{};
    {
      const Measure measure(frame.hwnd(), frame.MarkFont());
      text_size = measure(text);
      text_size.cx += 2;
    }
    const int icon_size = GetSystemMetrics(SM_CXSMICON);
    if (!text.empty()) {
      if (const auto place =
              PlaceAfterCaption(frame.hwnd(), anchor.control, *anchor.spec, text_size)) {
        frame.AddMark(*place, text);
        continue;
      }
    }
    const auto icon = static_cast<HICON>(
        LoadImageW(nullptr, IDI_INFORMATION, IMAGE_ICON, icon_size, icon_size, LR_SHARED));
    if (icon != nullptr) {
      if (const auto place = PlaceAfterCaption(frame.hwnd(), anchor.control, *anchor.spec,
                                               {icon_size, icon_size})) {
        frame.AddMark(*place, text, icon);
        continue;
      }
    }
    frame.GreyText(anchor.control);
    ++greyed;
  }
  return greyed;
}

}  // namespace mf::ui
