/*
 * Drives Navigation without windows: a Recorder logs each page load and each frame shown or hidden
 * into one list, so tests can compare both what ends up visible and the order of the steps. Every
 * test first calls Start, which leaves the Computer strip and the Computer Settings page visible,
 * and most tests clear the list before the action they check. The actions are clicks by control
 * name, cycling by a step of 1 or -1, and the static ChoiceOf lookup. The last test checks
 * FrameOfPage and PageOfFrame against the page table.
 */
#include "ui/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tweaks/page_table.h"

namespace mf::ui {
namespace {

// Records loads and visibility changes as one sequence of events.
struct Recorder {
  // Shared by both callbacks, so loads and visibility changes keep the order in which Navigation
  // makes them.
  std::vector<std::wstring> events;
  // events is declared first, so it exists when nav is built with the load callback, which logs
  // "load" and the page key.
  Navigation nav{[this](std::wstring_view key) { events.push_back(L"load " + std::wstring(key)); }};
  Recorder() {
    // The visibility callback is assigned after nav is built. It logs "show" or "hide" with the
    // frame's name as FrameName gives it.
    nav.on_visibility = [this](Frame f, bool v) {
      events.push_back((v ? L"show " : L"hide ") + std::wstring(FrameName(f)));
    };
  }
  // Walks every frame index below kFrameCount, so the result is in enum order, not in the order
  // the frames were shown.
  std::vector<Frame> Visible() const {
    std::vector<Frame> out;
    for (std::size_t i = 0; i < kFrameCount; ++i) {
      if (nav.visible(static_cast<Frame>(i))) out.push_back(static_cast<Frame>(i));
    }
    return out;
  }
};

TEST(Navigation, StartShowsTheComputerStripAndLoadsSettingsBeforeShowingIt) {
  Recorder r;
  r.nav.Start();
  EXPECT_EQ(r.Visible(), (std::vector<Frame>{Frame::Comp, Frame::CompSettings}));
  // No show events appear for Comp and CompSettings, and the COMPSET load falls between the hides
  // of the other frames.
  EXPECT_EQ(r.events, (std::vector<std::wstring>{L"hide fraIETB", L"hide fraSAL", L"load COMPSET",
                                                 L"hide FraUserAccessSetup", L"hide fraIE",
                                                 L"hide fraIECP", L"hide FraCompMisc"}));
}

struct ClickCase {
  std::wstring control;
  std::vector<Frame> visible;        // afterwards, from the start-up state
  std::vector<std::wstring> events;  // hides, shows and loads, in order
};

TEST(Navigation, EveryHandlerRunsItsStepsInOrderFromTheStartState) {
  // Changing group swaps the strip before the page, and the page is shown before it is loaded.
  const std::vector<std::wstring> to_user = {L"hide fraComp", L"show fraSAL",
                                             L"hide fraCompSettings", L"show FraUserAccessSetup",
                                             L"load FraUserAccessSetup"};
  const std::vector<std::wstring> to_ie = {L"hide fraComp", L"show fraIETB",
                                           L"hide fraCompSettings", L"show fraIE", L"load IE"};
  // Computer pages are loaded before they are shown, the reverse of the User Access and IE pages.
  const std::vector<std::wstring> to_misc = {L"load COMPMISC", L"hide fraCompSettings",
                                             L"show FraCompMisc"};
  // From the start state, every Computer-group control only reloads COMPSET. The icons of other
  // strips' pages, such as imgAccess, swap the page but keep the Computer strip.
  const std::vector<ClickCase> cases = {
      {L"imgComp", {Frame::Comp, Frame::CompSettings}, {L"load COMPSET"}},
      {L"lblComp", {Frame::Comp, Frame::CompSettings}, {L"load COMPSET"}},
      {L"imgCompSettings", {Frame::Comp, Frame::CompSettings}, {L"load COMPSET"}},
      {L"lblCompSettings", {Frame::Comp, Frame::CompSettings}, {L"load COMPSET"}},
      {L"imgCompMisc", {Frame::Comp, Frame::CompMisc}, to_misc},
      {L"lblCompMisc", {Frame::Comp, Frame::CompMisc}, to_misc},
      {L"imgUser", {Frame::SAL, Frame::UserAccess}, to_user},
      {L"lblCurrUser", {Frame::SAL, Frame::UserAccess}, to_user},
      {L"imgIE", {Frame::IETB, Frame::IE}, to_ie},
      {L"lblIE", {Frame::IETB, Frame::IE}, to_ie},
      {L"imgAccess",
       {Frame::Comp, Frame::UserAccess},
       {L"hide fraCompSettings", L"show FraUserAccessSetup", L"load FraUserAccessSetup"}},
      {L"lblIESetup",
       {Frame::Comp, Frame::IE},
       {L"hide fraCompSettings", L"show fraIE", L"load IE"}},
      {L"imgIECPL",
       {Frame::Comp, Frame::IECP},
       {L"hide fraCompSettings", L"show fraIECP", L"load IECP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control.begin(), c.control.end()));
    // Each case gets a fresh Recorder with its Start events cleared, so it sees only the events of
    // its own click.
    Recorder r;
    r.nav.Start();
    r.events.clear();
    ASSERT_TRUE(r.nav.Click(c.control));
    EXPECT_EQ(r.Visible(), c.visible);
    EXPECT_EQ(r.events, c.events);
  }
}

TEST(Navigation, TheIePagesAndTheAccessPageAreShownThenLoadedAndReloadOnEveryClick) {
  Recorder r;
  r.nav.Start();
  ASSERT_TRUE(r.nav.Click(L"imgIE"));
  r.events.clear();
  ASSERT_TRUE(r.nav.Click(L"lblIECPL"));
  EXPECT_EQ(r.events, (std::vector<std::wstring>{L"hide fraIE", L"show fraIECP", L"load IECP"}));
  r.events.clear();
  ASSERT_TRUE(r.nav.Click(L"imgIECPL"));
  EXPECT_EQ(r.events, (std::vector<std::wstring>{L"load IECP"})) << "same page: only a reload";
  r.events.clear();
  ASSERT_TRUE(r.nav.Click(L"imgIESetup"));
  EXPECT_EQ(r.events, (std::vector<std::wstring>{L"hide fraIECP", L"show fraIE", L"load IE"}));
  r.events.clear();
  ASSERT_TRUE(r.nav.Click(L"lblIE"));  // a group button opens the group's first page
  EXPECT_EQ(r.events, (std::vector<std::wstring>{L"load IE"}));
  ASSERT_TRUE(r.nav.Click(L"imgAccess"));  // an icon of a hidden strip still works on its own
  // The IE strip stays visible while the User Access page shows.
  EXPECT_EQ(r.Visible(), (std::vector<Frame>{Frame::IETB, Frame::UserAccess}));

  // The Computer group button opens Computer Settings even from the Misc page.
  r.nav.Click(L"imgCompMisc");
  r.events.clear();
  // From the Misc page the strip swap comes first; then COMPSET is loaded before Misc is hidden
  // and Settings is shown.
  r.nav.Click(L"lblComp");
  EXPECT_EQ(r.events, (std::vector<std::wstring>{L"hide fraIETB", L"show fraComp", L"load COMPSET",
                                                 L"hide FraCompMisc", L"show fraCompSettings"}));
}

TEST(Navigation, UnknownOrWrongCaseNamesChangeNothing) {
  Recorder r;
  r.nav.Start();
  r.events.clear();
  // Names must match exactly. Another case, a trailing space, the empty name or a frame name are
  // all ignored by EnableObject, and controls that navigate nowhere make Click return false. None
  // of these records an event or changes what is visible.
  for (const wchar_t* name : {L"compset", L"Compset", L"COMPSET ", L"", L"fraIE", L"ie"}) {
    r.nav.EnableObject(name);
  }
  for (const wchar_t* name : {L"Current User", L"computer", L"IE", L"user"}) {
    r.nav.EnableToolBar(name);
  }
  for (const wchar_t* name : {L"imgMarrowfenCup", L"imgMFTitle", L"lblAbout", L"imgDonate"}) {
    EXPECT_FALSE(r.nav.Click(name));
  }
  EXPECT_TRUE(r.events.empty());
  EXPECT_EQ(r.Visible(), (std::vector<Frame>{Frame::Comp, Frame::CompSettings}));
}

// Ctrl+Tab and Ctrl+Shift+Tab: each step shows the next page with its own tool strip and
// reads that page once, going round in both directions.
TEST(Navigation, CyclingPagesShowsEachPageWithItsStripAndLoadsIt) {
  struct Stop {
    Frame strip;
    Frame page;
    std::wstring key;
  };
  const std::vector<Stop> order = {{Frame::Comp, Frame::CompSettings, L"COMPSET"},
                                   {Frame::Comp, Frame::CompMisc, L"COMPMISC"},
                                   {Frame::SAL, Frame::UserAccess, L"FraUserAccessSetup"},
                                   {Frame::IETB, Frame::IE, L"IE"},
                                   {Frame::IETB, Frame::IECP, L"IECP"}};
  for (const int step : {1, -1}) {
    Recorder r;
    r.nav.Start();
    std::size_t at = 0;
    // Goes twice round the five stops, so each direction wraps past both ends.
    for (std::size_t n = 0; n < 2 * order.size(); ++n) {
      // Going back from 0 gives (0 + 5 - 1) % 5 = 4, the IECP stop; going forward from 4 gives 5 %
      // 5 = 0.
      at = step > 0 ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
      SCOPED_TRACE("step " + std::to_string(step) + ", move " + std::to_string(n));
      r.events.clear();
      r.nav.CyclePage(step);
      EXPECT_EQ(r.Visible(), (std::vector<Frame>{order[at].strip, order[at].page}));
      EXPECT_EQ(r.nav.VisiblePage(), order[at].page);
      // Exactly one load happens per move, and it is the load of the new page.
      EXPECT_EQ(std::count(r.events.begin(), r.events.end(), L"load " + order[at].key), 1);
      EXPECT_EQ(std::count_if(r.events.begin(), r.events.end(),
                              [](const std::wstring& e) { return e.rfind(L"load ", 0) == 0; }),
                1);
    }
  }
}

// The side panel's and the tool strips' current choice follows from the visible frames.
TEST(Navigation, EachNavigatingControlIsTheChoiceOfTheFrameItShows) {
  // Controls that navigate nowhere, and the bare name IE, have no frame.
  const std::vector<std::pair<std::wstring, std::optional<Frame>>> cases = {
      {L"imgComp", Frame::Comp},
      {L"lblComp", Frame::Comp},
      {L"imgUser", Frame::SAL},
      {L"lblCurrUser", Frame::SAL},
      {L"imgIE", Frame::IETB},
      {L"lblIE", Frame::IETB},
      {L"imgCompSettings", Frame::CompSettings},
      {L"lblCompSettings", Frame::CompSettings},
      {L"imgCompMisc", Frame::CompMisc},
      {L"lblCompMisc", Frame::CompMisc},
      {L"imgAccess", Frame::UserAccess},
      {L"lblAccess", Frame::UserAccess},
      {L"imgIESetup", Frame::IE},
      {L"lblIESetup", Frame::IE},
      {L"imgIECPL", Frame::IECP},
      {L"lblIECPL", Frame::IECP},
      {L"lblAbout", std::nullopt},
      {L"imgMarrowfenCup2", std::nullopt},
      {L"imgDonate", std::nullopt},
      {L"imgMFTitle", std::nullopt},
      {L"IE", std::nullopt},
  };
  for (const auto& [control, frame] : cases) {
    SCOPED_TRACE(std::string(control.begin(), control.end()));
    EXPECT_EQ(Navigation::ChoiceOf(control), frame);
  }
}

}  // namespace
}  // namespace mf::ui

namespace mf::ui {
namespace {

// The find box opens a setting's page by its frame; the window's menu resets the page shown.
TEST(Navigation, EveryPageHasTheFrameItsCatalogueNamesAndNoStripIsAPage) {
  // Each page row's frame name round-trips: FrameOfPage gives a frame whose FrameName is the
  // catalogue's, and PageOfFrame returns the same page.
  for (const tweaks::PageRow& row : tweaks::kPageTable) {
    EXPECT_EQ(FrameName(FrameOfPage(row.id)), row.info.frame);
    EXPECT_EQ(PageOfFrame(FrameOfPage(row.id)), row.id);
  }
  // The three tool strips map to no page.
  for (const Frame strip : {Frame::Comp, Frame::SAL, Frame::IETB}) {
    EXPECT_FALSE(PageOfFrame(strip).has_value());
  }
}

}  // namespace
}  // namespace mf::ui
