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

// Measures texts in one font, on a memory device context that serves every measure of the
// frame: a window's (GetDC) costs Wine's server several round trips each time.
class Measure {
 public:
  Measure(HDC dc, HFONT font) : dc_(dc), font_(dc, font) {}

  SIZE operator()(std::wstring_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size;
  }

 private:
  HDC dc_;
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

// The frame's shown windows and where they are, listed once for all its marks (walking the
// children asks Wine's server once per window); each mark placed is added, in the order the
// frame keeps its children, so that later marks keep clear of it.
struct Taken {
  HWND hwnd = nullptr;
  RECT place{};
};
struct FrameRoom {
  RECT client{};
  std::vector<Taken> taken;
};
FrameRoom RoomOf(HWND frame) {
  FrameRoom room;
  GetClientRect(frame, &room.client);
  for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (ShownWithFrame(child)) room.taken.push_back({child, PlaceInFrame(child, frame)});
  }
  return room;
}

// A place of `size` after the caption of `anchor`, inside the frame and clear of every other
// window of the frame; it may move past a small picture (an administrator's shield), never
// past a control. Nothing when the layout has no room there.
std::optional<RECT> PlaceAfterCaption(HDC dc, const FrameRoom& room, const Taken& anchor,
                                      const tweaks::ControlSpec& spec, SIZE size) {
  const RECT& at = anchor.place;
  const Measure measure(dc, reinterpret_cast<HFONT>(SendMessageW(anchor.hwnd, WM_GETFONT, 0, 0)));
  const int line = measure(L"M").cy;
  const int gap = std::max(line / 3, 2);
  const bool box = spec.type == tweaks::ControlType::CheckBox;
  // A check box's text follows its check mark, about as high as a line, and a small space.
  const int text_left = box ? at.left + line + line / 4 : at.left;
  const LastLine end = EndOfCaption(measure, TextOf(anchor.hwnd), text_left, at.right - text_left);
  // A check box centres its lines; a label starts at its top.
  const int lines_top = box ? at.top + (at.bottom - at.top - end.lines * line) / 2 : at.top;
  const int top = lines_top + (end.lines - 1) * line + (line - size.cy) / 2;
  RECT place{end.right + gap, top, end.right + gap + size.cx, top + size.cy};

  const RECT& client = room.client;
  for (int tries = 0; tries < 4; ++tries) {
    if (place.top < client.top || place.right > client.right || place.bottom > client.bottom) {
      return std::nullopt;
    }
    const auto in_the_way =
        std::find_if(room.taken.begin(), room.taken.end(), [&](const Taken& other) {
          return other.hwnd != anchor.hwnd && Overlaps(place, other.place);
        });
    if (in_the_way == room.taken.end()) return place;
    if (in_the_way->place.right - in_the_way->place.left > 2 * line) return std::nullopt;
    OffsetRect(&place, in_the_way->place.right + gap - place.left, 0);
  }
  return std::nullopt;
}

// The control that names the setting on the page: among its visible check boxes and labels,
// the one furthest right (the recycle bin's "%", a browser text's label, a check box).
struct Anchor {
  Taken control;
  const tweaks::ControlSpec* spec = nullptr;
};

// Places the marks of one frame, each after its anchor's caption: the text where it fits, else
// the information picture, else the caption is greyed. One device context measures them all.
class MarkPlacer {
 public:
  MarkPlacer(FrameView& frame, const std::wstring& text)
      : frame_(frame), text_(text), room_(RoomOf(frame.hwnd())), dc_(CreateCompatibleDC(nullptr)) {
    const Measure measure(dc_.get(), frame.MarkFont());
    text_size_ = measure(text);
    text_size_.cx += 2;
  }

  // Whether the mark found a place; if not, the anchor's caption is drawn grey.
  bool Place(const Anchor& anchor) {
    if (!text_.empty() && Add(anchor, text_size_, nullptr)) return true;
    const int icon_size = GetSystemMetrics(SM_CXSMICON);
    if (icon_ == nullptr) {
      icon_ = static_cast<HICON>(
          LoadImageW(nullptr, IDI_INFORMATION, IMAGE_ICON, icon_size, icon_size, LR_SHARED));
    }
    if (icon_ != nullptr && Add(anchor, {icon_size, icon_size}, icon_)) return true;
    frame_.GreyText(anchor.control.hwnd);
    return false;
  }

 private:
  bool Add(const Anchor& anchor, SIZE size, HICON icon) {
    const auto place = PlaceAfterCaption(dc_.get(), room_, anchor.control, *anchor.spec, size);
    if (!place) return false;
    room_.taken.push_back({frame_.AddMark(*place, text_, icon), *place});
    return true;
  }

  FrameView& frame_;
  const std::wstring& text_;
  FrameRoom room_;
  win32::UniqueMemoryDc dc_;
  SIZE text_size_{};
  HICON icon_ = nullptr;  // loaded when a text mark first finds no room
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
    const RECT place = PlaceInFrame(control, frame.hwnd());
    Anchor& anchor = anchors[setting];
    if (anchor.control.hwnd == nullptr || place.right > anchor.control.place.right) {
      anchor = {{control, place}, &spec};
    }
  });
  frame.item_greyed = [&facts](std::wstring_view item) {
    const tweaks::Setting* setting = SettingOfName(item);
    return setting != nullptr && !facts.ReadHere(*setting);
  };

  std::size_t greyed = 0;
  if (anchors.empty()) return greyed;
  MarkPlacer placer(frame, text);
  for (const auto& [setting, anchor] : anchors) {
    if (!placer.Place(anchor)) ++greyed;
  }
  return greyed;
}

}  // namespace mf::ui
