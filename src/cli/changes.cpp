#include "cli/changes.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/ascii_case.h"
#include "cli/exit_code.h"
#include "cli/group_policy.h"
#include "cli/setting_text.h"
#include "cli/value_index.h"
#include "cli/value_json.h"
#include "explain/describe.h"
#include "operations/import_settings.h"
#include "operations/reg_values.h"
#include "operations/run_recorder.h"
#include "operations/value_owners.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/user_hive.h"
#include "tweaks/setting_access.h"
#include "tweaks/setting_group.h"
#include "tweaks/status.h"

namespace mf::cli {
namespace {

namespace error = registry::error;
using registry::ValuePathText;

constexpr std::size_t kMostNamesListed = 20;

std::wstring Unreadable(const std::pair<registry::ValuePath, registry::Outcome>& value) {
  return ValuePathText(value.first) + L" cannot be read (error " +
         std::to_wstring(value.second.error) + L"), so its change could not be taken back";
}

// Gives the settings their states through `gateway`, whose writes land in `preview`: runs of
// settings with states go to the handlers together, and the changes keep the order in which
// the settings were given.
std::optional<PlanFault> GiveStates(std::span<const WantedSetting> wanted,
                                    registry::Gateway& gateway, const PreviewStore& preview) {
  std::vector<tweaks::SettingChange> handled;
  const auto hand_over = [&]() -> std::optional<PlanFault> {
    const tweaks::GroupResult result = tweaks::ApplyAll(handled, gateway);
    handled.clear();
    if (result.ok()) return std::nullopt;
    return PlanFault{exit_code::kRefused, {result.message}};
  };
  for (const WantedSetting& w : wanted) {
    if (w.state.kind != tweaks::StateKind::Absent) {
      handled.push_back({w.setting, w.state});
      continue;
    }
    if (auto fault = hand_over()) return fault;
    // Deletions go one setting at a time, so that a value the preview cannot read is named.
    const tweaks::HandlerResult removed = tweaks::ApplySetting(*w.setting, w.state, gateway);
    if (const auto& unreadable = preview.unreadable()) {
      return PlanFault{exit_code::kRefused,
                       {std::wstring(w.setting->id) + L": " + Unreadable(*unreadable)}};
    }
    if (!removed.ok()) {
      return PlanFault{exit_code::kRefused, {tweaks::RefusalMessage(w.setting->caption, removed)}};
    }
  }
  return hand_over();
}

// The changes of importing the file through `gateway`, whose writes land in `preview`.
std::optional<PlanFault> Import(std::span<const std::uint8_t> bytes, registry::Gateway& gateway,
                                const PreviewStore& preview) {
  const operations::ImportResult imported = operations::ImportRegFile(bytes, gateway);
  using Status = operations::ImportResult::Status;
  if (imported.status == Status::BadFile)
    return PlanFault{exit_code::kBadInput, {imported.message}};
  if (imported.status == Status::Foreign) {
    std::wstring text = L"the file names " + std::to_wstring(imported.foreign.size()) +
                        L" key(s) or value(s) that no Marrowfen setting writes, so none of it is "
                        L"used:";
    for (std::size_t i = 0; i < imported.foreign.size() && i < kMostNamesListed; ++i) {
      text += L"\n  " + imported.foreign[i];
    }
    if (imported.foreign.size() > kMostNamesListed) {
      text += L"\n  and " + std::to_wstring(imported.foreign.size() - kMostNamesListed) + L" more";
    }
    return PlanFault{exit_code::kBadInput, {text}};
  }
  if (const auto& unreadable = preview.unreadable()) {
    return PlanFault{exit_code::kRefused, {Unreadable(*unreadable)}};
  }
  if (!imported.ok()) return PlanFault{exit_code::kRefused, {imported.message}};
  return std::nullopt;
}

// The plan of a preview's changes, each with the setting that writes its value: the first of
// the run's settings, else of all settings, that declares it.
base::Result<Plan, PlanFault> PlanOf(const PreviewStore& preview, const Context& context) {
  registry::Gateway gateway(context.store);
  const auto all = tweaks::AllSettings();
  // Runs are almost always given all the settings: those are then indexed once.
  const bool given_all =
      context.settings.data() == all.data() && context.settings.size() == all.size();
  const operations::ValueOwners owners(
      {context.settings, given_all ? std::span<const tweaks::Setting>{} : all}, gateway);
  Plan plan;
  for (ValueChange& change : preview.Changes()) {
    const tweaks::Setting* owner = owners.Find(change.path);
    if (owner == nullptr) {
      return PlanFault{exit_code::kBadInput,
                       {ValuePathText(change.path) + L" is not a setting's value"}};
    }
    plan.changes.push_back({std::move(change), owner});
  }
  plan.writes_own_hive = preview.Touched(registry::Hive::CurrentUser);
  return plan;
}

// Whether local Group Policy sets each value of the plan: a change to one is put back at the
// next policy refresh.
std::vector<bool> ManagedByPolicy(const Plan& plan, Context& context, Report& report) {
  std::vector<bool> managed;
  if (plan.changes.empty()) return managed;
  const explain::PolicyOwnership& policy = GroupPolicy(context, report);
  managed.reserve(plan.changes.size());
  for (const PlannedChange& planned : plan.changes) {
    // Local Group Policy's user half applies to every user alike.
    const registry::ValuePath& path = planned.value.path;
    managed.push_back(policy.Owns(registry::AsCurrentUser(path).value_or(path)));
  }
  return managed;
}

// Whether the running Windows reads the values of the setting of a change.
bool Effective(const PlannedChange& planned, const tweaks::WindowsVersion& running) {
  return explain::ReadHere(*planned.setting, running);
}

void Print(const Plan& plan, Report& report, bool dry_run, const std::vector<bool>& managed,
           const tweaks::WindowsVersion& running) {
  const auto is_managed = [&managed](std::size_t i) { return i < managed.size() && managed[i]; };
  if (!report.json()) {
    for (std::size_t i = 0; i < plan.changes.size(); ++i) {
      const PlannedChange& planned = plan.changes[i];
      const ValueChange& c = planned.value;
      std::wstring line = std::wstring(planned.setting->id) + L"  " + ValuePathText(c.path) +
                          L": " + ValueOrAbsent(c.before) + L" -> " + ValueOrAbsent(c.after);
      if (is_managed(i)) line += L"  (" + std::wstring(kManagedByPolicy) + L")";
      report.Line(line);
    }
  } else {
    Json changes = Json::array();
    for (std::size_t i = 0; i < plan.changes.size(); ++i) {
      const PlannedChange& planned = plan.changes[i];
      const ValueChange& c = planned.value;
      Json change = Json::object();
      change["id"] = JsonText(planned.setting->id);
      change["path"] = JsonText(ValuePathText(c.path));
      change["before"] = JsonText(ValueOrAbsent(c.before));
      change["after"] = JsonText(ValueOrAbsent(c.after));
      change["before_value"] = ValueJson(c.before);
      change["after_value"] = ValueJson(c.after);
      change["managed_by_policy"] = is_managed(i);
      change["effective"] = Effective(planned, running);
      changes.push_back(std::move(change));
    }
    report.document()["dry_run"] = dry_run;
    report.document()["changes"] = std::move(changes);
  }
  const auto count = static_cast<std::size_t>(std::count(managed.begin(), managed.end(), true));
  if (count > 0) {
    report.Note(L"warning: local Group Policy sets " +
                (count == 1 ? std::wstring(L"a value") : std::to_wstring(count) + L" values") +
                L" of " + (dry_run ? L"these changes" : L"the changes made") +
                L" and puts its own back at the next policy refresh");
  }
}

// The settings whose machine-wide values, or values in another user's hive, this process may
// not change, found by opening their keys (never by writing).
std::vector<std::wstring> NeedingAdmin(const Plan& plan, Environment& env) {
  std::set<std::wstring> checked;
  std::vector<std::wstring> needing;
  for (const PlannedChange& planned : plan.changes) {
    const registry::ValuePath& p = planned.value.path;
    if (p.hive != registry::Hive::LocalMachine && p.hive != registry::Hive::Users) continue;
    if (!checked
             .insert(std::to_wstring(static_cast<std::uint32_t>(p.hive)) + L":" +
                     base::FoldedAscii(p.key))
             .second) {
      continue;
    }
    if (!env.CheckWritable(p.hive, p.key).access_denied()) continue;
    needing.push_back(std::wstring(planned.setting->id) + L" (" + ValuePathText(p) + L")");
  }
  return needing;
}

// The users' hives under HKEY_USERS that the plan changes and that are not loaded (the user
// signed out since): a value written there would not reach the user.
std::vector<std::wstring> UnloadedHives(const Plan& plan, Accounts& accounts) {
  std::vector<std::wstring> keys;
  for (const PlannedChange& planned : plan.changes) {
    const std::wstring_view key = registry::UserKeyOf(planned.value.path);
    if (key.empty()) continue;
    if (std::none_of(keys.begin(), keys.end(),
                     [key](const std::wstring& k) { return base::EqualsIgnoringCase(k, key); })) {
      keys.emplace_back(key);
    }
  }
  if (keys.empty()) return keys;
  const std::vector<std::wstring> loaded = accounts.LoadedHives();
  std::erase_if(keys, [&loaded](const std::wstring& key) {
    return std::any_of(loaded.begin(), loaded.end(),
                       [&key](const std::wstring& l) { return base::EqualsIgnoringCase(l, key); });
  });
  return keys;
}

std::wstring OwnHiveRefusal(const std::wstring& account) {
  return L"the program runs as " + account +
         L", an account that is not a person's: per-user settings would be changed in its own "
         L"hive, where no one who signs in sees them. Name the users with --user (a SID, "
         L"DOMAIN\\name, name, all or default), or give --user self to mean this account";
}

// A change that this Windows does not read waits for no restart.
bool NeedsRestart(const Plan& plan, const tweaks::WindowsVersion& running) {
  return std::any_of(plan.changes.begin(), plan.changes.end(), [&running](const PlannedChange& c) {
    return c.setting->notes().effect == tweaks::Effect::Restart && Effective(c, running);
  });
}

// One line for each setting changed whose values this Windows does not read, in the words
// of the window's status line.
void SayNotRead(const Plan& plan, const tweaks::WindowsVersion& running, Report& report) {
  std::set<const tweaks::Setting*> said;
  for (const PlannedChange& planned : plan.changes) {
    if (Effective(planned, running) || !said.insert(planned.setting).second) continue;
    report.Line(std::wstring(planned.setting->id) + L": " + std::wstring(kSavedNotRead));
  }
}

// What every value of the plan holds before the run: the run's backup.
std::vector<registry::EarlierValue> EarlierOf(const Plan& plan) {
  std::vector<registry::EarlierValue> earlier;
  earlier.reserve(plan.changes.size());
  for (const PlannedChange& planned : plan.changes) {
    const ValueChange& c = planned.value;
    earlier.push_back({c.path, c.before.has_value(), c.before.value_or(registry::RawValue{})});
  }
  return earlier;
}

std::wstring NotPutBack(const std::vector<registry::RestoreFailure>& failures) {
  std::wstring text = L"these values could not be put back:";
  for (const auto& f : failures) {
    text += L"\n  " + ValuePathText(f.path) + L" (error " + std::to_wstring(f.outcome.error) + L")";
  }
  return text;
}

}  // namespace

base::Result<Plan, PlanFault> PlanSettings(std::span<const WantedSetting> wanted,
                                           const Context& context) {
  PreviewStore preview(context.store);
  if (context.users.OwnOnly()) {
    registry::Gateway gateway(preview);
    if (auto fault = GiveStates(wanted, gateway, preview)) return std::move(*fault);
    return PlanOf(preview, context);
  }
  std::vector<WantedSetting> machine;
  std::vector<WantedSetting> per_user;
  for (const WantedSetting& w : wanted) {
    (tweaks::ScopeOf(*w.setting) == tweaks::Scope::Machine ? machine : per_user).push_back(w);
  }
  registry::Gateway gateway(preview);
  if (auto fault = GiveStates(machine, gateway, preview)) return std::move(*fault);
  if (!per_user.empty()) {
    for (const TargetUser& user : context.users.targets) {
      registry::UserHiveStore hive(preview, user.key);
      registry::Gateway of_user(hive);
      if (auto fault = GiveStates(per_user, of_user, preview)) {
        for (std::wstring& message : fault->messages) message += L" (for " + user.name + L")";
        return std::move(*fault);
      }
    }
  }
  return PlanOf(preview, context);
}

base::Result<Plan, PlanFault> PlanRegFile(std::span<const std::uint8_t> bytes,
                                          const Context& context) {
  PreviewStore preview(context.store);
  for (const TargetUser& user : context.users.targets) {
    // The file's machine-wide values are the same in each pass: the preview keeps them once.
    registry::UserHiveStore hive(preview, user.key);
    registry::Gateway gateway(user.key.empty() ? static_cast<registry::Store&>(preview) : hive);
    if (auto fault = Import(bytes, gateway, preview)) {
      if (!user.key.empty() && fault->exit_code == exit_code::kRefused) {
        for (std::wstring& message : fault->messages) message += L" (for " + user.name + L")";
      }
      return std::move(*fault);
    }
  }
  return PlanOf(preview, context);
}

base::Result<Plan, PlanFault> PlanPutBack(std::span<const registry::EarlierValue> values,
                                          const Context& context) {
  PreviewStore preview(context.store);
  for (const registry::EarlierValue& v : values) {
    const registry::Outcome outcome = registry::Restore(preview, v);
    if (const auto& unreadable = preview.unreadable()) {
      return PlanFault{exit_code::kRefused, {Unreadable(*unreadable)}};
    }
    if (!outcome.ok()) {
      return PlanFault{exit_code::kRefused,
                       {ValuePathText(v.path) + L" cannot be put back (error " +
                        std::to_wstring(outcome.error) + L")"}};
    }
  }
  return PlanOf(preview, context);
}

Made MakePlan(const Plan& plan, registry::Store& through) {
  // The plan holds what each value held before: a refusal puts back those already changed,
  // newest first, with nothing more to read.
  for (std::size_t done = 0; done < plan.changes.size(); ++done) {
    const PlannedChange& planned = plan.changes[done];
    const ValueChange& c = planned.value;
    const auto& p = c.path;
    registry::Outcome outcome =
        c.after ? through.SetValue(p.hive, p.key, p.value,
                                   static_cast<registry::ValueType>(c.after->type),
                                   c.after->data.data(), c.after->data.size())
                : through.DeleteValue(p.hive, p.key, p.value);
    if (!c.after && outcome.error == error::kNotFound) outcome = {};
    if (outcome.ok()) continue;
    Made refused{
        false, tweaks::RefusalMessage(planned.setting->caption, tweaks::ResultOf(outcome, p)), {}};
    while (done-- > 0) {
      const ValueChange& made = plan.changes[done].value;
      const registry::EarlierValue earlier{made.path, made.before.has_value(),
                                           made.before.value_or(registry::RawValue{})};
      if (const registry::Outcome put = registry::Restore(through, earlier); !put.ok()) {
        refused.not_put_back.push_back({made.path, put});
      }
    }
    return refused;
  }
  return {};
}

namespace {

// A run stopped by a refused change: the run log records whether everything written was put
// back, and the report says why it stopped and names each value that could not be put back.
int Stopped(const Made& made, operations::RunRecorder& recorder, Report& report) {
  recorder.Finish(made.not_put_back.empty() ? operations::RunEnd::RolledBack
                                            : operations::RunEnd::Partial);
  report.Error(made.message);
  if (!made.not_put_back.empty()) {
    report.Error(NotPutBack(made.not_put_back));
  } else {
    report.Note(L"Nothing was changed: what had been written was put back.");
  }
  return exit_code::kRefused;
}

void BeginRun(operations::RunRecorder& recorder, const RunIntent& intent) {
  if (intent.resume != nullptr) {
    recorder.Resume(*intent.resume);
  } else {
    recorder.Begin(intent.kind, intent.undoes);
  }
}

// An undo that finds every value already back is still recorded as a run, so that the next
// undo goes one run further back.
void RecordEmptyUndo(operations::RunRecorder& recorder, const RunIntent& intent, Report& report) {
  BeginRun(recorder, intent);
  if (const auto e = recorder.Record({}); e != operations::file_error::kSuccess) {
    report.Note(L"warning: the undo could not be recorded: " +
                operations::StoreRefusal(recorder.store(), e));
  }
  recorder.Finish(operations::RunEnd::Finished);
}

}  // namespace

int Carry(const Plan& plan, bool dry_run, Context& context, Report& report,
          const RunIntent& intent) {
  operations::RunRecorder recorder(context.env.files(), context.env.RunStore(),
                                   [&context] { return context.env.Now(); });
  const tweaks::WindowsVersion running = context.env.RunningWindows();
  if (plan.writes_own_hive && !context.users.refused_account.empty()) {
    report.Error(OwnHiveRefusal(context.users.refused_account));
    report.Note(L"Nothing was changed.");
    return exit_code::kNeedsUser;
  }
  if (plan.changes.empty()) {
    Print(plan, report, dry_run, {}, running);
    report.Line(L"Nothing to change: every value already holds what was asked for.");
    if (!dry_run && intent.kind == operations::RunKind::Undo)
      RecordEmptyUndo(recorder, intent, report);
    return exit_code::kSuccess;
  }
  const std::vector<std::wstring> unloaded = UnloadedHives(plan, context.env.accounts());
  const std::vector<std::wstring> needing = NeedingAdmin(plan, context.env);
  const std::vector<bool> managed = ManagedByPolicy(plan, context, report);
  if (dry_run) {
    Print(plan, report, true, managed, running);
    report.Note(L"Dry run: nothing was changed.");
  }
  if (!unloaded.empty()) {
    std::wstring text =
        L"these hives are not loaded (their users are not signed in), so no value "
        L"in them can be changed:";
    for (const std::wstring& key : unloaded) text += L"\n  HKEY_USERS\\" + key;
    report.Error(text);
    if (!dry_run) report.Note(L"Nothing was changed.");
    return exit_code::kRefused;
  }
  if (!needing.empty()) {
    std::wstring text = L"administrator rights are needed to change";
    for (const std::wstring& n : needing) text += L"\n  " + n;
    report.Error(text);
    if (!dry_run) report.Note(L"Nothing was changed.");
    return exit_code::kNeedsAdmin;
  }
  if (dry_run) return exit_code::kSuccess;

  // The backup, complete on disk before the first write; without one nothing is changed.
  BeginRun(recorder, intent);
  if (const auto e = recorder.Record(EarlierOf(plan)); e != operations::file_error::kSuccess) {
    const std::wstring why = operations::StoreRefusal(recorder.store(), e);
    report.Error(why);
    report.document()["backup_error"] = JsonText(why);
    report.Note(L"Nothing was changed.");
    return exit_code::kRefused;
  }
  registry::Journal journal(context.store);
  journal.SetListener(&recorder);
  Made made;
  try {
    made = MakePlan(plan, journal);
  } catch (...) {
    made = {false, L"stopped: out of memory", journal.Undo().failures};
  }
  report.document()["run"] = recorder.number();
  if (!made.ok) return Stopped(made, recorder, report);
  recorder.Finish(operations::RunEnd::Finished);
  Print(plan, report, false, managed, running);
  SayNotRead(plan, running, report);
  report.Line(L"Backup of the earlier values: " + recorder.path());
  report.document()["backup"] = JsonText(recorder.path());
  if (NeedsRestart(plan, running)) {
    report.Note(L"A restart is needed for these changes to take effect.");
    report.document()["restart_needed"] = true;
    return exit_code::kRestartNeeded;
  }
  return exit_code::kSuccess;
}

}  // namespace mf::cli
