// Changes to the registry from the console program: first worked out in full over a preview
// (every value that would change, with what it holds now), then checked for the rights they
// need, and only then made through the run's journal, all of them or none, with a backup of
// the values they change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/context.h"
#include "cli/preview_store.h"
#include "cli/report.h"
#include "cli/wanted_settings.h"
#include "base/result.h"
#include "operations/run_file.h"
#include "operations/run_log.h"
#include "registry/earlier_values.h"

namespace mf::cli {

// A value to change and the setting it belongs to.
struct PlannedChange {
  ValueChange value;
  const tweaks::Setting* setting = nullptr;
};

struct Plan {
  std::vector<PlannedChange> changes;  // in the order of their first change
  // Whether the run writes a value under HKEY_CURRENT_USER, changed or not: a per-user
  // setting of the account running the program.
  bool writes_own_hive = false;
};

struct PlanFault {
  int exit_code = 0;
  std::vector<std::wstring> messages;
};

// How making the changes ended: done, or refused with every change put back that could be.
struct Made {
  bool ok = true;
  std::wstring message;  // why not, in one line
  std::vector<registry::RestoreFailure> not_put_back;
};

// The changes of giving each setting its wanted state: the settings given all at once to the
// window's own handlers (ApplyAll; for Absent, deletions of the setting's values) over a
// preview, which keeps what they write. With users chosen (--user), the machine-wide settings
// are given once and the per-user ones to each user's hive in turn, all in one plan. A
// handler that refuses (no network adapter for the DHCP box, say) or a value whose state
// cannot be read stops the plan with exit 3.
[[nodiscard]] base::Result<Plan, PlanFault> PlanSettings(std::span<const WantedSetting> wanted,
                                                         const Context& context);

// The changes of importing a .reg file, as the window's Import makes them, over a preview
// (with users chosen, its HKEY_CURRENT_USER values into each user's hive). A file that does
// not parse, names values no setting writes, or gives one a value that could not be read back
// or of a type its setting never writes stops the plan with exit 2, one whose values cannot be
// read first with exit 3.
[[nodiscard]] base::Result<Plan, PlanFault> PlanRegFile(std::span<const std::uint8_t> bytes,
                                                        const Context& context);

// The changes of putting back what these values held (an earlier run's backup): each must be
// a value some setting writes (exit 2 otherwise); one whose state cannot be read stops the plan
// with exit 3.
[[nodiscard]] base::Result<Plan, PlanFault> PlanPutBack(
    std::span<const registry::EarlierValue> values, const Context& context);

// Makes exactly the plan's changes through `through` (the run's journal), as one group: on
// the first refusal, every change made is put back as the plan found it.
[[nodiscard]] Made MakePlan(const Plan& plan, registry::Store& through);

// What a run that changes values is, for the run log.
struct RunIntent {
  operations::RunKind kind = operations::RunKind::Set;
  std::uint32_t undoes = 0;                      // the run an undo puts back
  const operations::RunEntry* resume = nullptr;  // the undo of it that was cut off, to finish
};

// Refuses a plan that writes under HKEY_CURRENT_USER when the program runs as an account that
// is not a person's and no --user was given (exit 5, nothing written). Lists the plan's
// changes, one line per value, each marked where local Group Policy sets the value (with a
// warning that policy puts its own back), and with `dry_run` stops there (exit 0, or 4 when
// administrator rights would be needed). Otherwise checks that every user's hive it changes
// is loaded (exit 3) and that every machine-wide key and other user's key may be changed
// (exit 4 when one may not, before anything is written), writes the run's backup
// of the values to change, complete on disk (exit 3 when it cannot be: nothing is changed
// without one), makes the changes through the run's journal (exit 3 when one is refused) and
// returns 3010 when a setting changed takes effect only after a restart, 0 otherwise. A
// change of a setting that the running Windows does not read is "effective": false in the
// JSON, is said so in a line of its own, and never asks for a restart. An undo that finds
// nothing to change is still recorded, so that its run counts as undone.
[[nodiscard]] int Carry(const Plan& plan, bool dry_run, Context& context, Report& report,
                        const RunIntent& intent);

}  // namespace mf::cli
