// A group of registry changes made by one click that take effect together or not at all:
// each value is read before it is changed, and when a change is refused the ones already
// made are put back as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "registry/gateway.h"
#include "tweaks/status.h"

namespace mf::tweaks {

class ChangeSet {
 public:
  explicit ChangeSet(registry::Gateway& gateway) noexcept : gateway_(gateway) {}
  ChangeSet(const ChangeSet&) = delete;
  ChangeSet& operator=(const ChangeSet&) = delete;

  // Each returns false once a change has been refused; later calls then do nothing.
  bool WriteDword(std::wstring_view path, std::int16_t value);
  bool Delete(std::uint32_t hive_handle, std::wstring_view subkey, std::wstring_view name);

  // Success, or the first refusal after the earlier changes have been undone.
  [[nodiscard]] HandlerResult Finish();

 private:
  struct Before {
    registry::Hive hive;
    std::wstring key;
    std::wstring name;
    bool existed;
    registry::RawValue value;
  };
  void Remember(registry::Hive hive, std::wstring_view key, std::wstring_view name);

  registry::Gateway& gateway_;
  std::vector<Before> undo_;
  HandlerResult failure_;
  bool failed_ = false;
};

}  // namespace mf::tweaks
