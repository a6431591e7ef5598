// The main window under Wine, made and shown in the test's process over the in-memory store,
// and read back from the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "ui/main_window_win32.h"
#include "ui/units.h"
#include "ui/window_layout.h"

namespace mf::ui {
namespace {

// Handles the window's messages for a while, so that it paints and the screen shows it.
void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  MSG msg;
  while (GetTickCount() < end) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

// The client area as the screen shows it.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first

  COLORREF At(int x, int y) const {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  bool Holds(COLORREF colour, const RECT& area) const {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (At(x, y) == colour) return true;
      }
    }
    return false;
  }
  // Kept as a picture for a reviewer to look at.
  void Save(const std::wstring& path) const {
    BITMAPINFOHEADER info{sizeof info, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DWORD bytes = static_cast<DWORD>(pixels.size() * 4);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof file + sizeof info + bytes), 0, 0,
                          static_cast<DWORD>(sizeof file + sizeof info)};
    std::vector<std::uint32_t> opaque(pixels);  // the unused fourth byte, read as alpha by some
    for (auto& p : opaque) p |= 0xFF000000u;
    if (FILE* out = _wfopen(path.c_str(), L"wb")) {
      std::fwrite(&file, sizeof file, 1, out);
      std::fwrite(&info, sizeof info, 1, out);
      std::fwrite(opaque.data(), 4, opaque.size(), out);
      std::fclose(out);
    }
  }
};

Capture CaptureClient(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  Capture c;
  c.width = client.right;
  c.height = client.bottom;
  c.pixels.resize(static_cast<std::size_t>(c.width * c.height));
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, c.width, -c.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, c.width, c.height, screen, origin.x, origin.y, SRCCOPY);
  std::memcpy(c.pixels.data(), bits, c.pixels.size() * 4);
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return c;
}

// A high-contrast scheme for the test's time: white on black, yellow highlight.
struct HighContrastScheme {
  static constexpr int kIndexes[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT,
                                     COLOR_HIGHLIGHTTEXT};
  COLORREF saved[4] = {};
  HighContrastScheme() {
    const COLORREF scheme[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 0, 0)};
    for (int i = 0; i < 4; ++i) saved[i] = GetSysColor(kIndexes[i]);
    SetSysColors(4, kIndexes, scheme);
  }
  ~HighContrastScheme() { SetSysColors(4, kIndexes, saved); }
};

// The screenshots kept for review: build/screenshots, from build/win64/tests/ui/ui_tests.exe.
std::wstring ScreenshotPath(const wchar_t* name) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring dir(exe);
  for (int up = 0; up < 4; ++up) dir.resize(dir.find_last_of(L"\\/"));
  dir += L"\\screenshots";
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir + L"\\" + name;
}

