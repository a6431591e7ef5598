// The one way the program reads and writes the registry.
//
// Values are addressed by a full textual path; keys by a hive handle and a subkey.
// Nothing here throws or shows anything. Reads give the empty text on any failure;
// changes report whether they took effect, so that callers can keep the window truthful.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "registry/store.h"

namespace mf::registry {

class Gateway {
 public:
  explicit Gateway(Store& store) noexcept : store_(store) {}

  // Opens or creates the key under the hive handle (0x80000001 or 0x80000002).
  [[nodiscard]] Outcome CreateRegistryKey(std::uint32_t hive_handle,
                                          std::wstring_view subkey) noexcept;
  // Stores a REG_DWORD, creating missing keys.
  [[nodiscard]] Outcome WriteDwordValue(std::wstring_view path, std::uint32_t value) noexcept;
  // Stores a REG_SZ with its terminating NUL, creating missing keys.
  [[nodiscard]] Outcome WriteStringValue(std::wstring_view path, std::wstring_view text) noexcept;
  // The value as text (see ValueText); the empty text when it is missing or unreadable.
  [[nodiscard]] std::wstring ReadValueText(std::wstring_view path) noexcept;
  // The same with the outcome of the read, for callers that must tell a value that is
  // missing or unreadable from one that holds the empty text.
  struct TextRead {
    Outcome outcome;
    std::wstring text;
  };
  [[nodiscard]] TextRead ReadText(std::wstring_view path) noexcept;
  // A value's type and exact bytes, by full path.
  [[nodiscard]] Outcome ReadValue(std::wstring_view path, RawValue& out) noexcept;
  // Removes a value. A missing key or value is success: there is nothing to remove.
  [[nodiscard]] Outcome DeleteRegistryValue(std::uint32_t hive_handle, std::wstring_view subkey,
                                            std::wstring_view value_name) noexcept;

  [[nodiscard]] Store& store() noexcept { return store_; }

 private:
  Store& store_;
};

}  // namespace mf::registry
