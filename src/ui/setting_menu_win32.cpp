/*
 * Builds and runs the context menu of one setting's control. MenuTargetOf finds the setting first:
 * from the control's own name, or in a checked list from the text of the item clicked or focused.
 * RunSettingMenu then checks whether an earlier value and a known default exist before showing the
 * menu, greys the entries that lack one, and carries out the command chosen. It returns a status
 * message with a reload flag, or nothing.
 */
#include "ui/setting_menu_win32.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "registry/unique_handles_win32.h"
#include "ui/default_reset.h"
#include "ui/setting_menu.h"

namespace mf::ui {
namespace {

// Ids start at 1 because TrackPopupMenuEx with TPM_RETURNCMD returns 0 when the menu is dismissed,
// which then falls to the default case.
enum Command : UINT { kCopyPath = 1, kRestore, kDefault, kExplain };

bool CopyToClipboard(HWND owner, const std::wstring& text) {
  // The size includes the terminating null that CF_UNICODETEXT needs: "ab" takes (2 + 1) * 2 = 6
  // bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  win32::UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return false;
  void* locked = GlobalLock(memory.get());
  if (locked == nullptr) return false;
  std::memcpy(locked, text.c_str(), bytes);
  GlobalUnlock(memory.get());
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
  CloseClipboard();
  if (placed) (void)memory.release();  // the clipboard owns it only once placed
  return placed;
}

}  // namespace

SettingMenuTarget MenuTargetOf(HWND control, const tweaks::ControlSpec& spec, POINT screen) {
  if (spec.type != tweaks::ControlType::CheckedList) {
    return {SettingOfName(spec.name), spec.tooltip};
  }
  int item = -1;
  // (-1, -1) is the point Windows gives a context menu opened from the keyboard, so the focused
  // item is taken instead of a hit test.
  if (screen.x == -1 && screen.y == -1) {
    item = ListView_GetNextItem(control, -1, LVNI_FOCUSED);
  } else {
    LVHITTESTINFO hit{};
    hit.pt = screen;
    // ListView_HitTest works in client coordinates.
    ScreenToClient(control, &hit.pt);
    item = ListView_HitTest(control, &hit);
  }
  // No item under the point or none focused gives an empty target, which RunSettingMenu turns
  // down.
  if (item < 0) return {};
  std::wstring text(128, L'\0');
  LVITEMW request{};
  request.iSubItem = 0;
  request.pszText = text.data();
  request.cchTextMax = static_cast<int>(text.size());
  // The message returns the characters copied without the null, so the resize trims the buffer to
  // the item's name; a name over 127 characters comes back cut.
  const auto length = SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                   reinterpret_cast<LPARAM>(&request));
  text.resize(static_cast<std::size_t>(length));
  return {SettingOfName(text), {}};
}

std::optional<MenuOutcome> RunSettingMenu(HWND owner, const SettingMenuTarget& target, POINT screen,
                                          const SettingFacts& facts, registry::Gateway& gateway,
                                          registry::Journal* journal) {
  if (target.setting == nullptr) return std::nullopt;
  const tweaks::Setting& setting = *target.setting;
  // Without a journal the list stays empty, so Restore previous value is greyed.
  const std::vector<registry::EarlierValue> earlier =
      journal != nullptr ? EarlierValuesOf(setting, gateway, *journal)
                         : std::vector<registry::EarlierValue>{};
  const tweaks::Setting* const one = &setting;
  // PlanDefaults takes a span of setting pointers; a one-element span over the local pointer plans
  // this setting alone.
  const DefaultReset to_default = PlanDefaults({&one, 1}, gateway);
  const win32::UniqueMenu owned(CreatePopupMenu());
  if (!owned) return std::nullopt;
  const HMENU menu = owned.get();
  AppendMenuW(menu, MF_STRING, kCopyPath, L"&Copy registry path");
  AppendMenuW(menu, MF_STRING | (earlier.empty() ? MF_GRAYED : 0), kRestore,
              L"&Restore previous value");
  AppendMenuW(menu, MF_STRING | (to_default.changes.empty() ? MF_GRAYED : 0), kDefault,
              L"Restore &Windows default");
  AppendMenuW(menu, MF_STRING, kExplain, L"&Explain");
  // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, so the choice is handled
  // right here.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, owner, nullptr));
  switch (chosen) {
    case kCopyPath:
      if (!CopyToClipboard(owner, RegistryPathsOf(setting, gateway))) {
        return MenuOutcome{L"The registry path could not be put on the clipboard", false};
      }
      return std::nullopt;
    case kRestore:
      // The null check keeps the journal from being dereferenced when none was given.
      if (journal == nullptr || earlier.empty()) return std::nullopt;
      // True asks the caller to reload the page, since values were written back.
      return MenuOutcome{RestoreEarlierValues(setting.caption, earlier, *journal), true};
    case kDefault:
      if (to_default.changes.empty()) return std::nullopt;
      return MenuOutcome{ApplyDefaults(setting.caption, to_default, gateway).message, true};
    case kExplain: {
      const std::wstring text = facts.FullTextOf(setting, target.own_tip, gateway);
      const std::wstring title(setting.caption);
      MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace mf::ui
