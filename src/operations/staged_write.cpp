#include "operations/staged_write.h"

namespace mf::operations {
namespace {

// Other runs, or a crash, may have left temporaries of the same file: a name of our own is one
// that CreateNew could make.
constexpr int kMostTemporaryNames = 100;

// ERROR_NOT_ENOUGH_MEMORY.
constexpr std::uint32_t kNoMemory = 8;

std::wstring FolderOf(const std::wstring& path) {
  const auto cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

// The temporary name made for `file`, or the error that stopped it.
std::uint32_t Stage(Files& files, const FileToWrite& file, std::wstring& temporary) {
  std::uint32_t error = file_error::kFileExists;
  for (int n = 1; n <= kMostTemporaryNames && error == file_error::kFileExists; ++n) {
    temporary = file.path + L"." + std::to_wstring(n) + L".tmp";
    error = files.CreateNew(temporary, file.bytes);
  }
  if (error != file_error::kSuccess) temporary.clear();
  return error;
}

}  // namespace

StagedOutcome WriteAllOrNothing(Files& files, std::span<const FileToWrite> wanted) noexcept {
  StagedOutcome outcome;
  std::vector<std::wstring> staged;
  std::vector<std::wstring> names;  // the final names, moved into the outcome as they are used
  const auto remove_staged = [&staged, &files] {
    for (const std::wstring& temporary : staged) {
      if (!temporary.empty()) (void)files.Remove(temporary);
    }
  };
  try {
    // Nothing allocates once the first file is replaced, so every replacement made is noted.
    staged.reserve(wanted.size());
    names.reserve(wanted.size());
    outcome.changed.reserve(wanted.size());
    for (const FileToWrite& file : wanted) names.push_back(file.path);
    for (const FileToWrite& file : wanted) {
      const std::wstring folder = FolderOf(file.path);
      std::uint32_t error = folder.empty() ? file_error::kSuccess : files.CreateFolders(folder);
      std::wstring temporary;
      if (error == file_error::kSuccess) error = Stage(files, file, temporary);
      if (error != file_error::kSuccess) {
        outcome.error = error;
        outcome.failed = file.path;
        remove_staged();
        return outcome;
      }
      staged.push_back(std::move(temporary));
    }
  } catch (...) {
    outcome.error = kNoMemory;
    remove_staged();
    return outcome;
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (const std::uint32_t error = files.Replace(staged[i], names[i]);
        error != file_error::kSuccess) {
      outcome.error = error;
      outcome.replacing = true;
      outcome.failed = std::move(names[i]);
      remove_staged();
      return outcome;
    }
    staged[i].clear();
    outcome.changed.push_back(std::move(names[i]));
  }
  return outcome;
}

}  // namespace mf::operations
