// A group of registry changes made by one click that take effect together or not at all.
// The changes are listed first and made by Finish: it reads what every value holds before
// writing any (one that cannot be read stops the click before anything is written), makes
// the changes in order, and on the first refusal puts the ones already made back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "registry/gateway.h"
#include "registry/registry_path.h"
#include "tweaks/status.h"

namespace mf::tweaks {

class ChangeSet {
 public:
  explicit ChangeSet(registry::Gateway& gateway) noexcept : gateway_(gateway) {}
  ChangeSet(const ChangeSet&) = delete;
  ChangeSet& operator=(const ChangeSet&) = delete;

  void WriteDword(const registry::ValueLocation& at, std::uint32_t value);
  // A missing value is no refusal: there is nothing to delete.
  void Delete(const registry::ValueLocation& at);

  // Makes the listed changes: success, or why none (or, when putting back failed too, not
  // all) of them took effect.
  [[nodiscard]] HandlerResult Finish();

 private:
  struct Step {
    bool deletes = false;
    registry::ValuePath at;
    std::uint32_t value = 0;  // a write's
  };

  registry::Gateway& gateway_;
  std::vector<Step> steps_;
};

}  // namespace mf::tweaks
