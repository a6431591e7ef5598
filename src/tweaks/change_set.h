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

  void WriteDword(std::wstring_view path, std::uint32_t value);
  // A missing value is no refusal: there is nothing to delete.
  void Delete(std::uint32_t hive_handle, std::wstring_view subkey, std::wstring_view name);

  // Makes the listed changes: success, or why none (or, when putting back failed too, not
  // all) of them took effect.
  [[nodiscard]] HandlerResult Finish();

 private:
  struct Step {
    bool deletes = false;
    std::wstring path;              // a write's full path
    std::uint32_t hive_handle = 0;  // a deletion's key and value
    std::wstring subkey;
    std::wstring name;
    std::uint32_t value = 0;
  };

  registry::Gateway& gateway_;
  std::vector<Step> steps_;
};

}  // namespace mf::tweaks
