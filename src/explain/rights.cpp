/*
 * Maps the two start-up facts onto one MachineAccess, and from it derives each setting's mark and
 * whether the restart button shows.
 */
#include "explain/rights.h"

namespace mf::explain {

MachineAccess RightsModel::access() const noexcept {
  // A writable key wins even when the process is not elevated; only an unwritable key tells the
  // other two cases apart.
  if (rights_.machine_writable) return MachineAccess::Writable;
  return rights_.elevated ? MachineAccess::Denied : MachineAccess::NeedsElevation;
}

bool RightsModel::ShowsRestartAsAdministrator() const noexcept {
  return access() == MachineAccess::NeedsElevation;
}

RightsMark RightsModel::MarkOf(const tweaks::Setting* setting) const noexcept {
  if (setting == nullptr || tweaks::ScopeOf(*setting) != tweaks::Scope::Machine) {
    return RightsMark::None;
  }
  switch (access()) {
    case MachineAccess::Writable:
      return RightsMark::None;
    case MachineAccess::NeedsElevation:
      return RightsMark::NeedsAdministrator;
    case MachineAccess::Denied:
      return RightsMark::Denied;
  }
  // Reached only for a value outside the enum's three.
  return RightsMark::None;
}

std::vector<const tweaks::Setting*> RightsModel::MarkedSettings() const {
  std::vector<const tweaks::Setting*> out;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    if (MarkOf(&s) != RightsMark::None) out.push_back(&s);
  }
  return out;
}

}  // namespace mf::explain
