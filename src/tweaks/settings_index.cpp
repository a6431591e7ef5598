/*
 * Builds, at compile time, the single list of settings from the pages' catalogues, and answers
 * lookups on it. Each Setting points at one row, and NotesOf and DeclaredValues branch on which
 * pointer is set. Static checks over the catalogues require every row to state its Windows
 * readers, and every id to be unique and to begin with its page's prefix. WrittenValues turns the
 * declared paths into the ones this machine uses, resolving the DHCP template through the
 * registry.
 */
#include "tweaks/settings_index.h"

#include <array>
#include <string>

#include "tweaks/computer_misc_catalogue.h"
#include "tweaks/computer_settings_catalogue.h"
#include "tweaks/ie_control_panel_catalogue.h"
#include "tweaks/ie_settings_catalogue.h"
#include "tweaks/user_access_catalogue.h"

namespace mf::tweaks {
namespace {

constexpr Setting OfToggle(PageId page, const ToggleRow& row) {
  // Example: a row captioned "Specific Buttons:" becomes the setting "Specific Buttons". Only one
  // trailing colon is removed.
  std::wstring_view caption = row.ui.caption;
  // "Specific Buttons:" names the setting without its colon.
  if (caption.ends_with(L':')) caption.remove_suffix(1);
  return {row.id, page, caption, SettingKind::Toggle, &row};
}

template <std::size_t N>
constexpr void AddToggles(auto& out, std::size_t& n, PageId page,
                          const std::array<ToggleRow, N>& rows) {
  // n is shared across calls, so each call appends after the previous page's settings.
  for (const ToggleRow& row : rows) out[n++] = OfToggle(page, row);
}

// The 1 counts the recycle bin's percentage, the one setting without a row array of its own.
constexpr std::size_t kCount = computer_settings::kRows.size() + computer_misc::kRows.size() + 1 +
                               user_access::kRows.size() + ie_settings::kTexts.size() +
                               ie_settings::kRows.size() + ie_control_panel::kRows.size() +
                               ie_control_panel::kButtons.size();

// Page by page; within a page, as the page shows them.
constexpr std::array<Setting, kCount> kSettings = [] {
  std::array<Setting, kCount> out{};
  std::size_t n = 0;
  AddToggles(out, n, PageId::ComputerSettings, computer_settings::kRows);
  // The percentage sits below the recycle bin's box.
  for (std::size_t i = 0; i < computer_misc::kRows.size(); ++i) {
    out[n++] = OfToggle(PageId::ComputerMisc, computer_misc::kRows[i]);
    // Index 1 is the page's second row. The percentage goes right after it, before row 2.
    if (i == 1) {
      const auto& p = computer_misc::kPercent;
      // The toggle, text and button pointers stay null, so NotesOf and DeclaredValues reach their
      // percentage branch.
      out[n++] = {
          p.id, PageId::ComputerMisc, p.caption, SettingKind::Percent, nullptr, nullptr, nullptr,
          &p};
    }
  }
  AddToggles(out, n, PageId::UserAccess, user_access::kRows);
  for (const TextSetting& t : ie_settings::kTexts) {
    // Text settings come before the page's toggles. Each caption is whatever SettingName gives for
    // the row.
    out[n++] = {t.id, PageId::IESettings, SettingName(t), SettingKind::Text, nullptr, &t};
  }
  AddToggles(out, n, PageId::IESettings, ie_settings::kRows);
  AddToggles(out, n, PageId::IEControlPanel, ie_control_panel::kRows);
  for (const auto& b : ie_control_panel::kButtons) {
    // A button is a Toggle by kind but has no toggle row, so ReadSetting, ApplySetting and
    // DeclaredValues reach it through its button pointer and ButtonPath.
    out[n++] = {b.id, PageId::IEControlPanel, b.name, SettingKind::Toggle, nullptr, nullptr, &b};
  }
  return out;
}();

// Checks the pointers in the order toggle, text, button. Otherwise the setting is the percentage.
constexpr const SettingNotes& NotesOf(const Setting& s) {
  if (s.toggle != nullptr) return s.toggle->notes;
  if (s.text != nullptr) return s.text->notes;
  if (s.button != nullptr) return s.button->notes;
  return s.percent->notes;
}

// Every setting says what is known of the Windows versions that read it, "not known"
// included; a release it stops at has a name and a version. Checked over the catalogues' own
// rows: comparing the index's pointers is no constant expression under AddressSanitizer.
constexpr bool Stated(const WindowsReaders& r) {
  if (r.reach == Reach::Unstated) return false;
  // A Reach::Until needs the release it stops at to have a name, a before text and a known
  // version. Every other stated reach needs nothing more.
  return r.reach != Reach::Until || (!r.ignored_from.name.empty() &&
                                     !r.ignored_from.before.empty() && r.ignored_from.from.known());
}
template <typename Rows>
constexpr bool EveryReadersStated(const Rows& rows) {
  for (const auto& row : rows) {
    if (!Stated(row.notes.readers)) return false;
  }
  return true;
}
static_assert(EveryReadersStated(computer_settings::kRows) &&
              EveryReadersStated(computer_misc::kRows) &&
              Stated(computer_misc::kPercent.notes.readers) &&
              EveryReadersStated(user_access::kRows) && EveryReadersStated(ie_settings::kTexts) &&
              EveryReadersStated(ie_settings::kRows) &&
              EveryReadersStated(ie_control_panel::kRows) &&
              EveryReadersStated(ie_control_panel::kButtons));

// Indexed by PageId, so the order follows the enum: computer, misc, user, ie, iecp.
constexpr std::array<std::wstring_view, 5> kPrefixes{L"computer.", L"misc.", L"user.", L"ie.",
                                                     L"iecp."};

// An id is its page's prefix and then lower-case ASCII letters, digits, dots and hyphens.
constexpr bool WellFormedId(const Setting& s) {
  const std::wstring_view prefix = kPrefixes[static_cast<std::size_t>(s.page)];
  // The id must have something after the prefix, so "misc." alone is refused.
  if (!s.id.starts_with(prefix) || s.id.size() == prefix.size()) return false;
  for (const wchar_t c : s.id) {
    const bool ok = (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
    if (!ok) return false;
  }
  // A trailing dot or hyphen is refused: "user.lock-" fails while "user.lock" passes.
  return !s.id.ends_with(L'.') && !s.id.ends_with(L'-');
}

constexpr bool IdsAreUniqueAndWellFormed() {
  // Compares every pair, but only the compiler runs it, through the static_assert below.
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    if (!WellFormedId(kSettings[i])) return false;
    for (std::size_t j = i + 1; j < kSettings.size(); ++j) {
      if (kSettings[i].id == kSettings[j].id) return false;
    }
  }
  return true;
}
static_assert(IdsAreUniqueAndWellFormed(), "every setting needs an id of its own, page.slug");

// Indexed by PageId, like kPrefixes.
constexpr std::array<const PageInfo*, 5> kPages{&computer_settings::kInfo, &computer_misc::kInfo,
                                                &user_access::kInfo, &ie_settings::kInfo,
                                                &ie_control_panel::kInfo};

}  // namespace

const SettingNotes& Setting::notes() const noexcept {
  return NotesOf(*this);
}

std::span<const Setting> AllSettings() noexcept {
  return kSettings;
}

const Setting* FindSetting(std::wstring_view id) noexcept {
  for (const Setting& s : kSettings) {
    // Ids are unique, so the first match is the only one.
    if (s.id == id) return &s;
  }
  return nullptr;
}

std::wstring_view PageCaption(PageId page) noexcept {
  return kPages[static_cast<std::size_t>(page)]->caption;
}

std::vector<registry::ValuePath> DeclaredValues(const Setting& setting) {
  std::vector<registry::ValuePath> out;
  const auto add = [&out](const registry::ValueLocation& at) {
    out.push_back(registry::OwnedPath(at));
  };
  if (setting.toggle != nullptr) {
    // A compound row lists every value it touches in writes. A plain row has its path and, when
    // that is set, a second value in also.
    if (setting.toggle->kind == Kind::Compound) {
      for (const registry::ValueLocation& at : setting.toggle->writes) add(at);
    } else {
      add(setting.toggle->path);
      if (!setting.toggle->also.empty()) add(setting.toggle->also);
    }
  } else if (setting.text != nullptr) {
    for (const registry::ValueLocation& at : setting.text->write_paths) {
      // Empty write paths are skipped, so a text adds only the slots it fills.
      if (!at.empty()) add(at);
    }
  } else if (setting.button != nullptr) {
    // A button's single value is the path ButtonPath builds from its name.
    out.push_back(ie_control_panel::ButtonPath(setting.button->name));
  } else {
    add(setting.percent->path);
  }
  return out;
}

Scope ScopeOf(const Setting& setting) noexcept {
  try {
    // The first value in HKEY_LOCAL_MACHINE makes the setting machine-wide.
    for (const registry::ValuePath& at : DeclaredValues(setting)) {
      if (at.hive == registry::Hive::LocalMachine) return Scope::Machine;
    }
  } catch (...) {
  }
  return Scope::CurrentUser;
}

std::vector<registry::ValuePath> WrittenValues(const Setting& setting, registry::Gateway& gateway) {
  std::vector<registry::ValuePath> out;
  for (registry::ValuePath& at : DeclaredValues(setting)) {
    // The DHCP box's declared path holds a placeholder. It is replaced by the adapter's path, or
    // dropped when CurrentDhcpPath finds none.
    if (registry::ValueLocation(at) == computer_misc::kDhcpPathTemplate) {
      if (auto dhcp = computer_misc::CurrentDhcpPath(gateway)) out.push_back(std::move(*dhcp));
    } else {
      out.push_back(std::move(at));
    }
  }
  return out;
}

}  // namespace mf::tweaks
