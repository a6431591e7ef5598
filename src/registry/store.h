// The storage interface under the gateway: a real Win32 registry or an in-memory one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "registry/registry_path.h"

namespace mf::registry {

// Registry value types, numbered as in the Win32 API.
enum class ValueType : std::uint32_t {
  None = 0,
  String = 1,
  ExpandString = 2,
  Binary = 3,
  Dword = 4,
  DwordBigEndian = 5,
  Link = 6,
  MultiString = 7,
  Qword = 11,
};

// A value exactly as stored: its type and its bytes.
struct RawValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

// Win32 error codes the portable code needs to name.
namespace error {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kNotFound = 2;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kNotEnoughMemory = 8;
// Not a registry answer: the change was not made because no backup of what the value held
// could be written first (ERROR_CANNOT_MAKE, which no registry call returns).
inline constexpr std::uint32_t kNoBackup = 82;
inline constexpr std::uint32_t kInvalidParameter = 87;
inline constexpr std::uint32_t kBadPathname = 161;
inline constexpr std::uint32_t kMoreData = 234;  // a value larger than kMaxValueBytes
}  // namespace error

// The outcome of a registry change: 0 when it took effect, otherwise a Win32 error code.
struct Outcome {
  std::uint32_t error = error::kSuccess;

  [[nodiscard]] constexpr bool ok() const noexcept { return error == error::kSuccess; }
  [[nodiscard]] constexpr bool access_denied() const noexcept {
    return error == error::kAccessDenied;
  }
  friend constexpr bool operator==(Outcome, Outcome) = default;
};

// The largest value a store reads: a text of 32,768 UTF-16 units and its terminating NUL.
// Nothing the pages show or write back is longer; a larger value is not copied at all.
inline constexpr std::size_t kMaxValueBytes = 32768 * 2 + 2;

// All operations are noexcept and report failures through their result.
class Store {
 public:
  virtual ~Store() = default;
  // Opens or creates the key and every missing parent.
  virtual Outcome CreateKey(Hive hive, std::wstring_view key) noexcept = 0;
  // Creates the key path if needed and replaces the value whatever its previous type.
  virtual Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                           const std::uint8_t* data, std::size_t size) noexcept = 0;
  // Reads a value's type and exact bytes. A value larger than kMaxValueBytes is not read:
  // the result is error::kMoreData, with the value's type in `out` and no bytes.
  virtual Outcome QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                             RawValue& out) noexcept = 0;
  virtual Outcome DeleteValue(Hive hive, std::wstring_view key,
                              std::wstring_view name) noexcept = 0;
};

}  // namespace mf::registry