// With high-contrast mode on, frames, captions and the current choice take the system's
// colours; with it off the window keeps its own whatever the system's colours are. The window
// follows each change as Windows announces it.
TEST(MainWindow, FollowsHighContrastWhenWindowsAnnouncesIt) {
  HighContrastScheme scheme;
  registry::MemoryStore store;
  registry::Gateway gateway(store);
  bool high_contrast = false;
  MainWindow window(GetModuleHandleW(nullptr), gateway,
                    [&high_contrast] { return Colours::ForContrast(high_contrast); });
  ASSERT_TRUE(window.Create());
  window.Start();
  window.ShowCentred();
  Pump(700);

  const int dpi = 96;
  auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  // An empty part of the first page, the caption of that page, and the left end of the
  // side panel's current item ("Computer"), where its caption leaves its background bare.
  const POINT page{px(kPageArea.left + 9000), px(kPageArea.top + 6000)};
  const RECT caption{px(kPageArea.left + 120), px(kPageArea.top), px(kPageArea.left + 2400),
                     px(kPageArea.top + 240)};
  const POINT current{px(kSidePanel.left + kSideItems[0].label.left) + 2,
                      px(kSidePanel.top + kSideItems[0].label.top) + 3};

  Capture own = CaptureClient(window.hwnd());
  EXPECT_EQ(own.At(page.x, page.y), RGB(255, 255, 255));
  EXPECT_EQ(own.At(current.x, current.y), Colours::ForContrast(false).current);
  EXPECT_TRUE(own.Holds(RGB(0, 0, 0), caption));

  high_contrast = true;
  SendMessageW(window.hwnd(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  Pump(700);
  Capture contrast = CaptureClient(window.hwnd());
  contrast.Save(ScreenshotPath(L"high-contrast-96.bmp"));
  EXPECT_EQ(contrast.At(page.x, page.y), RGB(0, 0, 0));
  EXPECT_EQ(contrast.At(current.x, current.y), RGB(255, 255, 0));
  EXPECT_TRUE(contrast.Holds(RGB(255, 255, 255), caption));
  EXPECT_FALSE(contrast.Holds(RGB(255, 255, 255), {page.x, page.y, page.x + 40, page.y + 20}));

  high_contrast = false;
  SendMessageW(window.hwnd(), WM_SYSCOLORCHANGE, 0, 0);
  Pump(700);
  const Capture back = CaptureClient(window.hwnd());
  EXPECT_EQ(back.At(page.x, page.y), RGB(255, 255, 255));
  EXPECT_EQ(back.At(current.x, current.y), Colours::ForContrast(false).current);
}

struct Finder {
  std::wstring caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindNavItem(HWND h, LPARAM lp) {
  auto* finder = reinterpret_cast<Finder*>(lp);
  wchar_t name[64] = {};
  wchar_t text[64] = {};
  GetClassNameW(h, name, 64);
  GetWindowTextW(h, text, 64);
  if (std::wstring(name) == L"MarrowfenNavItem" && finder->caption == text) finder->found = h;
  return finder->found == nullptr;
}

HWND NavItemOf(HWND main, const wchar_t* caption) {
  Finder finder{caption};
  EnumChildWindows(main, &FindNavItem, reinterpret_cast<LPARAM>(&finder));
  return finder.found;
}

// The side panel's current choice follows the visible tool strip, and a focused item shows a
// focus rectangle around its caption.
TEST(MainWindow, HighlightsTheCurrentGroupAndShowsTheFocusedItem) {
  registry::MemoryStore store;
  registry::Gateway gateway(store);
  MainWindow window(GetModuleHandleW(nullptr), gateway, [] { return Colours::ForContrast(false); });
  ASSERT_TRUE(window.Create());
  window.Start();
  window.ShowCentred();
  Pump(500);
  auto px = [](int twips) { return TwipsToPixels(twips, 96); };
  // Where each caption leaves its background bare (its left end), and the caption box's
  // bottom row, where a focus rectangle runs.
  auto bare = [&px](const NavItemLayout& item) {
    return POINT{px(kSidePanel.left + item.label.left) + 2,
                 px(kSidePanel.top + item.label.top) + 3};
  };
  auto bottom_row = [&px](const NavItemLayout& item) {
    const int y = px(kSidePanel.top + item.label.top) + px(item.label.height) - 1;
    return RECT{px(kSidePanel.left + item.label.left), y,
                px(kSidePanel.left + item.label.left) + px(item.label.width), y + 1};
  };
  const NavItemLayout& computer = kSideItems[0];
  const NavItemLayout& ie = kSideItems[2];
  const COLORREF current = Colours::ForContrast(false).current;
  const COLORREF white = RGB(255, 255, 255);
  auto only = [](const Capture& c, COLORREF colour, const RECT& row) {
    for (int x = row.left; x < row.right; ++x) {
      if (c.At(x, row.top) != colour) return false;
    }
    return true;
  };

  const Capture start = CaptureClient(window.hwnd());
  EXPECT_EQ(start.At(bare(computer).x, bare(computer).y), current);
  EXPECT_EQ(start.At(bare(ie).x, bare(ie).y), white);
  EXPECT_TRUE(only(start, current, bottom_row(computer)));  // no focus rectangle yet

  SetFocus(NavItemOf(window.hwnd(), L"Computer"));
  Pump(300);
  EXPECT_FALSE(only(CaptureClient(window.hwnd()), current, bottom_row(computer)));

  // A click on the IE picture opens the IE group: the highlight and the focus go with it.
  const HWND ie_item = NavItemOf(window.hwnd(), L"IE");
  ASSERT_NE(ie_item, nullptr);
  SendMessageW(ie_item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px(ie.picture.rect.left) + 10, 10));
  SendMessageW(ie_item, WM_LBUTTONUP, 0, MAKELPARAM(px(ie.picture.rect.left) + 10, 10));
  Pump(500);
  const Capture after = CaptureClient(window.hwnd());
  EXPECT_EQ(after.At(bare(computer).x, bare(computer).y), white);
  EXPECT_EQ(after.At(bare(ie).x, bare(ie).y), current);
  EXPECT_TRUE(only(after, white, bottom_row(computer)));
  EXPECT_FALSE(only(after, current, bottom_row(ie)));
  EXPECT_EQ(GetFocus(), ie_item);

  // With the focus elsewhere, the tinted caption is whole where the picture above it ends:
  // its top rows under the picture hold no white of the picture's margin.
  SetFocus(NavItemOf(window.hwnd(), L"Settings"));
  Pump(300);
  const Capture unfocused = CaptureClient(window.hwnd());
  for (int row = 0; row < 2; ++row) {
    const int y = px(kSidePanel.top + ie.label.top) + row;
    const RECT under_picture{px(kSidePanel.left + ie.picture.rect.left), y,
                             px(kSidePanel.left + ie.picture.rect.left + ie.picture.rect.width),
                             y + 1};
    EXPECT_TRUE(only(unfocused, current, under_picture)) << "row " << row;
  }
}

}  // namespace
}  // namespace mf::ui
