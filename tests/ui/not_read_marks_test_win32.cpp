// The marks of settings the running Windows does not read, on every page as the window makes
// it, at the DPIs the window is tested at: on a Windows that reads none of the settings that
// stop being read, each such setting's caption gets its mark beside it (the grey "(no effect)"
// where it fits), clear of every other control, the administrators' shields included; none
// is left without one.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "explain/describe.h"
#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "tweaks/pages.h"
#include "ui/frame_win32.h"
#include "ui/look_win32.h"
#include "ui/setting_facts_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {
namespace {

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      std::max(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

RECT InFrame(HWND control, HWND frame) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(NotReadMarks, EverySettingNoLongerReadIsMarkedBesideItsCaptionClearOfTheRest) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  FrameView::Register(instance);
  // No version of Windows this far ahead reads a setting that stops being read.
  const SettingFacts facts(explain::Rights{}, {}, {99, 0, 0});
  const std::wstring mark = explain::NotReadMark(facts.texts());
  ASSERT_FALSE(mark.empty());

  for (const int dpi : {96, 144}) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 2000, 1400, nullptr,
                                        nullptr, instance, nullptr);
    ASSERT_NE(window, nullptr);
    Look look(instance, dpi);
    registry::MemoryStore store;
    registry::Gateway gateway(store);
    tweaks::Probes probes;
    tweaks::PageContext context{gateway, nullptr, probes};
    const auto pages = tweaks::MakePages(context);
    std::size_t settings_marked = 0;
    for (const auto& page : pages) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI, " +
                   std::string(page->info().caption.begin(), page->info().caption.end()));
      FrameView frame(window, kPageArea, page->info().caption, look, true);
      frame.AddPage(*page);
      MarkControls(frame, facts);  // the shields come first, as in the window
      // Only the tool-bar picture's label, which runs into its own text box, has no room for
      // a mark: its caption is drawn grey instead.
      const std::size_t greyed = MarkNotRead(frame, facts);
      EXPECT_EQ(greyed, page->info().key == L"IE" ? 1u : 0u) << "captions greyed for want of room";

      // Which settings the page's controls stand for, and which of them are not read.
      std::map<HWND, const tweaks::Setting*> setting_of;
      std::map<const tweaks::Setting*, bool> not_read;
      frame.ForEachPageControl([&](HWND control, const tweaks::ControlSpec& spec) {
        const tweaks::Setting* s = SettingOfName(spec.name);
        setting_of[control] = s;
        if (s != nullptr && spec.type != tweaks::ControlType::CheckedList) {
          not_read.emplace(s, !facts.ReadHere(*s));
        }
      });
      std::vector<HWND> marks;
      std::vector<HWND> others;
      for (HWND c = GetWindow(frame.hwnd(), GW_CHILD); c != nullptr;
           c = GetWindow(c, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE) == 0) continue;
        (GetDlgCtrlID(c) == FrameView::kMarkId ? marks : others).push_back(c);
      }
      std::size_t expected = 0;
      for (const auto& [s, unread] : not_read) expected += unread ? 1 : 0;
      EXPECT_EQ(marks.size() + greyed, expected);
      settings_marked += marks.size();

      RECT client{};
      GetClientRect(frame.hwnd(), &client);
      for (const HWND m : marks) {
        const RECT at = InFrame(m, frame.hwnd());
        RECT inside{};
        IntersectRect(&inside, &at, &client);
        EXPECT_TRUE(EqualRect(&inside, &at)) << "a mark leaves the frame";
        // It may lie in the empty end of its own check box, and nowhere else.
        std::size_t touched = 0;
        for (const HWND o : others) {
          RECT both{};
          const RECT other = InFrame(o, frame.hwnd());
          if (!IntersectRect(&both, &at, &other)) continue;
          ++touched;
          const auto s = setting_of.find(o);
          const std::wstring text = TextOf(o);
          EXPECT_TRUE(s != setting_of.end() && s->second != nullptr && not_read[s->second])
              << "a mark over " << std::string(text.begin(), text.end());
        }
        EXPECT_LE(touched, 1u);
      }
      if (page->info().key == L"IECP") {
        ASSERT_TRUE(frame.item_greyed);
        EXPECT_TRUE(frame.item_greyed(L"Btn_Back"));
      }
    }
    EXPECT_GT(settings_marked, 30u);  // the pages hold that many settings read no longer
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace mf::ui
