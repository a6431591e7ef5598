#include "cli/settings_file.h"

#include <map>

#include "cli/ascii_case.h"
#include "cli/setting_text.h"
#include "formats/profile.h"

namespace mf::cli {
namespace {

constexpr std::size_t kMostNamesListed = 20;

std::optional<std::vector<WantedSetting>> ReadProfile(const std::wstring& path,
                                                      std::span<const std::uint8_t> bytes,
                                                      Context& context, Report& report) {
  const auto profile = formats::ParseProfile(bytes);
  if (!profile) {
    const formats::ProfileError& e = profile.error();
    std::wstring where = path;
    if (e.line != 0) where += L":" + std::to_wstring(e.line) + L":" + std::to_wstring(e.column);
    report.Error(where + L": " + e.message);
    return std::nullopt;
  }
  auto wanted = FromProfile(*profile, context.settings);
  if (!wanted) {
    for (const std::wstring& fault : wanted.error()) report.Error(path + L": " + fault);
    return std::nullopt;
  }
  return std::move(*wanted);
}

std::optional<std::vector<FileValue>> ReadRegValues(const std::wstring& path,
                                                    std::span<const std::uint8_t> bytes,
                                                    Context& context, Report& report) {
  const auto file = formats::ParseRegFile(bytes);
  if (!file) {
    const formats::RegError& e = file.error();
    std::wstring where = path;
    if (e.line != 0) where += L":" + std::to_wstring(e.line);
    report.Error(where + L": " + e.message);
    return std::nullopt;
  }
  registry::Gateway gateway(context.store);
  auto values = MarrowfenValues(*file, context.settings, gateway);
  if (!values) {
    for (const std::wstring& fault : values.error()) report.Error(path + L": " + fault);
    return std::nullopt;
  }
  return std::move(*values);
}

}  // namespace

formats::Result<std::vector<FileValue>, Faults> MarrowfenValues(
    const formats::RegFile& file, std::span<const tweaks::Setting> settings,
    registry::Gateway& gateway) {
  std::map<std::wstring, const tweaks::Setting*> owners;  // by folded full path
  for (const tweaks::Setting& setting : settings) {
    for (const registry::ValuePath& path : tweaks::WrittenValues(setting, gateway)) {
      owners.emplace(FoldedAscii(FullPath(path)), &setting);
    }
  }

  std::vector<FileValue> values;
  std::map<std::wstring, std::size_t> placed;  // by folded full path: the value's place
  Faults faults;
  std::vector<std::wstring> foreign;
  for (const formats::RegKey& key : file.keys) {
    const std::wstring key_name =
        std::wstring(formats::RootName(key.root)) + (key.key.empty() ? L"" : L"\\" + key.key);
    if (key.remove) {
      faults.push_back(L"[-" + key_name + L"] deletes a key; no setting deletes keys");
      continue;
    }
    const auto hive = key.hive();
    for (const formats::RegValue& value : key.values) {
      if (!hive || *hive == registry::Hive::ClassesRoot) {
        foreign.push_back(key_name + L"\\" + value.name);
        continue;
      }
      FileValue wanted{{*hive, key.key, value.name}, std::nullopt, nullptr};
      const std::wstring folded = FoldedAscii(FullPath(wanted.path));
      const auto owner = owners.find(folded);
      if (owner == owners.end()) {
        foreign.push_back(FullPath(wanted.path));
        continue;
      }
      wanted.setting = owner->second;
      if (!value.remove) wanted.value = value.value;
      // A value given twice takes its last value, as Registry Editor's import does.
      if (const auto it = placed.find(folded); it != placed.end()) {
        values[it->second] = std::move(wanted);
      } else {
        placed.emplace(folded, values.size());
        values.push_back(std::move(wanted));
      }
    }
  }
  if (!foreign.empty()) {
    std::wstring text = L"the file names " + std::to_wstring(foreign.size()) +
                        L" value(s) that no Marrowfen setting writes, so none of it is used:";
    for (std::size_t i = 0; i < foreign.size() && i < kMostNamesListed; ++i) {
      text += L"\n  " + foreign[i];
    }
    if (foreign.size() > kMostNamesListed) {
      text += L"\n  and " + std::to_wstring(foreign.size() - kMostNamesListed) + L" more";
    }
    faults.push_back(std::move(text));
  }
  if (!faults.empty()) return faults;
  return values;
}

std::optional<FileWants> ReadSettingsFile(const std::wstring& path, Context& context,
                                          Report& report) {
  FileWants wants;
  wants.kind = KindOfFile(path);
  if (wants.kind == FileKind::Unknown) {
    report.Error(path + L": a settings file is a profile (.json) or a registry file (.reg)");
    return std::nullopt;
  }
  const auto bytes = ReadInput(path, context, report);
  if (!bytes) return std::nullopt;
  if (wants.kind == FileKind::Profile) {
    auto settings = ReadProfile(path, *bytes, context, report);
    if (!settings) return std::nullopt;
    wants.settings = std::move(*settings);
  } else {
    auto values = ReadRegValues(path, *bytes, context, report);
    if (!values) return std::nullopt;
    wants.values = std::move(*values);
  }
  return wants;
}

}  // namespace mf::cli
