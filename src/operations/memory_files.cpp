#include "operations/memory_files.h"

namespace mf::operations {

std::optional<std::uint32_t> MemoryFiles::Fault(Call call) const {
  const auto it = faults_.find(call);
  if (it == faults_.end()) return std::nullopt;
  return it->second;
}

std::uint32_t MemoryFiles::Read(std::wstring_view path, std::size_t max_bytes,
                                std::vector<std::uint8_t>& out) noexcept {
  if (const auto e = Fault(Call::Read)) return *e;
  const auto it = files_.find(std::wstring(path));
  if (it == files_.end()) return file_error::kNotFound;
  if (it->second.size() > max_bytes) return file_error::kFileTooLarge;
  out = it->second;
  return file_error::kSuccess;
}

std::uint32_t MemoryFiles::Write(std::wstring_view path,
                                 std::span<const std::uint8_t> bytes) noexcept {
  if (const auto e = Fault(Call::Write)) return *e;
  files_[std::wstring(path)].assign(bytes.begin(), bytes.end());
  return file_error::kSuccess;
}

std::uint32_t MemoryFiles::CreateNew(std::wstring_view path,
                                     std::span<const std::uint8_t> bytes) noexcept {
  if (const auto e = Fault(Call::CreateNew)) return *e;
  if (!files_.emplace(std::wstring(path), std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
           .second) {
    return file_error::kFileExists;
  }
  return file_error::kSuccess;
}

std::uint32_t MemoryFiles::Replace(std::wstring_view from, std::wstring_view to) noexcept {
  if (const auto e = Fault(Call::Replace)) return *e;
  const auto it = files_.find(std::wstring(from));
  if (it == files_.end()) return file_error::kNotFound;
  auto bytes = std::move(it->second);
  files_.erase(it);
  files_[std::wstring(to)] = std::move(bytes);
  return file_error::kSuccess;
}

std::uint32_t MemoryFiles::Remove(std::wstring_view path) noexcept {
  if (const auto e = Fault(Call::Remove)) return *e;
  return files_.erase(std::wstring(path)) > 0 ? file_error::kSuccess : file_error::kNotFound;
}

std::uint32_t MemoryFiles::CreateFolders(std::wstring_view /*path*/) noexcept {
  if (const auto e = Fault(Call::CreateFolders)) return *e;
  return file_error::kSuccess;
}

std::vector<std::wstring> MemoryFiles::List(std::wstring_view folder) noexcept {
  std::vector<std::wstring> names;
  const std::wstring prefix = std::wstring(folder) + L"\\";
  for (const auto& [path, bytes] : files_) {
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
