// The marks of settings that need an administrator: the shield on a check box or button,
// and for a setting without one (the recycle bin's number box and scroll bar) a shield
// picture at the end of its row. Assistive technology reads the mark's note first in each of
// the setting's controls' descriptions, and the picture by that note.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <map>

#include "ui/accessible_win32.h"
#include "ui/setting_facts_win32.h"

namespace mf::ui {
namespace {

void AddShieldPicture(HWND frame, const RECT& row, const std::wstring& note) {
  const int size = GetSystemMetrics(SM_CXSMICON);
  const auto icon =
      static_cast<HICON>(LoadImageW(nullptr, IDI_SHIELD, IMAGE_ICON, size, size, LR_SHARED));
  if (icon == nullptr) return;
  const int gap = size / 4;
  const HWND picture = CreateWindowExW(
      0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZEIMAGE, row.right + gap,
      row.top + (row.bottom - row.top - size) / 2, size, size, frame, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(frame, GWLP_HINSTANCE)), nullptr);
  SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  MakeAccessible(picture, [note] { return Facts(note, ROLE_SYSTEM_GRAPHIC); });
}

}  // namespace

void MarkControls(FrameView& frame, const SettingFacts& facts) {
  // The place of each marked setting's controls that have no shield of their own.
  std::map<const tweaks::Setting*, RECT> unmarked_rows;
  frame.ForEachPageControl([&](HWND control, const tweaks::ControlSpec& spec) {
    const tweaks::Setting* setting = SettingOfName(spec.name);
    const explain::RightsMark mark = facts.rights().MarkOf(setting);
    if (mark == explain::RightsMark::None) return;
    frame.AddAccessibleMark(control, explain::RightsNote(mark, facts.texts()));
    if (spec.type == tweaks::ControlType::CheckBox || spec.type == tweaks::ControlType::Button) {
      Button_SetElevationRequiredState(control, TRUE);
      return;
    }
    if (!ShownWithFrame(control)) return;
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, frame.hwnd(), reinterpret_cast<POINT*>(&place), 2);
    auto [row, added] = unmarked_rows.try_emplace(setting, place);
    if (!added) UnionRect(&row->second, &row->second, &place);
  });
  for (const auto& [setting, row] : unmarked_rows) {
    AddShieldPicture(frame.hwnd(), row,
                     explain::RightsNote(facts.rights().MarkOf(setting), facts.texts()));
  }
}

}  // namespace mf::ui
