#include "cli/changes.h"

#include <set>

#include "cli/ascii_case.h"
#include "cli/exit_code.h"
#include "cli/setting_text.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/transaction.h"
#include "tweaks/setting_access.h"
#include "tweaks/setting_group.h"
#include "tweaks/status.h"

namespace mf::cli {
namespace {

namespace error = registry::error;

// Deletes every value of the setting; a value that is not there is already as wanted.
registry::Outcome DeleteAll(const tweaks::Setting& setting, registry::Gateway& gateway,
                            registry::ValuePath& failed) {
  for (registry::ValuePath& v : tweaks::WrittenValues(setting, gateway)) {
    const registry::Outcome outcome = gateway.store().DeleteValue(v.hive, v.key, v.value);
    if (!outcome.ok() && outcome.error != error::kNotFound) {
      failed = std::move(v);
      return outcome;
    }
  }
  return {};
}

Made Refused(std::wstring message, registry::Transaction& group) {
  return {false, std::move(message), group.Rollback()};
}

std::wstring NotPutBack(const std::vector<registry::RestoreFailure>& failures) {
  std::wstring text = L"these values could not be put back:";
  for (const auto& f : failures) {
    text += L"\n  " + FullPath(f.path) + L" (error " + std::to_wstring(f.outcome.error) + L")";
  }
  return text;
}

void Print(const Plan& plan, Report& report, bool dry_run) {
  Json changes = Json::array();
  for (const ValueChange& c : plan.changes) {
    const tweaks::Setting& setting = *plan.settings[c.owner];
    report.Line(std::wstring(setting.id) + L"  " + FullPath(c.path) + L": " +
                ValueOrAbsent(c.before) + L" -> " + ValueOrAbsent(c.after));
    Json change = Json::object();
    change["id"] = JsonText(setting.id);
    change["path"] = JsonText(FullPath(c.path));
    change["before"] = JsonText(ValueOrAbsent(c.before));
    change["after"] = JsonText(ValueOrAbsent(c.after));
    changes.push_back(std::move(change));
  }
  report.document()["dry_run"] = dry_run;
  report.document()["changes"] = std::move(changes);
}

// The settings whose machine-wide values this process may not change, found by opening
// their keys (never by writing).
std::vector<std::wstring> NeedingAdmin(const Plan& plan, Environment& env) {
  std::set<std::wstring> checked;
  std::vector<std::wstring> needing;
  for (const ValueChange& c : plan.changes) {
    if (c.path.hive != registry::Hive::LocalMachine) continue;
    if (!checked.insert(FoldedAscii(c.path.key)).second) continue;
    if (!env.CheckWritable(c.path.hive, c.path.key).access_denied()) continue;
    needing.push_back(std::wstring(plan.settings[c.owner]->id) + L" (" + FullPath(c.path) + L")");
  }
  return needing;
}

bool NeedsRestart(const Plan& plan) {
  for (const ValueChange& c : plan.changes) {
    if (plan.settings[c.owner]->notes().effect == tweaks::Effect::Restart) return true;
  }
  return false;
}

}  // namespace

formats::Result<Plan, PlanFault> PlanSettings(std::span<const WantedSetting> wanted,
                                              registry::Store& store) {
  PreviewStore preview(store);
  registry::Gateway gateway(preview);
  Plan plan;
  for (const WantedSetting& w : wanted) {
    const tweaks::Setting& setting = *w.setting;
    if (tweaks::ReadSetting(setting, gateway).SameAs(w.state)) continue;
    preview.SetOwner(plan.settings.size());
    plan.settings.push_back(&setting);
    tweaks::HandlerResult result;
    if (w.state.kind == tweaks::StateKind::Absent) {
      registry::ValuePath failed;
      const registry::Outcome outcome = DeleteAll(setting, gateway, failed);
      if (!outcome.ok()) result = tweaks::ResultOf(outcome, FullPath(failed));
    } else {
      result = tweaks::ApplySetting(setting, w.state, gateway);
    }
    if (const auto& unreadable = preview.unreadable()) {
      return PlanFault{exit_code::kRefused,
                       std::wstring(setting.id) + L": " + FullPath(unreadable->first) +
                           L" cannot be read (error " + std::to_wstring(unreadable->second.error) +
                           L"), so its change could not be taken back"};
    }
    if (!result.ok()) {
      return PlanFault{exit_code::kRefused, tweaks::RefusalMessage(setting.caption, result)};
    }
  }
  plan.changes = preview.Changes();
  return plan;
}

Maker MakeSettings(const Plan& plan, std::span<const WantedSetting> wanted) {
  std::vector<WantedSetting> changing;
  for (const WantedSetting& w : wanted) {
    for (const tweaks::Setting* s : plan.settings) {
      if (s == w.setting) changing.push_back(w);
    }
  }
  return [changing = std::move(changing)](registry::Store& through) -> Made {
    registry::Transaction group(through);
    registry::Gateway gateway(group);
    std::vector<tweaks::SettingChange> handled;
    for (const WantedSetting& w : changing) {
      if (w.state.kind != tweaks::StateKind::Absent) {
        handled.push_back({w.setting, w.state});
        continue;
      }
      registry::ValuePath failed;
      const registry::Outcome outcome = DeleteAll(*w.setting, gateway, failed);
      if (!outcome.ok()) {
        return Refused(
            tweaks::RefusalMessage(w.setting->caption, tweaks::ResultOf(outcome, FullPath(failed))),
            group);
      }
    }
    const tweaks::GroupResult result = tweaks::ApplyAll(handled, gateway);
    if (result.ok()) return {};
    Made made = Refused(result.message, group);
    made.not_put_back.insert(made.not_put_back.begin(), result.not_put_back.begin(),
                             result.not_put_back.end());
    return made;
  };
}

formats::Result<Plan, PlanFault> PlanValues(std::span<const FileValue> values,
                                            registry::Store& store) {
  PreviewStore preview(store);
  Plan plan;
  for (const FileValue& v : values) {
    preview.SetOwner(plan.settings.size());
    plan.settings.push_back(v.setting);
    const auto& p = v.path;
    if (v.value) {
      (void)preview.SetValue(p.hive, p.key, p.value,
                             static_cast<registry::ValueType>(v.value->type), v.value->data.data(),
                             v.value->data.size());
    } else {
      (void)preview.DeleteValue(p.hive, p.key, p.value);
    }
    if (const auto& unreadable = preview.unreadable()) {
      return PlanFault{exit_code::kRefused, FullPath(unreadable->first) +
                                                L" cannot be read (error " +
                                                std::to_wstring(unreadable->second.error) +
                                                L"), so its change could not be taken back"};
    }
  }
  plan.changes = preview.Changes();
  return plan;
}

Maker MakeValues(const Plan& plan) {
  return [&plan](registry::Store& through) -> Made {
    registry::Transaction group(through);
    for (const ValueChange& c : plan.changes) {
      const auto& p = c.path;
      const registry::Outcome outcome =
          c.after ? group.SetValue(p.hive, p.key, p.value,
                                   static_cast<registry::ValueType>(c.after->type),
                                   c.after->data.data(), c.after->data.size())
                  : group.DeleteValue(p.hive, p.key, p.value);
      if (!outcome.ok() && !(outcome.error == error::kNotFound && !c.after)) {
        return Refused(tweaks::RefusalMessage(plan.settings[c.owner]->caption,
                                              tweaks::ResultOf(outcome, FullPath(p))),
                       group);
      }
    }
    return {};
  };
}

int Carry(const Plan& plan, const Maker& make, bool dry_run, Context& context, Report& report) {
  if (plan.changes.empty()) {
    Print(plan, report, dry_run);
    report.Line(L"Nothing to change: every setting already holds what was asked for.");
    return exit_code::kSuccess;
  }
  const std::vector<std::wstring> needing = NeedingAdmin(plan, context.env);
  if (dry_run) {
    Print(plan, report, true);
    report.Note(L"Dry run: nothing was changed.");
  }
  if (!needing.empty()) {
    std::wstring text = L"administrator rights are needed to change";
    for (const std::wstring& n : needing) text += L"\n  " + n;
    report.Error(text + (dry_run ? L"" : L"\nNothing was changed."));
    return exit_code::kNeedsAdmin;
  }
  if (dry_run) return exit_code::kSuccess;

  registry::Journal journal(context.store);
  const Made made = make(journal);
  if (!made.ok) {
    report.Error(made.message);
    if (!made.not_put_back.empty())
      report.Error(NotPutBack(made.not_put_back));
    else
      report.Note(L"Nothing was changed: what had been written was put back.");
    return exit_code::kRefused;
  }
  Print(plan, report, false);
  if (NeedsRestart(plan)) {
    report.Note(L"A restart is needed for these changes to take effect.");
    report.document()["restart_needed"] = true;
    return exit_code::kRestartNeeded;
  }
  return exit_code::kSuccess;
}

}  // namespace mf::cli
