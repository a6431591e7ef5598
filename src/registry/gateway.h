// The one way the program reads and writes the registry.
//
// Values are addressed by their location (hive, key and name); keys by a hive and a subkey.
// Nothing here throws or shows anything. Reads give the empty text on any failure;
// changes report whether they took effect, so that callers can keep the window truthful.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "registry/store.h"
#include "registry/value_location.h"

namespace mf::registry {

class Gateway {
 public:
  explicit Gateway(Store& store) noexcept : store_(store) {}

  // Opens or creates the key and every missing parent.
  [[nodiscard]] Outcome CreateRegistryKey(Hive hive, std::wstring_view subkey) noexcept;
  // Stores a REG_DWORD, creating missing keys.
  [[nodiscard]] Outcome WriteDwordValue(const ValueLocation& at, std::uint32_t value) noexcept;
  // Stores a REG_SZ with its terminating NUL, creating missing keys.
  [[nodiscard]] Outcome WriteStringValue(const ValueLocation& at, std::wstring_view text) noexcept;
  // The value as text (see ValueText); the empty text when it is missing or unreadable.
  [[nodiscard]] std::wstring ReadValueText(const ValueLocation& at) noexcept;
  // The same with the outcome of the read, for callers that must tell a value that is
  // missing or unreadable from one that holds the empty text.
  struct TextRead {
    Outcome outcome;
    std::wstring text;
  };
  [[nodiscard]] TextRead ReadText(const ValueLocation& at) noexcept;
  // A value's type and exact bytes.
  [[nodiscard]] Outcome ReadValue(const ValueLocation& at, RawValue& out) noexcept;
  // Removes a value. A missing key or value is success: there is nothing to remove.
  [[nodiscard]] Outcome DeleteRegistryValue(const ValueLocation& at) noexcept;

  [[nodiscard]] Store& store() noexcept { return store_; }

 private:
  Store& store_;
};

}  // namespace mf::registry
