#include "ui/navigation.h"

namespace mf::ui {
namespace {

struct Switch {
  std::wstring_view name;
  std::array<Frame, 4> hidden;  // in this order
  std::size_t hidden_count;
  Frame shown;
};

constexpr std::array<Switch, 3> kToolBars{{
    {L"Computer", {Frame::IETB, Frame::SAL}, 2, Frame::Comp},
    {L"User", {Frame::Comp, Frame::IETB}, 2, Frame::SAL},
    {L"InternetExplorer", {Frame::Comp, Frame::SAL}, 2, Frame::IETB},
}};

constexpr std::array<Switch, 5> kPages{{
    {L"FraUserAccessSetup",
     {Frame::CompMisc, Frame::CompSettings, Frame::IECP, Frame::IE},
     4,
     Frame::UserAccess},
    {L"IE", {Frame::CompMisc, Frame::CompSettings, Frame::UserAccess, Frame::IECP}, 4, Frame::IE},
    {L"IECP", {Frame::CompMisc, Frame::CompSettings, Frame::UserAccess, Frame::IE}, 4, Frame::IECP},
    {L"COMPSET",
     {Frame::UserAccess, Frame::IE, Frame::IECP, Frame::CompMisc},
     4,
     Frame::CompSettings},
    {L"COMPMISC",
     {Frame::UserAccess, Frame::IE, Frame::IECP, Frame::CompSettings},
     4,
     Frame::CompMisc},
}};

// One step of a click handler.
struct Step {
  enum Kind { None, ToolBar, Show, Load } kind = None;
  std::wstring_view arg;
};

struct Handler {
  std::array<std::wstring_view, 2> controls;  // a picture and the label under it
  std::array<Step, 3> steps;
};

// The two Computer pages are filled while hidden, then shown; the other pages are shown
// first and filled while visible. Every click reloads its page.
constexpr std::array<Handler, 8> kHandlers{{
    {{L"imgComp", L"lblComp"},
     {{{Step::ToolBar, L"Computer"}, {Step::Load, L"COMPSET"}, {Step::Show, L"COMPSET"}}}},
    {{L"imgUser", L"lblCurrUser"},
     {{{Step::ToolBar, L"User"},
       {Step::Show, L"FraUserAccessSetup"},
       {Step::Load, L"FraUserAccessSetup"}}}},
    {{L"imgIE", L"lblIE"},
     {{{Step::ToolBar, L"InternetExplorer"}, {Step::Show, L"IE"}, {Step::Load, L"IE"}}}},
    // The "Settings" label does what the picture above it does, like every other label.
    {{L"imgCompSettings", L"lblCompSettings"},
     {{{Step::Load, L"COMPSET"}, {Step::Show, L"COMPSET"}, {}}}},
    {{L"imgCompMisc", L"lblCompMisc"},
     {{{Step::Load, L"COMPMISC"}, {Step::Show, L"COMPMISC"}, {}}}},
    {{L"imgAccess", L"lblAccess"},
     {{{Step::Show, L"FraUserAccessSetup"}, {Step::Load, L"FraUserAccessSetup"}, {}}}},
    {{L"imgIESetup", L"lblIESetup"}, {{{Step::Show, L"IE"}, {Step::Load, L"IE"}, {}}}},
    {{L"imgIECPL", L"lblIECPL"}, {{{Step::Show, L"IECP"}, {Step::Load, L"IECP"}, {}}}},
}};

// The pages in their order of cycling, with the group that shows each page's tool strip and
// the tool-strip item that opens it.
struct PageEntry {
  Frame page;
  std::wstring_view group;
  std::wstring_view item;
};

constexpr std::array<PageEntry, 5> kPageOrder{{
    {Frame::CompSettings, L"Computer", L"imgCompSettings"},
    {Frame::CompMisc, L"Computer", L"imgCompMisc"},
    {Frame::UserAccess, L"User", L"imgAccess"},
    {Frame::IE, L"InternetExplorer", L"imgIESetup"},
    {Frame::IECP, L"InternetExplorer", L"imgIECPL"},
}};

constexpr std::optional<Frame> FrameOfKey(std::wstring_view key, bool strip) {
  if (strip) {
    for (const auto& s : kToolBars) {
      if (s.name == key) return s.shown;
    }
  } else {
    for (const auto& s : kPages) {
      if (s.name == key) return s.shown;
    }
  }
  return std::nullopt;
}

constexpr std::array<std::wstring_view, kFrameCount> kFrameNames{
    L"fraComp", L"fraSAL", L"fraIETB", L"fraCompSettings", L"FraCompMisc", L"FraUserAccessSetup",
    L"fraIE",   L"fraIECP"};

}  // namespace

std::wstring_view FrameName(Frame frame) noexcept {
  return kFrameNames[static_cast<std::size_t>(frame)];
}

// The pages' frames come in the pages' order.
Frame FrameOfPage(tweaks::PageId page) noexcept {
  return static_cast<Frame>(static_cast<int>(Frame::CompSettings) + static_cast<int>(page));
}

std::optional<tweaks::PageId> PageOfFrame(Frame frame) noexcept {
  const int index = static_cast<int>(frame) - static_cast<int>(Frame::CompSettings);
  if (index < 0) return std::nullopt;
  return static_cast<tweaks::PageId>(index);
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
    for (std::size_t i = 0; i < s.hidden_count; ++i) Set(s.hidden[i], false);
    Set(s.shown, true);
  }
}

