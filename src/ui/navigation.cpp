#include "ui/navigation.h"

#include <cstddef>

namespace mf::ui {
namespace {

using tweaks::kPageCount;
using tweaks::PageId;

// A picture and the label under it: both do what the picture does.
using ItemNames = std::array<std::wstring_view, 2>;

constexpr bool Names(const ItemNames& item, std::wstring_view control) {
  return item[0] == control || item[1] == control;
}

// A tool strip, the side-panel item that shows it and the page that item opens with it.
struct ToolBar {
  std::wstring_view name;
  std::array<Frame, kStripCount - 1> hidden{};  // in this order
  Frame shown{};
  ItemNames item;
  PageId opens{};
};

constexpr std::array<ToolBar, kStripCount> kToolBars{{
    {L"Computer",
     {Frame::IETB, Frame::SAL},
     Frame::Comp,
     {L"imgComp", L"lblComp"},
     PageId::ComputerSettings},
    {L"User",
     {Frame::Comp, Frame::IETB},
     Frame::SAL,
     {L"imgUser", L"lblCurrUser"},
     PageId::UserAccess},
    {L"InternetExplorer",
     {Frame::Comp, Frame::SAL},
     Frame::IETB,
     {L"imgIE", L"lblIE"},
     PageId::IESettings},
}};

// How the window reaches each page, in the order of the page table: the tool strip whose item
// opens it, that item, and the other pages' frames that showing it hides, in this order. The
// two Computer pages are filled while hidden, then shown; the other pages are shown first and
// filled while visible. Every opening reloads its page.
struct PageWay {
  Frame strip{};
  ItemNames item;
  bool load_first = false;
  std::array<Frame, kPageCount - 1> hides{};
};

constexpr std::array<PageWay, kPageCount> kPageWays{{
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
constexpr bool EveryPageHasItsWay() {
  for (std::size_t i = 0; i < kPageCount; ++i) {
    const PageWay& way = kPageWays[i];
    if (way.item[0].empty() || way.item[1].empty() || PageOfFrame(way.strip)) return false;
    const Frame own = FrameOfPage(static_cast<PageId>(i));
    for (std::size_t p = 0; p < kPageCount; ++p) {
      const Frame page = FrameOfPage(static_cast<PageId>(p));
      std::size_t times = 0;
      for (const Frame hidden : way.hides) times += hidden == page ? 1 : 0;
      if (times != (page == own ? 0U : 1U)) return false;
    }
  }
  return true;
}
static_assert(EveryPageHasItsWay(), "one way to each page, hiding every other page");

constexpr const PageWay& WayTo(PageId page) {
  return kPageWays[static_cast<std::size_t>(page)];
}

constexpr std::array<std::wstring_view, kStripCount> kStripNames{L"fraComp", L"fraSAL", L"fraIETB"};

}  // namespace

std::wstring_view FrameName(Frame frame) noexcept {
  if (const auto page = PageOfFrame(frame)) return tweaks::PageRowOf(*page).info.frame;
  return kStripNames[static_cast<std::size_t>(frame)];
}

void Navigation::Set(Frame frame, bool visible) {
  auto& slot = visible_[static_cast<std::size_t>(frame)];
  if (slot == visible) return;
  slot = visible;
  if (on_visibility) on_visibility(frame, visible);
}

void Navigation::EnableToolBar(std::wstring_view group) {
  for (const auto& s : kToolBars) {
    if (s.name != group) continue;
    for (const Frame hidden : s.hidden) Set(hidden, false);
    Set(s.shown, true);
  }
}

void Navigation::EnableObject(std::wstring_view key) {
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    if (page.info.key != key) continue;
    for (const Frame hidden : WayTo(page.id).hides) Set(hidden, false);
    Set(FrameOfPage(page.id), true);
  }
}

void Navigation::Start() {
  EnableToolBar(L"Computer");
  Open(PageId::ComputerSettings);
}

std::optional<Frame> Navigation::ChoiceOf(std::wstring_view control) noexcept {
  for (const auto& bar : kToolBars) {
    if (Names(bar.item, control)) return bar.shown;
  }
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    if (Names(WayTo(page.id).item, control)) return FrameOfPage(page.id);
  }
  return std::nullopt;
}

std::optional<Frame> Navigation::VisiblePage() const noexcept {
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    if (visible(FrameOfPage(page.id))) return FrameOfPage(page.id);
  }
  return std::nullopt;
}

void Navigation::CyclePage(int step) {
  const auto current = VisiblePage();
  const int index = current ? static_cast<int>(*PageOfFrame(*current)) : 0;
  const auto count = static_cast<int>(kPageCount);
  const int next = ((index + step) % count + count) % count;
  OpenPage(FrameOfPage(static_cast<PageId>(next)));
}

void Navigation::OpenPage(Frame page) {
  const auto id = PageOfFrame(page);
  if (!id) return;
  for (const auto& bar : kToolBars) {
    if (bar.shown == WayTo(*id).strip) EnableToolBar(bar.name);
  }
  Open(*id);
}

void Navigation::Open(tweaks::PageId page) {
  const std::wstring_view key = tweaks::PageRowOf(page).info.key;
  if (WayTo(page).load_first && loader_) loader_(key);
  EnableObject(key);
  if (!WayTo(page).load_first && loader_) loader_(key);
}

bool Navigation::Click(std::wstring_view control) {
  for (const auto& bar : kToolBars) {
    if (!Names(bar.item, control)) continue;
    EnableToolBar(bar.name);
    Open(bar.opens);
    return true;
  }
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    if (!Names(WayTo(page.id).item, control)) continue;
    Open(page.id);
    return true;
  }
  return false;
}

}  // namespace mf::ui
