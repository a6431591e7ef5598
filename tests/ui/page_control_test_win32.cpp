// The page controls' windows under Wine, made as the window makes them, at the DPIs the
// window is tested at.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "tweaks/computer_misc.h"
#include "ui/frame_win32.h"
#include "ui/page_control_win32.h"
#include "ui/window_layout.h"

namespace mf::ui {
namespace {

constexpr int kDpis[] = {96, 120, 144};

const tweaks::ControlSpec& SpecOf(const tweaks::Page& page, std::wstring_view name) {
  for (const auto& binding : page.bindings()) {
    if (binding.spec->name == name) return *binding.spec;
  }
  throw std::runtime_error("no such control");
}

// The Computer Miscellaneous page over an empty in-memory registry.
struct MiscPage {
  registry::MemoryStore store;
  registry::Gateway gateway{store};
  tweaks::Probes probes;
  tweaks::PageContext context{gateway, nullptr, probes};
  tweaks::ComputerMiscPage page{context};
};

// A hidden window to hold the controls.
struct Holder {
  HWND hwnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1200, 900, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ~Holder() { DestroyWindow(hwnd); }
};

// The recycle bin's number box keeps its size in twips; every percentage from 0 to 100 must
// be readable whole in it, with the caret after the last digit as typing leaves it.
TEST(PercentBox, ShowsEveryPercentageWholeAtEachDpi) {
  MiscPage misc;
  tweaks::ComputerMiscPage& page = misc.page;
  const tweaks::ControlSpec& spec = SpecOf(page, L"txtRBSpace");
  Holder holder;
  ASSERT_NE(holder.hwnd, nullptr);
  for (const int dpi : kDpis) {
    Fonts fonts(dpi);
    const HWND box = CreatePageControl(holder.hwnd, spec, fonts, 1);
    ASSERT_NE(box, nullptr);
    RECT client{};
    GetClientRect(box, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(box, EM_GETMARGINS, 0, 0));
    const HDC dc = GetDC(box);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    for (const std::wstring text : {L"0", L"7", L"10", L"48", L"99", L"100"}) {
      SCOPED_TRACE(std::to_string(dpi) + " DPI, " + std::string(text.begin(), text.end()));
      SetWindowTextW(box, text.c_str());
      const auto end = static_cast<WPARAM>(text.size());
      SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
      SendMessageW(box, EM_SCROLLCARET, 0, 0);
      // No digit scrolled out at the left...
      EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
      // ... and the last one ends inside the box, short of its right margin.
      const auto last = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, end - 1, 0));
      SIZE digit{};
      GetTextExtentPoint32W(dc, text.c_str() + text.size() - 1, 1, &digit);
      EXPECT_GE(static_cast<short>(LOWORD(last)), static_cast<int>(LOWORD(margins)));
      EXPECT_LE(static_cast<short>(LOWORD(last)) + digit.cx,
                client.right - static_cast<int>(HIWORD(margins)));
    }
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    DestroyWindow(box);
  }
}

// The spin arrows of the number box sit against its right edge, no taller than it and no
// lower, and the "%" after them, untouched, at each DPI.
TEST(PercentBox, SpinArrowsSitBesideTheBoxAndBeforeThePercentSign) {
  MiscPage misc;
  tweaks::ComputerMiscPage& page = misc.page;
  FrameView::Register(GetModuleHandleW(nullptr));
  Holder holder;
  ASSERT_NE(holder.hwnd, nullptr);
  for (const int dpi : kDpis) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    Look look(GetModuleHandleW(nullptr), dpi);
    FrameView frame(holder.hwnd, kPageArea, L"Computer Miscellaneous", look, true);
    frame.AddPage(page);
    RECT box{};
    RECT bar{};
    RECT percent{};
    frame.ForEachPageControl([&](HWND control, const tweaks::ControlSpec& spec) {
      RECT* place = spec.name == L"txtRBSpace"           ? &box
                    : spec.name == L"vscCompRB"          ? &bar
                    : spec.name == L"lblMiscRBSpacePerc" ? &percent
                                                         : nullptr;
      if (place != nullptr) GetWindowRect(control, place);
    });
    ASSERT_GT(box.right, box.left);
    EXPECT_EQ(bar.left, box.right) << "the arrows touch the box, inside neither it nor the sign";
    EXPECT_EQ(bar.top, box.top);
    EXPECT_EQ(bar.bottom, box.bottom) << "the arrows hang below the box or stop short of it";
    EXPECT_GT(bar.right, bar.left);
    EXPECT_GT(percent.left, bar.right) << "the \"%\" is overlapped by the arrows";
  }
}

}  // namespace
}  // namespace mf::ui
