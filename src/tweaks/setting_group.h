// Wanted states for many settings at once, all or nothing: what the console program's
// "set" and "apply" make of a command line or a profile.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "registry/earlier_values.h"
#include "registry/gateway.h"
#include "tweaks/setting_state.h"
#include "tweaks/settings_index.h"
#include "tweaks/status.h"

namespace mf::tweaks {

struct SettingChange {
  const Setting* setting = nullptr;
  SettingState wanted;
};

struct GroupResult {
  [[nodiscard]] bool ok() const noexcept { return failed == nullptr; }

  const Setting* failed = nullptr;  // the setting that stopped the group
  HandlerResult refusal;            // why (its not_put_back counts what stayed changed)
  std::vector<registry::RestoreFailure> not_put_back;
  std::wstring message;  // one plain line, "Not saved: ...", empty on success
};

// Gives every setting its wanted state through the window's handlers. Nothing is written
// when a wanted state is of the wrong kind or when what a value holds before cannot be
// read; on the first refused change, every value the group changed is put back.
[[nodiscard]] GroupResult ApplyAll(std::span<const SettingChange> changes,
                                   registry::Gateway& gateway);

}  // namespace mf::tweaks
