// The real registry, through the Win32 W functions, always in the 64-bit view so that a
// 32-bit build reads and writes the policies that 64-bit Windows applies.
#pragma once

#include "registry/store.h"

namespace mf::registry {

class Win32Store final : public Store {
 public:
  Outcome CreateKey(Hive hive, std::wstring_view key) noexcept override;
  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                     RawValue& out) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;
};

}  // namespace mf::registry
