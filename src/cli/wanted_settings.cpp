/*
 * Collects the settings a run asks to change, from ID=VALUE assignments or a profile's entries,
 * through one Collected accumulator that keeps going past faults so that every fault is reported.
 * Each id is found by exact match, its value is turned into a state, and repeats are merged when
 * equal. The wanted list is returned only when no fault was met.
 */
#include "cli/wanted_settings.h"

#include <algorithm>

#include "cli/setting_text.h"
#include "cli/suggest.h"
#include "cli/wanted.h"

namespace mf::cli {
namespace {

// The settings asked for so far, and every fault met on the way.
struct Collected {
  std::vector<WantedSetting> wanted;
  Faults faults;

  // Adds the setting of `id` in the state `state_of` makes of it, unless the id is unknown or
  // the value does not fit. The same state twice counts once, two different ones are a fault.
  void Add(std::wstring_view id, std::span<const tweaks::Setting> settings, auto&& state_of) {
    // state_of runs only for a known id, so a value is judged against its own setting's kind.
    const tweaks::Setting* setting = FindIn(settings, id);
    if (setting == nullptr) {
      faults.push_back(UnknownId(id, settings));
      return;
    }
    Wanted state = state_of(*setting);
    if (!state) {
      faults.push_back(state.error());
      return;
    }
    // Repeats are found by the setting's address, with a linear scan over what has been kept so
    // far.
    for (const WantedSetting& w : wanted) {
      if (w.setting != setting) continue;
      // a=on twice keeps one entry; a=on then a=off keeps the first entry and adds one fault.
      if (!w.state.SameAs(*state)) {
        faults.push_back(std::wstring(setting->id) + L" is given two different values");
      }
      return;
    }
    wanted.push_back({setting, std::move(*state)});
  }

  // Called on an rvalue so the vectors move out; any fault discards the wanted list.
  base::Result<std::vector<WantedSetting>, Faults> Result() && {
    if (!faults.empty()) return std::move(faults);
    return std::move(wanted);
  }
};

}  // namespace

const tweaks::Setting* FindIn(std::span<const tweaks::Setting> settings, std::wstring_view id) {
  for (const tweaks::Setting& s : settings) {
    // Ids compare exactly, letter case included, unlike the absent word.
    if (s.id == id) return &s;
  }
  return nullptr;
}

std::wstring UnknownId(std::wstring_view id, std::span<const tweaks::Setting> settings) {
  std::wstring text = L"unknown setting " + Quote(id);
  const auto closest = ClosestIds(id, settings);
  // With close ids a and b this gives: unknown setting "x"; did you mean a, b? With none, it
  // points to the list verb instead.
  for (std::size_t i = 0; i < closest.size(); ++i) {
    text += i == 0 ? L"; did you mean " : L", ";
    text += closest[i];
  }
  text += closest.empty() ? L" (`marrowfen-cli list` shows every id)" : L"?";
  return text;
}

base::Result<std::vector<const tweaks::Setting*>, Faults> FindAll(
    std::span<const std::wstring> ids, std::span<const tweaks::Setting> settings) {
  std::vector<const tweaks::Setting*> found;
  Faults faults;
  for (const std::wstring& id : ids) {
    const tweaks::Setting* setting = FindIn(settings, id);
    if (setting == nullptr) {
      faults.push_back(UnknownId(id, settings));
    } else if (std::find(found.begin(), found.end(), setting) == found.end()) {
      found.push_back(setting);
    }
  }
  if (!faults.empty()) return faults;
  return found;
}

base::Result<std::vector<WantedSetting>, Faults> FromAssignments(
    std::span<const std::wstring> assignments, std::span<const tweaks::Setting> settings) {
  Collected collected;
  for (const std::wstring& assignment : assignments) {
    // Only the first '=' splits, so a value may hold '=': a=b=c gives id a and value b=c.
    const auto equals = assignment.find(L'=');
    if (equals == std::wstring::npos) {
      collected.faults.push_back(Quote(assignment) + L" is not ID=VALUE");
      continue;
    }
    const std::wstring_view value = std::wstring_view(assignment).substr(equals + 1);
    collected.Add(std::wstring_view(assignment).substr(0, equals), settings,
                  [value](const tweaks::Setting& s) { return WantedFromText(s, value); });
  }
  return std::move(collected).Result();
}

base::Result<std::vector<WantedSetting>, Faults> FromProfile(
    const formats::Profile& profile, std::span<const tweaks::Setting> settings) {
  Collected collected;
  for (const formats::ProfileEntry& entry : profile.settings) {
    // Entries are taken in the profile's order, so for two differing entries of one id the first
    // is kept and a fault is added.
    collected.Add(entry.id, settings,
                  [&entry](const tweaks::Setting& s) { return WantedFromProfile(s, entry.value); });
  }
  return std::move(collected).Result();
}

}  // namespace mf::cli
