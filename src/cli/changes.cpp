#include "cli/changes.h"

#include <algorithm>
#include <set>

#include "cli/ascii_case.h"
#include "cli/exit_code.h"
#include "cli/setting_text.h"
#include "operations/backup.h"
#include "operations/import_settings.h"
#include "operations/reg_values.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/transaction.h"
#include "tweaks/setting_access.h"
#include "tweaks/setting_group.h"
#include "tweaks/status.h"

namespace mf::cli {
namespace {

namespace error = registry::error;
using registry::ValuePathText;

constexpr std::size_t kMostNamesListed = 20;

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

std::wstring Unreadable(const std::pair<registry::ValuePath, registry::Outcome>& value) {
  return ValuePathText(value.first) + L" cannot be read (error " +
         std::to_wstring(value.second.error) + L"), so its change could not be taken back";
}

// The setting that writes a value: from the run's settings, else from all of them.
const tweaks::Setting* OwnerOf(const registry::ValuePath& path, const Context& context) {
  registry::Gateway gateway(context.store);
  for (const auto settings : {context.settings, tweaks::AllSettings()}) {
    for (const tweaks::Setting& s : settings) {
      for (const registry::ValuePath& v : tweaks::WrittenValues(s, gateway)) {
        if (operations::SameValue(v, path)) return &s;
      }
    }
  }
  return nullptr;
}

void Print(const Plan& plan, Report& report, bool dry_run) {
  Json changes = Json::array();
  for (const ValueChange& c : plan.changes) {
    const tweaks::Setting& setting = *plan.settings[c.owner];
    report.Line(std::wstring(setting.id) + L"  " + ValuePathText(c.path) + L": " +
                ValueOrAbsent(c.before) + L" -> " + ValueOrAbsent(c.after));
    Json change = Json::object();
    change["id"] = JsonText(setting.id);
    change["path"] = JsonText(ValuePathText(c.path));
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
    needing.push_back(std::wstring(plan.settings[c.owner]->id) + L" (" + ValuePathText(c.path) +
                      L")");
  }
  return needing;
}

bool NeedsRestart(const Plan& plan) {
  return std::any_of(plan.changes.begin(), plan.changes.end(), [&plan](const ValueChange& c) {
    return plan.settings[c.owner]->notes().effect == tweaks::Effect::Restart;
  });
}

// The backup of a run: written once, before the first change, with what every value of the
// plan holds now; the journal adds any value the plan did not foresee.
class RunBackup final : public registry::JournalListener {
 public:
  RunBackup(const Plan& plan, Environment& env, Report& report)
      : backup_(env.files(), env.BackupFolder(), [&env] { return env.Now(); }) {
    backup_.on_news = [&report](const operations::BackupNews& news) {
      if (news.kind == operations::BackupNews::Kind::Failed) {
        report.Note(L"warning: " + news.message);
        report.document()["backup_error"] = JsonText(news.message);
      }
    };
    for (const ValueChange& c : plan.changes) {
      earlier_.push_back({c.path, c.before.has_value(), c.before.value_or(registry::RawValue{})});
    }
    backup_.Kept(earlier_);
  }

  void Kept(std::span<const registry::EarlierValue> kept) noexcept override {
    try {
      bool grew = false;
      for (const registry::EarlierValue& k : kept) {
        const bool known = std::any_of(earlier_.begin(), earlier_.end(), [&k](const auto& e) {
          return operations::SameValue(e.path, k.path);
        });
        if (!known) {
          earlier_.push_back(k);
          grew = true;
        }
      }
      if (grew) backup_.Kept(earlier_);
    } catch (...) {
      // Out of memory: the backup keeps what it had.
    }
  }

  [[nodiscard]] const std::wstring& path() const noexcept { return backup_.path(); }

