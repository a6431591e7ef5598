// The value types a setting writes, value by value, found by running its own handlers: each
// state of the setting's kind (on and off for a check box or list item, a text, a number) is
// given to the handlers the window's controls use, over the registry as it is but with every
// change held back and taken down instead of made. A file that gives one of these values
// another type asks for something no setting of the program writes.
#pragma once

#include <cstdint>
#include <vector>

#include "registry/gateway.h"
#include "registry/registry_path.h"
#include "tweaks/settings_index.h"

namespace mf::tweaks {

struct WrittenType {
  registry::ValuePath path;  // as the handler names it
  std::uint32_t type = 0;
};

// Each value and type the setting's handlers write, once each, in the order first written.
// Reads go to `gateway`'s store (the DHCP box names its adapter from the registry); nothing
// is written to it.
[[nodiscard]] std::vector<WrittenType> WrittenTypes(const Setting& setting,
                                                    registry::Gateway& gateway);

}  // namespace mf::tweaks
