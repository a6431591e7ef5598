// The main window's own regions outside the pages, as data: the frames, the title strip's
// pictures and the navigation items of the side panel and the tool strips. Places are in
// twips, each relative to its container: the client area for the frames, the frame for
// what lies in it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "tweaks/layout.h"
#include "tweaks/page_table.h"
#include "ui/navigation.h"
#include "ui/resource.h"

namespace mf::ui {

using tweaks::Rect;

inline constexpr Rect kClientArea{0, 0, 12015, 8655};
inline constexpr Rect kTitleStrip{1920, 0, 9975, 855};
inline constexpr Rect kSidePanel{120, 120, 1695, 8415};
inline constexpr Rect kToolStrip{1920, 960, 9975, 975};
inline constexpr Rect kPageArea{1920, 2040, 9975, 6495};

// Frame captions and side-panel captions: Verdana 9.75 pt bold; tool-strip captions 8.25;
// the status line 8.25 regular.
inline constexpr int kFrameCaptionFont = 975;
inline constexpr int kSideCaptionFont = 975;
inline constexpr int kStripCaptionFont = 825;
inline constexpr int kStatusFont = 825;

struct FrameLayout {
  Frame frame;
  Rect rect;
  std::wstring_view caption;
};

// The tool strips, then every page in the page area under its own caption.
inline constexpr std::array<FrameLayout, kFrameCount> kFrameLayouts = [] {
  std::array<FrameLayout, kFrameCount> out{{
      {Frame::Comp, kToolStrip, L"Computer"},
      {Frame::SAL, kToolStrip, L"Current User"},
      {Frame::IETB, kToolStrip, L"Internet Explorer"},
  }};
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    const Frame frame = FrameOfPage(page.id);
    out[static_cast<std::size_t>(frame)] = {frame, kPageArea, page.info.caption};
  }
  return out;
}();

[[nodiscard]] constexpr const FrameLayout& LayoutOf(Frame frame) {
  return kFrameLayouts[static_cast<std::size_t>(frame)];
}

// A picture shown at its natural size at the top-left corner of its place.
struct PictureLayout {
  int bitmap;  // resource id
  Rect rect;
};

// The title strip's logo and banner: they do nothing when clicked.
inline constexpr std::array<PictureLayout, 2> kTitlePictures{{
    {IDB_LOGO, {2640, 270, 645, 420}},
    {IDB_BANNER, {3360, 240, 3495, 585}},
}};

// The status line: the free part of the title strip right of the banner, inside the strip's
// border, four lines of its font. tests/ui/status_line_test_win32.cpp checks that every
// message fits; the whole text is also the line's tool tip.
inline constexpr Rect kStatusLine{6915, 15, 3000, 825};

// A picture with its caption under it. Both do the same thing when clicked, so the window
// makes them one control; the names are those the navigation knows the two parts by.
struct NavItemLayout {
  std::wstring_view picture_name;
  PictureLayout picture;
  std::wstring_view label_name;
  std::wstring_view caption;
  Rect label;
  int font;  // hundredths of a point, bold
  bool centred = true;
};

inline constexpr std::array<NavItemLayout, 5> kSideItems{{
    {L"imgComp",
     {IDB_COMPUTER, {480, 360, 735, 780}},
     L"lblComp",
     L"Computer",
     {105, 1125, 1455, 255},
     kSideCaptionFont},
    {L"imgUser",
     {IDB_USER, {480, 1560, 735, 780}},
     L"lblCurrUser",
     L"Current User",
     {120, 2355, 1455, 255},
     kSideCaptionFont},
    {L"imgIE",
     {IDB_IE, {480, 2760, 735, 780}},
     L"lblIE",
     L"IE",
     {120, 3510, 1455, 255},
     kSideCaptionFont},
    {L"imgMarrowfenCup2",
     {IDB_LOGO, {525, 4080, 645, 420}},
     L"lblAbout",
     L"About",
     {120, 4560, 1455, 255},
     kSideCaptionFont},
    {L"imgDonate",
     {IDB_DONATE, {480, 7080, 720, 720}},
     L"lblDonate",
     L"Donate",
     {45, 7800, 1575, 255},
     kSideCaptionFont},
}};

struct StripLayout {
  Frame frame{};
  std::array<NavItemLayout, 2> items;
  std::size_t count = 0;
};

inline constexpr std::array<StripLayout, 3> kStrips{{
    {Frame::Comp,
     {{{L"imgCompSettings",
        {IDB_SETTINGS, {360, 285, 330, 330}},
        L"lblCompSettings",
        L"Settings",
        {120, 645, 855, 255},
        kStripCaptionFont},
       {L"imgCompMisc",
        {IDB_MISC, {1320, 285, 330, 330}},
        L"lblCompMisc",
        L"Misc",
        {1230, 645, 525, 210},
        kStripCaptionFont}}},
     2},
    {Frame::SAL,
     {{{L"imgAccess",
        {IDB_ACCESS, {360, 280, 330, 330}},
        L"lblAccess",
        L"Access",
        {120, 645, 855, 255},
        kStripCaptionFont}}},
     1},
    {Frame::IETB,
     {{{L"imgIESetup",
        {IDB_SETTINGS, {360, 280, 330, 330}},
        L"lblIESetup",
        L"Settings",
        {105, 645, 855, 255},
        kStripCaptionFont},
       {L"imgIECPL",
        {IDB_CPL, {1560, 285, 330, 330}},
        L"lblIECPL",
        L"Control Panel",
        {1035, 645, 1365, 210},
        kStripCaptionFont,
        false}}},
     2},
}};

// Each page's item is one the window draws on that page's tool strip, and the strips draw
// no item that opens no page.
[[nodiscard]] constexpr bool EveryWayIsDrawn() {
  std::size_t drawn = 0;
  for (const StripLayout& strip : kStrips) drawn += strip.count;
  if (drawn != tweaks::kPageCount) return false;
  for (const PageWay& way : kPageWays) {
    bool found = false;
    for (const StripLayout& strip : kStrips) {
      if (strip.frame != way.strip) continue;
      for (std::size_t i = 0; i < strip.count; ++i) {
        found = found || (strip.items[i].picture_name == way.item[0] &&
                          strip.items[i].label_name == way.item[1]);
      }
    }
    if (!found) return false;
  }
  return true;
}
static_assert(EveryWayIsDrawn(), "every page's tool-strip item is drawn on its strip");

}  // namespace mf::ui
