// set, apply and reset: the verbs that change the registry, each through a plan (see
// changes.h), over one cache of the values the run reads and writes (see run_cache.h). undo is
// in undo_verb.cpp.
#include "cli/changes.h"
#include "cli/exit_code.h"
#include "cli/input_file.h"
#include "cli/reset_settings.h"
#include "cli/run_cache.h"
#include "cli/settings_file.h"
#include "cli/verbs.h"

namespace mf::cli {
namespace {

// Prefixes each message with the file when one is given, as "a.reg: message". It returns the
// fault's own exit code, since a plan fault comes before any write.
int Fail(const PlanFault& fault, Report& report, const std::wstring& file = {}) {
  for (const std::wstring& message : fault.messages) {
    report.Error(file.empty() ? message : std::wstring(file).append(L": ").append(message));
  }
  report.Note(L"Nothing was changed.");
  return fault.exit_code;
}

// Only a plan that is worked out in full reaches Carry; a fault stops the run at this step.
int ChangeSettings(std::span<const WantedSetting> wanted, bool dry_run, Context& context,
                   Report& report, const RunIntent& intent) {
  const auto plan = PlanSettings(wanted, context);
  if (!plan) return Fail(plan.error(), report);
  return Carry(*plan, dry_run, context, report, intent);
}

int ApplyFile(const std::wstring& path, bool dry_run, Context& outer, Report& report) {
  // ExpectChanges runs before the file is read. The cache over outer.store is then shared by
  // reading, planning and carrying.
  outer.env.ExpectChanges();
  RunCache cache(outer.store);
  Context context = outer.WithStore(cache);
  const auto wants = ReadSettingsFile(path, context, report);
  if (!wants) return exit_code::kBadInput;
  // Recorded only once the file has been read; a file that cannot be read returns kBadInput
  // without it.
  report.document()["file"] = JsonText(path);
  // A profile goes through the settings path. Other files are planned as .reg imports, logged as
  // Import for FileKind::Reg and as Apply otherwise.
  if (wants->kind == FileKind::Profile) {
    return ChangeSettings(wants->settings, dry_run, context, report, {operations::RunKind::Apply});
  }
  const auto plan = PlanRegFile(wants->reg_bytes, context);
  if (!plan) return Fail(plan.error(), report, path);
  const auto kind =
      wants->kind == FileKind::Reg ? operations::RunKind::Import : operations::RunKind::Apply;
  return Carry(*plan, dry_run, context, report, {kind});
}

}  // namespace

int Set(const Command& command, Context& context, Report& report) {
  // Operands are parsed before any cache is made; every fault is reported, not just the first.
  const auto wanted = FromAssignments(command.operands, context.settings);
  if (!wanted) {
    for (const std::wstring& fault : wanted.error()) report.Error(fault);
    return exit_code::kBadInput;
  }
  context.env.ExpectChanges();
  RunCache cache(context.store);
  Context cached = context.WithStore(cache);
  return ChangeSettings(*wanted, command.dry_run, cached, report, {operations::RunKind::Set});
}

int Reset(const Command& command, Context& context, Report& report) {
  const auto reset = ResetOf(command, context.settings);
  if (!reset) {
    for (const std::wstring& fault : reset.error()) report.Error(fault);
    return exit_code::kBadInput;
  }
  // These settings are reported twice: in a note for people and as the "not_known" array in the
  // JSON. Only reset->wanted is planned.
  if (!reset->not_known.empty()) {
    std::wstring text =
        L"Left as they are, since what a clean Windows holds for them is not known:";
    Json ids = Json::array();
    for (const tweaks::Setting* s : reset->not_known) {
      text += L"\n  " + std::wstring(s->id);
      ids.push_back(JsonText(s->id));
    }
    report.Note(text);
    report.document()["not_known"] = std::move(ids);
  }
  context.env.ExpectChanges();
  RunCache cache(context.store);
  Context cached{cache, context.console, context.env, context.settings};
  return ChangeSettings(reset->wanted, command.dry_run, cached, report,
                        {operations::RunKind::Reset});
}

int Apply(const Command& command, Context& context, Report& report) {
  // Only the first operand is used as the file path, so the command must carry at least one.
  return ApplyFile(command.operands.front(), command.dry_run, context, report);
}

}  // namespace mf::cli
