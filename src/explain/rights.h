// What the window shows about administrator rights, decided from two facts found at
// start-up (rights_probe.h): whether the process is elevated, and whether a machine-wide
// key opens for writing. Rights in, marks and buttons out; nothing here touches Windows.
#pragma once

#include <vector>

#include "explain/describe.h"
#include "tweaks/settings_index.h"

namespace mf::explain {

struct Rights {
  bool elevated = false;          // the process token is elevated (TokenElevation)
  bool machine_writable = false;  // a machine-wide policies key opens with KEY_SET_VALUE
};

enum class MachineAccess {
  Writable,        // machine-wide values can be written: nothing to show
  NeedsElevation,  // not elevated: an elevated copy may write them
  Denied,          // elevated and still refused: restarting would not help
};

class RightsModel {
 public:
  explicit RightsModel(Rights rights) noexcept : rights_(rights) {}

  [[nodiscard]] MachineAccess access() const noexcept;
  // The "Restart as administrator" button shows only when an elevated copy could help.
  [[nodiscard]] bool ShowsRestartAsAdministrator() const noexcept;
  // The mark of a setting's controls: none for a setting of this user (or for null, a
  // control without a setting); for a machine-wide one, none when it can be written.
  [[nodiscard]] RightsMark MarkOf(const tweaks::Setting* setting) const noexcept;
  // Every setting that carries a mark, in the settings' order.
  [[nodiscard]] std::vector<const tweaks::Setting*> MarkedSettings() const;

 private:
  Rights rights_;
};

}  // namespace mf::explain
