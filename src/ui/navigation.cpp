/*
 * Drives the two-level navigation from two constant tables: kToolBars gives each tool strip's
 * group name, its side-panel item and the page it opens, and kPageWays gives each page's strip,
 * item, load order and the frames it hides. Every visibility change goes through Set, which tells
 * on_visibility only when a frame really flips. Click and OpenPage show a strip first, then Open
 * the page. Every frame starts visible, so Start's first calls are what hide the unused ones.
 */
#include "ui/navigation.h"

#include <cstddef>

namespace mf::ui {
namespace {

using tweaks::kPageCount;
using tweaks::PageId;

constexpr bool Names(const ItemNames& item, std::wstring_view control) {
  return item[0] == control || item[1] == control;
}

// A tool strip, the side-panel item that shows it and the page that item opens with it.
struct ToolBar {
  std::wstring_view name;
  // Set is called for these in array order, so the observer hears of the hidden strips in this
  // order.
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

// Indexes by the page's enum value, so kPageWays must stay in the page table's order.
constexpr const PageWay& WayTo(PageId page) {
  return kPageWays[static_cast<std::size_t>(page)];
}

constexpr std::array<std::wstring_view, kStripCount> kStripNames{L"fraComp", L"fraSAL", L"fraIETB"};

}  // namespace

std::wstring_view FrameName(Frame frame) noexcept {
  if (const auto page = PageOfFrame(frame)) return tweaks::PageRowOf(*page).info.frame;
  // Only a strip reaches here, so its enum value (0 to 2) indexes kStripNames directly.
  return kStripNames[static_cast<std::size_t>(frame)];
}

void Navigation::Set(Frame frame, bool visible) {
  auto& slot = visible_[static_cast<std::size_t>(frame)];
  // Setting a frame to the state it already has tells no observer.
  if (slot == visible) return;
  slot = visible;
  if (on_visibility) on_visibility(frame, visible);
}

void Navigation::EnableToolBar(std::wstring_view group) {
  for (const auto& s : kToolBars) {
    if (s.name != group) continue;
    // The other strips are hidden before this one is shown.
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
    // Group items are matched before page items, so a name in both tables resolves to the strip.
    if (Names(bar.item, control)) return bar.shown;
  }
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    if (Names(WayTo(page.id).item, control)) return FrameOfPage(page.id);
  }
  return std::nullopt;
}

std::optional<Frame> Navigation::VisiblePage() const noexcept {
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    // The first visible page in table order wins.
    if (visible(FrameOfPage(page.id))) return FrameOfPage(page.id);
  }
  return std::nullopt;
}

void Navigation::CyclePage(int step) {
  const auto current = VisiblePage();
  // Example: IECP visible (index 4) and step 1 gives (5 % 5 + 5) % 5 = 0, Computer Settings. From
  // index 0, step -1 gives 4. With no page visible, index 0 is the start, so step 1 opens Computer
  // Miscellaneous.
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
  // Pages with load_first are filled while still hidden, and the others only once they are shown.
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
    // A page item leaves the strips as they are, unlike a group item above.
    if (!Names(WayTo(page.id).item, control)) continue;
    Open(page.id);
    return true;
  }
  return false;
}

}  // namespace mf::ui
