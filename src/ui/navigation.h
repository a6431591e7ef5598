// The window's two-level navigation, kept apart from Win32 so that its order of showing
// and loading can be tested natively. The navigation state is nothing but which tool
// strip and which page frame are visible.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "tweaks/page_table.h"

namespace mf::ui {

// The three tool strips, then one frame for each page, in the pages' order.
enum class Frame { Comp, SAL, IETB, CompSettings, CompMisc, UserAccess, IE, IECP };
inline constexpr std::size_t kStripCount = 3;
inline constexpr std::size_t kFrameCount = kStripCount + tweaks::kPageCount;
static_assert(static_cast<std::size_t>(Frame::CompSettings) == kStripCount &&
                  static_cast<std::size_t>(Frame::IECP) + 1 == kFrameCount,
              "a frame for each tool strip, then one for each page");

[[nodiscard]] std::wstring_view FrameName(Frame frame) noexcept;

// The page frame that shows a page's settings, and the page a frame shows (none for a tool
// strip).
[[nodiscard]] constexpr Frame FrameOfPage(tweaks::PageId page) noexcept {
  return static_cast<Frame>(kStripCount + static_cast<std::size_t>(page));
}
[[nodiscard]] constexpr std::optional<tweaks::PageId> PageOfFrame(Frame frame) noexcept {
  const auto index = static_cast<std::size_t>(frame);
  if (index < kStripCount) return std::nullopt;
  return static_cast<tweaks::PageId>(index - kStripCount);
}

// A picture and the label under it: both do what the picture does.
using ItemNames = std::array<std::wstring_view, 2>;

// How the window reaches each page, in the order of the page table: the tool strip whose item
// opens it, that item, and the other pages' frames that showing it hides, in this order. The
// two Computer pages are filled while hidden, then shown; the other pages are shown first and
// filled while visible. Every opening reloads its page.
struct PageWay {
  Frame strip{};
  ItemNames item;
  bool load_first = false;
  std::array<Frame, tweaks::kPageCount - 1> hides{};
};

inline constexpr std::array<PageWay, tweaks::kPageCount> kPageWays{{
    {Frame::Comp,
     {L"imgCompSettings", L"lblCompSettings"},
     true,
     {Frame::UserAccess, Frame::IE, Frame::IECP, Frame::CompMisc}},
    {Frame::Comp,
     {L"imgCompMisc", L"lblCompMisc"},
     true,
     {Frame::UserAccess, Frame::IE, Frame::IECP, Frame::CompSettings}},
    {Frame::SAL,
     {L"imgAccess", L"lblAccess"},
     false,
     {Frame::CompMisc, Frame::CompSettings, Frame::IECP, Frame::IE}},
    {Frame::IETB,
     {L"imgIESetup", L"lblIESetup"},
     false,
     {Frame::CompMisc, Frame::CompSettings, Frame::UserAccess, Frame::IECP}},
    {Frame::IETB,
     {L"imgIECPL", L"lblIECPL"},
     false,
     {Frame::CompMisc, Frame::CompSettings, Frame::UserAccess, Frame::IE}},
}};

// Every page has a way, named, on a tool strip, that hides each other page exactly once: a
// row left out of the table above would show its page beside another.
[[nodiscard]] constexpr bool EveryPageHasItsWay() {
  for (std::size_t i = 0; i < tweaks::kPageCount; ++i) {
    const PageWay& way = kPageWays[i];
    if (way.item[0].empty() || way.item[1].empty() || PageOfFrame(way.strip)) return false;
    const Frame own = FrameOfPage(static_cast<tweaks::PageId>(i));
    for (std::size_t p = 0; p < tweaks::kPageCount; ++p) {
      const Frame page = FrameOfPage(static_cast<tweaks::PageId>(p));
      std::size_t times = 0;
      for (const Frame hidden : way.hides) times += hidden == page ? 1 : 0;
      if (times != (page == own ? 0U : 1U)) return false;
    }
  }
  return true;
}
static_assert(EveryPageHasItsWay(), "one way to each page, hiding every other page");

class Navigation {
 public:
  // Runs the loader of the page with this key ("COMPSET", "COMPMISC", ...).
  using Loader = std::function<void(std::wstring_view page_key)>;
  // Told of every change of a frame's visibility, in the order they happen.
  using Observer = std::function<void(Frame frame, bool visible)>;

  explicit Navigation(Loader loader) : loader_(std::move(loader)) {}

  // Shows one tool strip ("Computer", "User", "InternetExplorer") and hides the others;
  // any other name, other letter case included, changes nothing.
  void EnableToolBar(std::wstring_view group);
  // Shows one page frame by its key and hides the others; an unknown key changes nothing.
  // Runs no loader.
  void EnableObject(std::wstring_view key);
  // The start-up state: the Computer strip, and Computer Settings loaded, then shown.
  void Start();
  // Runs the click handler of a side-panel or tool-strip picture or label. Returns false
  // for a control without one (the title strip's pictures, About and Donate).
  bool Click(std::wstring_view control);

  [[nodiscard]] bool visible(Frame frame) const noexcept {
    return visible_[static_cast<std::size_t>(frame)];
  }

  // The frame whose visibility makes a side-panel or tool-strip control the current choice:
  // a group's tool strip for the group's picture and label, the page for a tool-strip item.
  // None for the controls that do not navigate (About, Donate, the title's pictures).
  [[nodiscard]] static std::optional<Frame> ChoiceOf(std::wstring_view control) noexcept;

  // The visible page frame, if one is.
  [[nodiscard]] std::optional<Frame> VisiblePage() const noexcept;
  // Opens the page `step` places after (or, negative, before) the visible one, in the order
  // Computer Settings, Computer Miscellaneous, User Access, IE Settings, IE Control Panel,
  // going round: the page's tool strip is shown, then the page as its tool-strip item shows
  // it, loader included. As the pages of a property sheet under Ctrl+Tab.
  void CyclePage(int step);
  // Opens a page as its tool-strip item does, after showing its tool strip; a frame that is
  // not a page changes nothing.
  void OpenPage(Frame page);

  Observer on_visibility;

 private:
  void Set(Frame frame, bool visible);
  // Shows the page and runs its loader, in the order its tool-strip item does.
  void Open(tweaks::PageId page);

  Loader loader_;
  std::array<bool, kFrameCount> visible_ = [] {
    std::array<bool, kFrameCount> all{};
    all.fill(true);
    return all;
  }();
};

}  // namespace mf::ui
