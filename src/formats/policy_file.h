// Group Policy registry files (Registry.pol, the "PReg" format): the values a policy object
// sets under one hive, the folder it lies in (Machine or User) saying which.
//
// The file: the signature "PReg" (50 52 65 67), the version 1 as a 4-byte little-endian
// number, then records [key;value;type;size;data] where the brackets and semicolons are
// UTF-16LE characters, key and value name UTF-16LE text each ending in a NUL, type and size
// 4-byte little-endian numbers, and data `size` raw bytes (a string in UTF-16LE with its NUL).
//
// Value names starting with "**" are commands to Group Policy rather than values. The reader
// keeps them as records like any other, and the writer writes them as given:
//   **del.<name>            delete the value <name> (written by DeletionRecord: REG_SZ, data
//                           one blank and a NUL, as Windows' own tools write it)
//   **delvals.              delete every value of the key
//   **DeleteValues, **DeleteKeys, **SecureKey, ...: data lists names or flags
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "registry/store.h"

namespace mf::formats {

// Larger files are refused unread (a policy object with every setting of this program is a
// few kilobytes).
inline constexpr std::size_t kMaxPolicyFileBytes = std::size_t{8} << 20;

struct PolicyRecord {
  std::wstring key;    // below the hive, as written
  std::wstring value;  // the value name (empty: the default value), or a "**" command
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;

  friend bool operator==(const PolicyRecord&, const PolicyRecord&) = default;
};

struct PolicyError {
  std::size_t offset = 0;  // of the byte where the fault is
  std::wstring message;
};

// Either every record in file order or the first fault. Refused: a wrong signature or version,
// a record cut short, a key or name without its NUL, a missing '[', ';' or ']', a size that
// runs past the end of the file, a file over kMaxPolicyFileBytes.
[[nodiscard]] base::Result<std::vector<PolicyRecord>, PolicyError> ParsePolicyFile(
    std::span<const std::uint8_t> bytes);

struct PolicyWriteError {
  std::wstring message;
};

// The header and the records in the order given. Refused, with nothing written: a key or
// value name containing a NUL, which ends it in the file; a file over kMaxPolicyFileBytes.
[[nodiscard]] base::Result<std::vector<std::uint8_t>, PolicyWriteError> WritePolicyFile(
    std::span<const PolicyRecord> records);

// The record that sets a value.
[[nodiscard]] PolicyRecord ValueRecord(std::wstring key, std::wstring name,
                                       const registry::RawValue& value);

// The record that deletes a value: "**del.<name>", REG_SZ " ".
[[nodiscard]] PolicyRecord DeletionRecord(std::wstring key, std::wstring_view name);

// The name of the value a record deletes, when it is a "**del." record (the prefix in any
// ASCII letter case).
[[nodiscard]] std::optional<std::wstring> DeletedValueName(const PolicyRecord& record);

}  // namespace mf::formats
