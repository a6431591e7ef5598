// check FILE: the settings compared with a profile, or the values with a .reg file; one line
// per difference and exit 1 when there is any. Reads through the gateway only: nothing is
// written.
#include "cli/changes.h"
#include "cli/exit_code.h"
#include "cli/setting_json.h"
#include "cli/setting_text.h"
#include "cli/settings_file.h"
#include "cli/user_reads.h"
#include "cli/value_json.h"
#include "cli/verbs.h"
#include "formats/reg_file.h"
#include "registry/gateway.h"
#include "tweaks/setting_access.h"

namespace mf::cli {

using registry::ValuePathText;
namespace {

// Counts the values under every key of the .reg bytes: two keys with three and one values give 4,
// and bytes that do not parse give 0. It is only called after PlanRegFile has accepted the same
// bytes.
std::size_t ValueCount(std::span<const std::uint8_t> bytes) {
  std::size_t count = 0;
  if (const auto file = formats::ParseRegFile(bytes)) {
    for (const formats::RegKey& key : file->keys) count += key.values.size();
  }
  return count;
}

}  // namespace

// Exits kBadInput when the file cannot be read, kRefused or kBadInput when a .reg import cannot be
// planned, kDifferences when anything differs, and kSuccess otherwise. kVerbs gives check exactly
// one operand (Operands::One), the file.
int Check(const Command& command, Context& context, Report& report) {
  const std::wstring& path = command.operands.front();
  const auto wants = ReadSettingsFile(path, context, report);
  if (!wants) return exit_code::kBadInput;

  Json differences = Json::array();
  // Counts one comparison per setting per user the callback runs for, so a per-user setting
  // checked for three users adds 3.
  std::size_t compared = 0;
  for (const WantedSetting& wanted : wants->settings) {
    // A per-user setting is compared in each chosen user's hive.
    ForEachUserOf(
        *wanted.setting, context, [&](registry::Gateway& gateway, const TargetUser& user) {
          // Counted before the comparison, so matching settings count too; the total feeds the
          // "All N ... match" line.
          ++compared;
          const tweaks::SettingState state = tweaks::ReadSetting(*wanted.setting, gateway);
          if (state.SameAs(wanted.state)) return;
          report.Line(std::wstring(wanted.setting->id) + L": is " + StateText(state) +
                      L"; the profile has " + StateText(wanted.state) + ForUser(user));
          Json difference = Json::object();
          difference["id"] = JsonText(wanted.setting->id);
          // The user's name is recorded only when the user has a key; otherwise the entry carries
          // just the id.
          if (!user.key.empty()) difference["user"] = JsonText(user.name);
          Json found = Json::object();
          AddState(found, state);
          Json asked = Json::object();
          AddState(asked, wanted.state);
          difference["found"] = std::move(found);
          difference["wanted"] = std::move(asked);
          differences.push_back(std::move(difference));
        });
  }
  // The setting loop above has already run for this file. Here the planned import adds one
  // difference per value it would change.
  if (wants->kind != FileKind::Profile) {
    // The file's values that an import would change are the ones that differ.
    const auto plan = PlanRegFile(wants->reg_bytes, context);
    if (!plan) {
      for (const std::wstring& message : plan.error().messages) {
        report.Error(std::wstring(path).append(L": ").append(message));
      }
      // A refusal keeps its own exit code; any other planning failure counts as bad input.
      return plan.error().exit_code == exit_code::kRefused ? exit_code::kRefused
                                                           : exit_code::kBadInput;
    }
    // For a .reg file the total becomes the file's value count, replacing the comparisons counted
    // above. A file with 5 values reports "All 5 values ... match".
    compared = ValueCount(wants->reg_bytes);
    for (const PlannedChange& planned : plan->changes) {
      const ValueChange& c = planned.value;
      const tweaks::Setting& setting = *planned.setting;
      report.Line(ValuePathText(c.path) + L" (" + std::wstring(setting.id) + L"): is " +
                  ValueOrAbsent(c.before) + L"; the file has " + ValueOrAbsent(c.after));
      Json difference = Json::object();
      difference["id"] = JsonText(setting.id);
      difference["path"] = JsonText(ValuePathText(c.path));
      difference["found"] = JsonText(ValueOrAbsent(c.before));
      difference["wanted"] = JsonText(ValueOrAbsent(c.after));
      difference["found_value"] = ValueJson(c.before);
      difference["wanted_value"] = ValueJson(c.after);
      differences.push_back(std::move(difference));
    }
  }
  // The count is taken before differences is moved into the document below.
  const std::size_t differing = differences.size();
  report.document()["file"] = JsonText(path);
  report.document()["compared"] = compared;
  report.document()["differences"] = std::move(differences);
  // With differences, the per-difference lines are the whole text output and no summary line is
  // printed.
  if (differing > 0) return exit_code::kDifferences;
  report.Line(L"All " + std::to_wstring(compared) +
              (wants->kind == FileKind::Profile ? L" settings" : L" values") + L" of " + path +
              L" match");
  return exit_code::kSuccess;
}

}  // namespace mf::cli
