// Files in memory for native tests, with faults on demand: a call of a chosen kind fails
// with a chosen error, and a "crash" can be made to happen between writing a file and
// moving it into place.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "operations/files.h"

namespace mf::operations {

class MemoryFiles final : public Files {
 public:
  enum class Call { Read, Write, CreateNew, Replace, Remove, CreateFolders };

  std::uint32_t Read(std::wstring_view path, std::size_t max_bytes,
                     std::vector<std::uint8_t>& out) noexcept override;
  std::uint32_t Write(std::wstring_view path,
                      std::span<const std::uint8_t> bytes) noexcept override;
  std::uint32_t CreateNew(std::wstring_view path,
                          std::span<const std::uint8_t> bytes) noexcept override;
  std::uint32_t Replace(std::wstring_view from, std::wstring_view to) noexcept override;
  std::uint32_t Remove(std::wstring_view path) noexcept override;
  std::uint32_t CreateFolders(std::wstring_view path) noexcept override;
  std::vector<std::wstring> List(std::wstring_view folder) noexcept override;

  // Every later call of that kind fails with `error` (until Heal).
  void Fail(Call call, std::uint32_t error) { faults_[call] = error; }
  void Heal() { faults_.clear(); }

  // Inspection and seeding; these bypass faults.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Content(std::wstring_view path) const;
  void Put(std::wstring_view path, std::vector<std::uint8_t> bytes);
  [[nodiscard]] const std::map<std::wstring, std::vector<std::uint8_t>>& all() const {
    return files_;
  }

 private:
  [[nodiscard]] std::optional<std::uint32_t> Fault(Call call) const;

  std::map<std::wstring, std::vector<std::uint8_t>> files_;  // by full path
  std::map<Call, std::uint32_t> faults_;
};

}  // namespace mf::operations
