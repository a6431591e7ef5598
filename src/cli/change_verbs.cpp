// set, apply and undo: the verbs that change the registry, each through a plan (see
// changes.h), over one cache of the values the run reads and writes (see run_cache.h).
#include "cli/changes.h"
#include "cli/exit_code.h"
#include "cli/input_file.h"
#include "cli/run_cache.h"
#include "cli/settings_file.h"
#include "cli/verbs.h"
#include "operations/backup.h"

namespace mf::cli {
namespace {

int Fail(const PlanFault& fault, Report& report, const std::wstring& file = {}) {
  for (const std::wstring& message : fault.messages) {
    report.Error(file.empty() ? message : std::wstring(file).append(L": ").append(message));
  }
  report.Note(L"Nothing was changed.");
  return fault.exit_code;
}

int ChangeSettings(std::span<const WantedSetting> wanted, bool dry_run, Context& context,
                   Report& report) {
  const auto plan = PlanSettings(wanted, context);
  if (!plan) return Fail(plan.error(), report);
  return Carry(*plan, dry_run, context, report);
}

int ImportValues(const std::wstring& path, std::span<const std::uint8_t> bytes,
                 operations::ValueRule rule, bool dry_run, Context& context, Report& report) {
  const auto plan = PlanRegFile(bytes, rule, context);
  if (!plan) return Fail(plan.error(), report, path);
  return Carry(*plan, dry_run, context, report);
}

// `rule` says what a .reg file may give the settings' values: a backup that undo found in the
// backup folder holds the values as they were, of any type; any other file is an import.
int ApplyFile(const std::wstring& path, operations::ValueRule rule, bool dry_run, Context& outer,
              Report& report) {
  outer.env.ExpectChanges();
  RunCache cache(outer.store);
  Context context{cache, outer.console, outer.env, outer.settings};
  const auto wants = ReadSettingsFile(path, context, report);
  if (!wants) return exit_code::kBadInput;
  report.document()["file"] = JsonText(path);
  if (wants->kind == FileKind::Profile) {
    return ChangeSettings(wants->settings, dry_run, context, report);
  }
  return ImportValues(path, wants->reg_bytes, rule, dry_run, context, report);
}

}  // namespace

int Set(const Command& command, Context& context, Report& report) {
  const auto wanted = FromAssignments(command.operands, context.settings);
  if (!wanted) {
    for (const std::wstring& fault : wanted.error()) report.Error(fault);
    return exit_code::kBadInput;
  }
  context.env.ExpectChanges();
  RunCache cache(context.store);
  Context cached{cache, context.console, context.env, context.settings};
  return ChangeSettings(*wanted, command.dry_run, cached, report);
}

int Apply(const Command& command, Context& context, Report& report) {
  return ApplyFile(command.operands.front(), operations::ValueRule::AsWritten, command.dry_run,
                   context, report);
}

int Undo(const Command& command, Context& context, Report& report) {
  std::wstring path;
  // A file named on the command line may come from anywhere, and is checked as an import is.
  operations::ValueRule rule = operations::ValueRule::AsWritten;
  if (!command.operands.empty()) {
    path = command.operands.front();
  } else {
    rule = operations::ValueRule::AsKept;
    const std::wstring folder = context.env.BackupFolder();
    path = operations::LatestBackup(context.env.files(), folder);
    if (path.empty()) {
      report.Error(L"there is no backup to put back in " +
                   (folder.empty() ? std::wstring(L"the backup folder") : folder));
      return exit_code::kBadInput;
    }
  }
  if (KindOfFile(path) != FileKind::Reg) {
    report.Error(path + L": a backup is a registry file (.reg)");
    return exit_code::kBadInput;
  }
  return ApplyFile(path, rule, false, context, report);
}

}  // namespace mf::cli
