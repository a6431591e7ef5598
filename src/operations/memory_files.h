// Files in memory for native tests, with faults on demand: a call of a chosen kind fails
// with a chosen error, a write can be cut short as a power cut would cut it, and folders
// can be planted as links, as files, or as an administrators' folder that someone else owns
// or others may write.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "operations/files.h"

namespace mf::operations {

class MemoryFiles final : public Files {
 public:
  enum class Call { Read, CreateTemporary, Write, Publish, OpenToAppend, Remove, CreateFolders };

  // What a folder is, for PrepareAdminFolders.
  struct Folder {
    bool admin_only = false;        // made by PrepareAdminFolders
    bool foreign_owner = false;     // owned by someone other than the administrators
    bool others_may_write = false;  // its permissions let others write in it
  };

  std::uint32_t Read(std::wstring_view path, std::size_t max_bytes,
                     std::vector<std::uint8_t>& out) noexcept override;
  std::uint32_t CreateTemporary(std::wstring_view folder,
                                std::unique_ptr<NewFile>& out) noexcept override;
  std::uint32_t OpenToAppend(std::wstring_view path, std::uint64_t keep,
                             std::unique_ptr<NewFile>& out) noexcept override;
  std::uint32_t Remove(std::wstring_view path) noexcept override;
  std::uint32_t CreateFolders(std::wstring_view path) noexcept override;
  std::uint32_t PrepareAdminFolders(std::wstring_view base, std::wstring_view path,
                                    bool create) noexcept override;
  std::vector<std::wstring> List(std::wstring_view folder) noexcept override;

  // Every later call of that kind fails with `error` (until Heal).
  void Fail(Call call, std::uint32_t error) { faults_[call] = error; }
  // The next write keeps only its first `bytes` bytes and fails, as a power cut would leave it.
  void TearNextWrite(std::size_t bytes) { tear_ = bytes; }
  void Heal() {
    faults_.clear();
    tear_.reset();
  }

  // Inspection and seeding; these bypass faults.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Content(std::wstring_view path) const;
  void Put(std::wstring_view path, std::vector<std::uint8_t> bytes);
  void PutFolder(std::wstring_view path, Folder folder) { folders_[std::wstring(path)] = folder; }
  // A link at `path`: nothing is written through it, nor below it.
  void PlantLink(std::wstring_view path) { links_.insert(std::wstring(path)); }
  [[nodiscard]] const std::map<std::wstring, std::vector<std::uint8_t>>& all() const {
    return files_;
  }
  [[nodiscard]] const std::map<std::wstring, Folder>& folders() const { return folders_; }

 private:
  class File;
  friend class File;

  [[nodiscard]] std::optional<std::uint32_t> Fault(Call call) const;
  // Why nothing may be made at `path`: a link at it or on its way, or a file where a folder
  // of the way should be; nothing when it is clear.
  [[nodiscard]] std::optional<std::uint32_t> Blocked(std::wstring_view path) const;
  std::uint32_t Write(const std::wstring& path, std::span<const std::uint8_t> bytes);

  std::map<std::wstring, std::vector<std::uint8_t>> files_;  // by full path
  std::map<std::wstring, Folder> folders_;
  std::set<std::wstring> links_;
  std::multiset<std::wstring> open_;  // files held open: they cannot be removed
  std::map<Call, std::uint32_t> faults_;
  std::optional<std::size_t> tear_;
  unsigned next_temporary_ = 1;
};

}  // namespace mf::operations
