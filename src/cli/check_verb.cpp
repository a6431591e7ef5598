// check FILE: the settings compared with a profile, or the values with a .reg file; one line
// per difference and exit 1 when there is any. Reads through the gateway only: nothing is
// written.
#include "cli/exit_code.h"
#include "cli/setting_json.h"
#include "cli/setting_text.h"
#include "cli/settings_file.h"
#include "cli/verbs.h"
#include "registry/gateway.h"
#include "tweaks/setting_access.h"

namespace mf::cli {
namespace {

bool SameValue(const std::optional<registry::RawValue>& a,
               const std::optional<registry::RawValue>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->type == b->type && a->data == b->data);
}

}  // namespace

int Check(const Command& command, Context& context, Report& report) {
  const std::wstring& path = command.operands.front();
  const auto wants = ReadSettingsFile(path, context, report);
  if (!wants) return exit_code::kBadInput;

  registry::Gateway gateway(context.store);
  Json differences = Json::array();
  std::size_t compared = 0;
  for (const WantedSetting& wanted : wants->settings) {
    ++compared;
    const tweaks::SettingState state = tweaks::ReadSetting(*wanted.setting, gateway);
    if (state.SameAs(wanted.state)) continue;
    report.Line(std::wstring(wanted.setting->id) + L": is " + StateText(state) +
                L"; the profile has " + StateText(wanted.state));
    Json difference = Json::object();
    difference["id"] = JsonText(wanted.setting->id);
    Json found = Json::object();
    AddState(found, state);
    Json asked = Json::object();
    AddState(asked, wanted.state);
    difference["found"] = std::move(found);
    difference["wanted"] = std::move(asked);
    differences.push_back(std::move(difference));
  }
  for (const FileValue& wanted : wants->values) {
    ++compared;
    std::optional<registry::RawValue> now(std::in_place);
    const registry::Outcome read =
        context.store.QueryValue(wanted.path.hive, wanted.path.key, wanted.path.value, *now);
    std::wstring found_text;
    if (read.error == registry::error::kNotFound) {
      now.reset();
    } else if (!read.ok()) {
      found_text = L"unreadable (error " + std::to_wstring(read.error) + L")";
    }
    if (read.ok() || read.error == registry::error::kNotFound) {
      if (SameValue(now, wanted.value)) continue;
      found_text = ValueOrAbsent(now);
    }
    report.Line(FullPath(wanted.path) + L" (" + std::wstring(wanted.setting->id) + L"): is " +
                found_text + L"; the file has " + ValueOrAbsent(wanted.value));
    Json difference = Json::object();
    difference["id"] = JsonText(wanted.setting->id);
    difference["path"] = JsonText(FullPath(wanted.path));
    difference["found"] = JsonText(found_text);
    difference["wanted"] = JsonText(ValueOrAbsent(wanted.value));
    differences.push_back(std::move(difference));
  }

  const std::size_t differing = differences.size();
  report.document()["file"] = JsonText(path);
  report.document()["compared"] = compared;
  report.document()["differences"] = std::move(differences);
  if (differing > 0) return exit_code::kDifferences;
  report.Line(L"All " + std::to_wstring(compared) +
              (wants->kind == FileKind::Profile ? L" settings" : L" values") + L" of " + path +
              L" match");
  return exit_code::kSuccess;
}

}  // namespace mf::cli
