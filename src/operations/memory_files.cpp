/*
 * Gives tests an in-memory Files. files_ maps full paths to their bytes, folders_ keeps folders
 * with their ownership flags, links_ marks paths that nothing may be made at or below, and open_
 * counts the handles that File objects hold. A public call first asks Fault for an injected error,
 * then checks the path's way with Blocked or Steps, and only then changes the maps. A File keeps
 * its path in open_ while it lives; a temporary one deletes its bytes when destroyed, unless
 * Publish has moved them first.
 */
#include "operations/memory_files.h"

namespace mf::operations {
namespace {

constexpr std::uint32_t kSharingViolation = 32;

// The path of each folder on the way to `path` and of `path` itself, shortest first; a drive
// ("C:") is not one.
std::vector<std::wstring> Steps(std::wstring_view path) {
  std::vector<std::wstring> steps;
  // Example: "C:\a\b" gives "C:\a" and then "C:\a\b". The bare "C:" ends in a colon and is
  // skipped, and so is the empty part that a leading backslash makes.
  for (std::size_t at = path.find(L'\\');; at = path.find(L'\\', at + 1)) {
    const std::wstring_view part = path.substr(0, at);
    if (!part.empty() && part.back() != L':') steps.emplace_back(part);
    if (at == std::wstring_view::npos) break;
  }
  return steps;
}

}  // namespace

// A file made by this store, open until it is destroyed.
class MemoryFiles::File final : public NewFile {
 public:
  File(MemoryFiles& files, std::wstring path, bool temporary)
      : files_(files), path_(std::move(path)), temporary_(temporary) {
    // A multiset, so two handles to one path each add an entry and each Close removes only its
    // own.
    files_.open_.insert(path_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() override {
    Close();
    // A temporary file that was never published takes its content with it. Publish clears
    // temporary_, so a published file's content stays.
    if (temporary_) files_.files_.erase(path_);
  }

  std::uint32_t Append(std::span<const std::uint8_t> bytes, bool /*flush*/) noexcept override {
    try {
      return files_.Write(path_, bytes);
    } catch (...) {
      // Growing the content can throw. Append must not throw, so that is reported as out of
      // memory.
      return file_error::kNotEnoughMemory;
    }
  }

  std::uint32_t Publish(std::wstring_view path, bool replace) noexcept override {
    try {
      if (const auto e = files_.Fault(Call::Publish)) return *e;
      const std::wstring to(path);
      if (const auto e = files_.Blocked(to)) return *e;
      // A folder is never replaced by a file, whatever `replace` says.
      if (files_.folders_.contains(to)) return file_error::kAccessDenied;
      if (files_.files_.contains(to)) {
        if (!replace) return file_error::kFileExists;
        // A file that a handle holds open cannot be replaced, just as Remove refuses it.
        if (files_.open_.contains(to)) return kSharingViolation;
      }
      // The bytes are moved and the old path is erased, so the content lives under one path only.
      auto bytes = std::move(files_.files_[path_]);
      files_.files_.erase(path_);
      files_.files_[to] = std::move(bytes);
      // Close drops the old path from open_ before path_ changes. The new path is then marked
      // open, so the published file cannot be removed while this handle lives.
      Close();
      path_ = to;
      files_.open_.insert(path_);
      temporary_ = false;
      return file_error::kSuccess;
    } catch (...) {
      return file_error::kNotEnoughMemory;
    }
  }

  [[nodiscard]] const std::wstring& path() const noexcept override { return path_; }

 private:
  void Close() {
    const auto it = files_.open_.find(path_);
    if (it != files_.open_.end()) files_.open_.erase(it);
  }

  MemoryFiles& files_;
  std::wstring path_;
  bool temporary_;
};

std::optional<std::uint32_t> MemoryFiles::Fault(Call call) const {
  const auto it = faults_.find(call);
  if (it == faults_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::uint32_t> MemoryFiles::Blocked(std::wstring_view path) const {
  const std::vector<std::wstring> steps = Steps(path);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (links_.contains(steps[i])) return file_error::kLink;
    // Only the last step, the path itself, may be a file; every step before it must be a folder.
    // Example: with a file at "C:\a", "C:\a\b" is refused as not a folder, but "C:\a" is clear.
    if (i + 1 < steps.size() && files_.contains(steps[i])) return file_error::kNotAFolder;
  }
  return std::nullopt;
}

std::uint32_t MemoryFiles::Write(const std::wstring& path, std::span<const std::uint8_t> bytes) {
  if (const auto e = Fault(Call::Write)) return *e;
  // operator[] creates an empty entry when the path is missing.
  auto& content = files_[path];
  // A tear acts once. It keeps at most its count of bytes, clears itself and reports a full disk,
  // so the next write goes through in full.
  if (tear_) {
    const std::size_t kept = std::min(*tear_, bytes.size());
    tear_.reset();
    content.insert(content.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    return file_error::kDiskFull;
  }
  content.insert(content.end(), bytes.begin(), bytes.end());
  return file_error::kSuccess;
}

std::uint32_t MemoryFiles::Read(std::wstring_view path, std::size_t max_bytes,
                                std::vector<std::uint8_t>& out) noexcept {
  if (const auto e = Fault(Call::Read)) return *e;
  const auto it = files_.find(std::wstring(path));
  if (it == files_.end()) return file_error::kNotFound;
  // A file larger than max_bytes is refused whole, and `out` is left as it was on every error.
  if (it->second.size() > max_bytes) return file_error::kFileTooLarge;
  out = it->second;
  return file_error::kSuccess;
}

std::uint32_t MemoryFiles::CreateTemporary(std::wstring_view folder,
                                           std::unique_ptr<NewFile>& out) noexcept {
  try {
    if (const auto e = Fault(Call::CreateTemporary)) return *e;
    const std::wstring base(folder);
    // The dummy name "x" makes the folder a step on the way rather than the end, so a link at the
    // folder, or a file at it or above it, blocks.
    if (const auto e = Blocked(base + L"\\x")) return *e;
    if (files_.contains(base)) return file_error::kNotAFolder;
    std::wstring path;
    // Numbers only rise, so one store never hands out a name twice, and a name already taken by a
    // file or a link is skipped. Example: the first call for "C:\d" gives "C:\d\~mf-1.tmp".
    do {
      path = base + L"\\~mf-" + std::to_wstring(next_temporary_++) + L".tmp";
    } while (files_.contains(path) || links_.contains(path));
    // The empty entry is made first, so the path exists before anything is appended.
    files_[path];
    out = std::make_unique<File>(*this, path, true);
    return file_error::kSuccess;
  } catch (...) {
    return file_error::kNotEnoughMemory;
  }
}

std::uint32_t MemoryFiles::OpenToAppend(std::wstring_view path, std::uint64_t keep,
                                        std::unique_ptr<NewFile>& out) noexcept {
  try {
    if (const auto e = Fault(Call::OpenToAppend)) return *e;
    const std::wstring name(path);
    if (const auto e = Blocked(name)) return *e;
    const auto it = files_.find(name);
    if (it == files_.end()) return file_error::kNotFound;
    // `keep` cuts the file back to that many bytes; a keep at or beyond the size leaves it whole.
    if (keep < it->second.size()) it->second.resize(static_cast<std::size_t>(keep));
    out = std::make_unique<File>(*this, name, false);
    return file_error::kSuccess;
  } catch (...) {
    return file_error::kNotEnoughMemory;
  }
}

std::uint32_t MemoryFiles::Remove(std::wstring_view path) noexcept {
  if (const auto e = Fault(Call::Remove)) return *e;
  const std::wstring name(path);
  // A path that any File holds open cannot be removed. Folders are not in files_, so they report
  // not found.
  if (open_.contains(name)) return kSharingViolation;
  return files_.erase(name) > 0 ? file_error::kSuccess : file_error::kNotFound;
}

std::uint32_t MemoryFiles::CreateFolders(std::wstring_view path) noexcept {
  try {
    if (const auto e = Fault(Call::CreateFolders)) return *e;
    for (const std::wstring& step : Steps(path)) {
      if (links_.contains(step)) return file_error::kLink;
      if (files_.contains(step)) return file_error::kNotAFolder;
      // A folder that exists keeps its flags, and a new one gets the default flags. The loop stops
      // at the first link or file, and the steps before it stay made.
      folders_.try_emplace(step);
    }
    return file_error::kSuccess;
  } catch (...) {
    return file_error::kNotEnoughMemory;
  }
}

std::uint32_t MemoryFiles::PrepareAdminFolders(std::wstring_view base, std::wstring_view path,
                                               bool create) noexcept {
  try {
    // This uses the CreateFolders fault, so one Fail covers both calls.
    if (const auto e = Fault(Call::CreateFolders)) return *e;
    for (const std::wstring& step : Steps(path)) {
      // Steps no longer than `base` are base's own and are not checked. Example: base "C:\P" with
      // path "C:\P\mf\runs" checks "C:\P\mf" and "C:\P\mf\runs".
      if (step.size() <= base.size()) continue;
      if (links_.contains(step)) return file_error::kLink;
      if (files_.contains(step)) return file_error::kNotAFolder;
      const auto it = folders_.find(step);
      if (it == folders_.end()) {
        if (!create) return file_error::kNotFound;
        // A folder made here is marked admin-only, with no foreign owner and no write by others.
        folders_[step] = {true, false, false};
      } else if (it->second.foreign_owner) {
        return file_error::kForeignOwner;
      } else if (it->second.others_may_write) {
        return file_error::kOthersMayWrite;
      }
    }
    return file_error::kSuccess;
  } catch (...) {
    return file_error::kNotEnoughMemory;
  }
}

std::vector<std::wstring> MemoryFiles::List(std::wstring_view folder) noexcept {
  std::vector<std::wstring> names;
  const std::wstring prefix = std::wstring(folder) + L"\\";
  for (const auto& [path, bytes] : files_) {
    // Only direct children count: a name with another backslash lies in a subfolder. Entries of
    // folders_ are never listed.
    if (path.starts_with(prefix) && path.find(L'\\', prefix.size()) == std::wstring::npos) {
      names.push_back(path.substr(prefix.size()));
    }
  }
  return names;
}

std::optional<std::vector<std::uint8_t>> MemoryFiles::Content(std::wstring_view path) const {
  const auto it = files_.find(std::wstring(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

void MemoryFiles::Put(std::wstring_view path, std::vector<std::uint8_t> bytes) {
  files_[std::wstring(path)] = std::move(bytes);
}

}  // namespace mf::operations