 private:
  operations::Backup backup_;
  std::vector<registry::EarlierValue> earlier_;
};

std::wstring NotPutBack(const std::vector<registry::RestoreFailure>& failures) {
  std::wstring text = L"these values could not be put back:";
  for (const auto& f : failures) {
    text += L"\n  " + ValuePathText(f.path) + L" (error " + std::to_wstring(f.outcome.error) + L")";
  }
  return text;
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
      if (!outcome.ok()) result = tweaks::ResultOf(outcome, ValuePathText(failed));
    } else {
      result = tweaks::ApplySetting(setting, w.state, gateway);
    }
    if (const auto& unreadable = preview.unreadable()) {
      return PlanFault{exit_code::kRefused,
                       {std::wstring(setting.id) + L": " + Unreadable(*unreadable)}};
    }
    if (!result.ok()) {
      return PlanFault{exit_code::kRefused, {tweaks::RefusalMessage(setting.caption, result)}};
    }
  }
  plan.changes = preview.Changes();
  return plan;
}

Maker MakeSettings(const Plan& plan, std::span<const WantedSetting> wanted) {
  std::vector<WantedSetting> changing;
  for (const WantedSetting& w : wanted) {
    if (std::find(plan.settings.begin(), plan.settings.end(), w.setting) != plan.settings.end()) {
      changing.push_back(w);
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
        return {false,
                tweaks::RefusalMessage(w.setting->caption,
                                       tweaks::ResultOf(outcome, ValuePathText(failed))),
                group.Rollback()};
      }
    }
    const tweaks::GroupResult result = tweaks::ApplyAll(handled, gateway);
    if (result.ok()) return {};
    Made made{false, result.message, group.Rollback()};
    made.not_put_back.insert(made.not_put_back.begin(), result.not_put_back.begin(),
                             result.not_put_back.end());
    return made;
  };
}

formats::Result<Plan, PlanFault> PlanRegFile(std::span<const std::uint8_t> bytes,
                                             const Context& context) {
  PreviewStore preview(context.store);
  registry::Gateway gateway(preview);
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

  Plan plan;
  plan.changes = preview.Changes();
  for (ValueChange& c : plan.changes) {
    c.owner = plan.settings.size();
    plan.settings.push_back(OwnerOf(c.path, context));
    if (plan.settings.back() == nullptr) {
      return PlanFault{exit_code::kBadInput,
                       {ValuePathText(c.path) + L" is not a setting's value"}};
    }
  }
  return plan;
}

Maker MakeRegFile(std::span<const std::uint8_t> bytes) {
  return [bytes](registry::Store& through) -> Made {
    registry::Gateway gateway(through);
    operations::ImportResult imported = operations::ImportRegFile(bytes, gateway);
    if (imported.ok()) return {};
    return {false, std::move(imported.message), std::move(imported.not_put_back)};
  };
}

int Carry(const Plan& plan, const Maker& make, bool dry_run, Context& context, Report& report) {
  if (plan.changes.empty()) {
    Print(plan, report, dry_run);
    report.Line(L"Nothing to change: every value already holds what was asked for.");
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
    report.Error(text);
    if (!dry_run) report.Note(L"Nothing was changed.");
    return exit_code::kNeedsAdmin;
  }
  if (dry_run) return exit_code::kSuccess;

  registry::Journal journal(context.store);
  RunBackup backup(plan, context.env, report);
  journal.SetListener(&backup);
  Made made;
  try {
    made = make(journal);
  } catch (...) {
    made = {false, L"stopped: out of memory", journal.Undo().failures};
  }
  if (!made.ok) {
    report.Error(made.message);
    if (!made.not_put_back.empty()) {
      report.Error(NotPutBack(made.not_put_back));
    } else {
      report.Note(L"Nothing was changed: what had been written was put back.");
      // Nothing to put back from this run: its backup would only hide the one before.
      if (!backup.path().empty()) (void)context.env.files().Remove(backup.path());
    }
    return exit_code::kRefused;
  }
  Print(plan, report, false);
  if (!backup.path().empty()) {
    report.Line(L"Backup of the earlier values: " + backup.path());
    report.document()["backup"] = JsonText(backup.path());
  }
  if (NeedsRestart(plan)) {
    report.Note(L"A restart is needed for these changes to take effect.");
    report.document()["restart_needed"] = true;
    return exit_code::kRestartNeeded;
  }
  return exit_code::kSuccess;
}

}  // namespace mf::cli
