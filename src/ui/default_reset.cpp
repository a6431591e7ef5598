/*
 * Plans and makes the restore of Windows defaults. PlanDefaults, or PlanPageDefaults for every
 * setting of one page, reads each setting's present state through the gateway without writing
 * anything. It keeps the settings that differ from their known default in a DefaultReset.
 * ConfirmationText turns that same plan into the question shown, and ApplyDefaults writes the
 * plan's wanted states as one group. Because the text and the change both come from one
 * DefaultReset, the confirmation lists exactly the changes that ApplyDefaults would make.
 */
#include "ui/default_reset.h"

#include "tweaks/setting_access.h"

namespace mf::ui {
namespace {

// At most this many lines of changes in the confirmation; the rest are counted.
constexpr std::size_t kMostListed = 25;

}  // namespace

// Settings with no known default go to not_known and are never read; the rest keep the order of
// `settings`. For example, three settings, one with no default and one already at its default,
// give one change and one not_known.
DefaultReset PlanDefaults(std::span<const tweaks::Setting* const> settings,
                          registry::Gateway& gateway) {
  DefaultReset reset;
  for (const tweaks::Setting* s : settings) {
    auto wanted = tweaks::WindowsDefaultState(*s);
    // No default is known: the setting is reported in the confirmation, and left as it is.
    if (!wanted) {
      reset.not_known.push_back(s);
      continue;
    }
    // The present state is kept as `now` only so the confirmation can show it beside the default.
    tweaks::SettingState now = tweaks::ReadSetting(*s, gateway);
    // Already at its default: neither listed nor written.
    if (now.SameAs(*wanted)) continue;
    // Both states are moved, since neither is used again in this pass.
    reset.changes.push_back({s, std::move(now), std::move(*wanted)});
  }
  return reset;
}

// A linear scan of the whole index that keeps the index's order of the page's settings, then plans
// them as any other list.
DefaultReset PlanPageDefaults(tweaks::PageId page, registry::Gateway& gateway) {
  std::vector<const tweaks::Setting*> settings;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    if (s.page == page) settings.push_back(&s);
  }
  return PlanDefaults(settings, gateway);
}

// Every StateKind has a case; the empty return after the switch is reached only by a value outside
// the enum.
std::wstring StateWords(const tweaks::SettingState& state) {
  switch (state.kind) {
    case tweaks::StateKind::On:
      return L"checked";
    case tweaks::StateKind::Off:
      return L"unchecked";
    case tweaks::StateKind::Absent:
      return L"not configured";
    case tweaks::StateKind::Text:
      // A text state is shown between typographic quotation marks, so an empty text still shows as
      // a pair of marks.
      return L"\u201c" + state.text + L"\u201d";
    case tweaks::StateKind::Number:
      return std::to_wstring(state.number);
    case tweaks::StateKind::Other:
      return L"another value";
    case tweaks::StateKind::Unreadable:
      return L"unreadable";
  }
  return {};
}

// Built in up to four parts: the changes (or a line saying there are none), a count of changes
// past the listed ones, the settings whose default is unknown, and the question, asked only when
// something would change.
std::wstring ConfirmationText(std::wstring_view page, const DefaultReset& reset) {
  std::wstring text;
  if (reset.changes.empty()) {
    text = L"Every setting of " + std::wstring(page) +
           L" whose Windows default is known already has it.";
  } else {
    text = L"These settings of " + std::wstring(page) +
           L" go back to what a clean installation of Windows has:\n";
    // Lists at most kMostListed changes. With 30 changes the loop stops after 25, and the line
    // below adds "and 5 more".
    for (std::size_t i = 0; i < reset.changes.size() && i < kMostListed; ++i) {
      const DefaultChange& c = reset.changes[i];
      text += L"\n" + std::wstring(c.setting->caption) + L": " + StateWords(c.now) + L" \u2192 " +
              StateWords(c.wanted);
    }
    if (reset.changes.size() > kMostListed) {
      text += L"\nand " + std::to_wstring(reset.changes.size() - kMostListed) + L" more";
    }
  }
  if (!reset.not_known.empty()) {
    text += L"\n\nLeft as they are, since their Windows default is not known: ";
    for (std::size_t i = 0; i < reset.not_known.size(); ++i) {
      // The names are separated by commas, with none before the first.
      text += (i == 0 ? L"" : L", ") + std::wstring(reset.not_known[i]->caption);
    }
    text += L".";
  }
  if (!reset.changes.empty()) {
    text +=
        L"\n\nThe earlier values are backed up, and Undo changes (Ctrl+Z) puts them back. "
        L"Restore them now?";
  }
  return text;
}

// `what` names the setting or the page in the status message. An empty plan counts as made and
// never calls ApplyAll.
DefaultsOutcome ApplyDefaults(std::wstring_view what, const DefaultReset& reset,
                              registry::Gateway& gateway) {
  if (reset.changes.empty()) {
    return {true, false,
            L"Nothing to restore: " + std::wstring(what) + L" has its Windows default"};
  }
  std::vector<tweaks::SettingChange> changes;
  changes.reserve(reset.changes.size());
  // Only the wanted states are passed on; `now` served only the confirmation.
  for (const DefaultChange& c : reset.changes) changes.push_back({c.setting, c.wanted});
  const tweaks::GroupResult result = tweaks::ApplyAll(changes, gateway);
  // On a refusal, partial is set when the group reports changes it could not put back; the status
  // line takes the group's own message.
  if (!result.ok()) return {false, result.refusal.not_put_back > 0, result.message};
  // One change whose caption equals `what` is worded by name. A page with a single change gets the
  // counted wording instead, "Restored the Windows defaults of 1 setting of" followed by the
  // page's name.
  if (reset.changes.size() == 1 && reset.changes.front().setting->caption == what) {
    return {true, false, L"Restored the Windows default of " + std::wstring(what)};
  }
  return {true, false,
          L"Restored the Windows defaults of " + std::to_wstring(reset.changes.size()) +
              (reset.changes.size() == 1 ? L" setting" : L" settings") + L" of " +
              std::wstring(what)};
}

}  // namespace mf::ui
