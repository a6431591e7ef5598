// export FILE: the settings' current state as a profile (.json) or as a registry file (.reg)
// of every value they write: in full, the absent ones as null or as deletions, so that
// applying the file makes a machine the same; or, with --skip-absent, only those that hold a
// value, so that applying it changes nothing else. Reads through the gateway only: nothing is
// written to the registry.
#include "cli/deploy_export.h"
#include "cli/exit_code.h"
#include "cli/input_file.h"
#include "cli/setting_text.h"
#include "cli/verbs.h"
#include "cli/wanted.h"
#include "formats/profile.h"
#include "operations/export_settings.h"
#include "operations/files.h"
#include "registry/gateway.h"
#include "registry/user_hive.h"
#include "tweaks/setting_access.h"

namespace mf::cli {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every setting whose state a profile can hold, or with `skip_absent` every one that holds a
// value; the others are named in a note.
base::Result<Bytes, std::wstring> ProfileBytes(Context& context, Report& report, bool skip_absent,
                                               std::size_t& count) {
  registry::Gateway gateway(context.store);
  formats::Profile profile;
  for (const tweaks::Setting& setting : context.settings) {
    const tweaks::SettingState state = tweaks::ReadSetting(setting, gateway);
    if (skip_absent && state.kind == tweaks::StateKind::Absent) continue;
    if (auto value = ProfileValueOf(state)) {
      profile.settings.push_back({std::wstring(setting.id), std::move(*value)});
    } else {
      report.Note(L"left out: " + std::wstring(setting.id) + L" is " + StateText(state) +
                  L", which a profile cannot ask for");
    }
  }
  count = profile.settings.size();
  auto bytes = formats::WriteProfile(profile);
  if (!bytes) return bytes.error().message;
  return std::move(*bytes);
}

// Every value the settings write, as stored now; an absent one as "name"=-, or left out with
// `skip_absent`. Values that cannot be read are left out, and named in a note.
base::Result<Bytes, std::wstring> RegBytes(Context& context, Report& report, bool skip_absent,
                                           std::size_t& count) {
  registry::Gateway gateway(context.store);
  operations::ExportResult exported = operations::ExportSettings(gateway, !skip_absent);
  if (!exported.ok()) return exported.message;
  for (const registry::ValuePath& path : exported.unreadable) {
    report.Note(L"left out: " + registry::ValuePathText(path) + L" cannot be read");
  }
  count = exported.values;
  return std::move(exported.bytes);
}

}  // namespace

int Export(const Command& command, Context& context, Report& report) {
  if (!command.gpo_dir.empty()) return ExportPolicyFolder(command, context, report);
  if (!command.admx_dir.empty()) return ExportTemplate(command, context, report);
  const std::wstring& path = command.operands.front();
  const FileKind kind = KindOfFile(path);
  if (kind != FileKind::Profile && kind != FileKind::Reg) {
    report.Error(path +
                 L": export writes a profile (.json) or a registry file (.reg); Group Policy "
                 L"files are written with --gpo DIR");
    return exit_code::kBadInput;
  }
  if (context.users.targets.size() != 1) {
    report.Error(L"export writes the settings of one user: name one with --user");
    return exit_code::kBadInput;
  }
  // Another user's per-user settings are written as that user sees them, under
  // HKEY_CURRENT_USER, so that the file gives them to whoever it is applied for.
  registry::UserHiveStore of_user(context.store, context.users.targets.front().key);
  Context read = context.WithStore(
      context.users.OwnOnly() ? context.store : static_cast<registry::Store&>(of_user));
  std::size_t count = 0;
  auto bytes = kind == FileKind::Profile ? ProfileBytes(read, report, command.skip_absent, count)
                                         : RegBytes(read, report, command.skip_absent, count);
  if (!bytes) {
    report.Error(path + L": " + bytes.error());
    return exit_code::kBadInput;
  }
  if (const auto error = operations::WriteAtomically(context.env.files(), path, *bytes);
      error != operations::file_error::kSuccess) {
    report.Error(path + L": cannot be written (" + SystemError(error) + L")");
    return exit_code::kBadInput;
  }
  const std::wstring what = kind == FileKind::Profile ? L" settings" : L" values";
  report.Line(L"Exported " + std::to_wstring(count) + what + L" to " + path);
  report.document()["file"] = JsonText(path);
  report.document()[kind == FileKind::Profile ? "settings" : "values"] = count;
  return exit_code::kSuccess;
}

}  // namespace mf::cli
