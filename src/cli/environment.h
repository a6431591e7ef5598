// What the console program needs from the machine besides the registry: files, the rights to
// change a machine-wide key, the resource strings and the version. The Win32 main passes the
// real one; tests pass their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "registry/registry_path.h"
#include "registry/store.h"

namespace mf::cli {

struct FileRead {
  enum class Status : std::uint8_t { Read, TooLarge, Failed };
  Status status = Status::Failed;
  std::vector<std::uint8_t> bytes;  // Read
  std::uint64_t size = 0;           // TooLarge: the file's size
  std::wstring error;               // Failed: why, in the system's words
};

class Environment {
 public:
  virtual ~Environment() = default;

  // The whole file, unless it is larger than `limit` bytes: then nothing is read.
  [[nodiscard]] virtual FileRead ReadFile(const std::wstring& path, std::size_t limit) = 0;
  // Replaces the file with `bytes`; the empty text when done, otherwise why not.
  [[nodiscard]] virtual std::wstring WriteFile(const std::wstring& path,
                                               std::span<const std::uint8_t> bytes) = 0;

  // Whether this process may change values of `key` (or create it), found without changing
  // anything. Success, access denied, or another error the check met.
  [[nodiscard]] virtual registry::Outcome CheckWritable(registry::Hive hive,
                                                        std::wstring_view key) = 0;

  // A string of the program's string table, or nothing when it has none of that number.
  [[nodiscard]] virtual std::optional<std::wstring> LoadText(int id) = 0;
  // The program's version, as its version resource gives it.
  [[nodiscard]] virtual std::wstring Version() = 0;
};

}  // namespace mf::cli
