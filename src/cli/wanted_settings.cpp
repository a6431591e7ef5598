#include "cli/wanted_settings.h"

#include <algorithm>

#include "cli/setting_text.h"
#include "cli/suggest.h"
#include "cli/wanted.h"

namespace mf::cli {
namespace {

// Adds the wanted state unless the setting is there already: the same state twice counts
// once, two different ones are a fault.
void Add(std::vector<WantedSetting>& out, Faults& faults, const tweaks::Setting& setting,
         tweaks::SettingState state) {
  for (const WantedSetting& w : out) {
    if (w.setting != &setting) continue;
    if (!w.state.SameAs(state)) {
      faults.push_back(std::wstring(setting.id) + L" is given two different values");
    }
    return;
  }
  out.push_back({&setting, std::move(state)});
}

}  // namespace

const tweaks::Setting* FindIn(std::span<const tweaks::Setting> settings, std::wstring_view id) {
  for (const tweaks::Setting& s : settings) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

std::wstring UnknownId(std::wstring_view id, std::span<const tweaks::Setting> settings) {
  std::wstring text = L"unknown setting " + Quote(id);
  const auto closest = ClosestIds(id, settings);
  for (std::size_t i = 0; i < closest.size(); ++i) {
    text += i == 0 ? L"; did you mean " : L", ";
    text += closest[i];
  }
  text += closest.empty() ? L" (`marrowfen-cli list` shows every id)" : L"?";
  return text;
}

formats::Result<std::vector<const tweaks::Setting*>, Faults> FindAll(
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

formats::Result<std::vector<WantedSetting>, Faults> FromAssignments(
    std::span<const std::wstring> assignments, std::span<const tweaks::Setting> settings) {
  std::vector<WantedSetting> wanted;
  Faults faults;
  for (const std::wstring& assignment : assignments) {
    const auto equals = assignment.find(L'=');
    if (equals == std::wstring::npos) {
      faults.push_back(Quote(assignment) + L" is not ID=VALUE");
      continue;
    }
    const std::wstring_view id = std::wstring_view(assignment).substr(0, equals);
    const tweaks::Setting* setting = FindIn(settings, id);
    if (setting == nullptr) {
      faults.push_back(UnknownId(id, settings));
      continue;
    }
    auto state = WantedFromText(*setting, std::wstring_view(assignment).substr(equals + 1));
    if (!state) {
      faults.push_back(state.error());
      continue;
    }
    Add(wanted, faults, *setting, std::move(*state));
  }
  if (!faults.empty()) return faults;
  return wanted;
}

formats::Result<std::vector<WantedSetting>, Faults> FromProfile(
    const formats::Profile& profile, std::span<const tweaks::Setting> settings) {
  std::vector<WantedSetting> wanted;
  Faults faults;
  for (const formats::ProfileEntry& entry : profile.settings) {
    const tweaks::Setting* setting = FindIn(settings, entry.id);
    if (setting == nullptr) {
      faults.push_back(UnknownId(entry.id, settings));
      continue;
    }
    auto state = WantedFromProfile(*setting, entry.value);
    if (!state) {
      faults.push_back(state.error());
      continue;
    }
    Add(wanted, faults, *setting, std::move(*state));
  }
  if (!faults.empty()) return faults;
  return wanted;
}

}  // namespace mf::cli