void Navigation::EnableObject(std::wstring_view key) {
  for (const auto& s : kPages) {
    if (s.name != key) continue;
    for (std::size_t i = 0; i < s.hidden_count; ++i) Set(s.hidden[i], false);
    Set(s.shown, true);
  }
}

void Navigation::Start() {
  EnableToolBar(L"Computer");
  if (loader_) loader_(L"COMPSET");
  EnableObject(L"COMPSET");
}

std::optional<Frame> Navigation::ChoiceOf(std::wstring_view control) noexcept {
  for (const auto& h : kHandlers) {
    if (h.controls[0] != control && h.controls[1] != control) continue;
    std::optional<Frame> page;
    for (const auto& step : h.steps) {
      if (step.kind == Step::ToolBar) return FrameOfKey(step.arg, true);
      if (step.kind == Step::Show) page = FrameOfKey(step.arg, false);
    }
    return page;
  }
  return std::nullopt;
}

std::optional<Frame> Navigation::VisiblePage() const noexcept {
  for (const auto& entry : kPageOrder) {
    if (visible(entry.page)) return entry.page;
  }
  return std::nullopt;
}

void Navigation::CyclePage(int step) {
  const auto current = VisiblePage();
  std::size_t index = 0;
  while (current && kPageOrder[index].page != *current) ++index;
  const auto count = static_cast<int>(kPageOrder.size());
  const int next = ((static_cast<int>(index) + step) % count + count) % count;
  OpenPage(kPageOrder[static_cast<std::size_t>(next)].page);
}

void Navigation::OpenPage(Frame page) {
  for (const auto& entry : kPageOrder) {
    if (entry.page != page) continue;
    EnableToolBar(entry.group);
    (void)Click(entry.item);
  }
}

bool Navigation::Click(std::wstring_view control) {
  for (const auto& h : kHandlers) {
    if (h.controls[0] != control && h.controls[1] != control) continue;
    for (const auto& step : h.steps) {
      switch (step.kind) {
        case Step::ToolBar:
          EnableToolBar(step.arg);
          break;
        case Step::Show:
          EnableObject(step.arg);
          break;
        case Step::Load:
          if (loader_) loader_(step.arg);
          break;
        case Step::None:
          break;
      }
    }
    return true;
  }
  return false;
}

}  // namespace mf::ui
