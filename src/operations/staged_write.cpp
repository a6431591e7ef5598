#include "operations/staged_write.h"

#include <memory>

namespace mf::operations {
namespace {

// The temporary file made for `file`, written and flushed, or the error that stopped it.
std::uint32_t Stage(Files& files, const FileToWrite& file, std::unique_ptr<NewFile>& staged) {
  const std::wstring folder = FolderOf(file.path);
  if (const auto e = files.CreateFolders(folder); e != file_error::kSuccess) return e;
  if (const auto e = files.CreateTemporary(folder, staged); e != file_error::kSuccess) return e;
  return staged->Append(file.bytes, true);
}

}  // namespace

StagedOutcome WriteAllOrNothing(Files& files, std::span<const FileToWrite> wanted) noexcept {
  StagedOutcome outcome;
  // Each temporary file not yet published is removed when its NewFile closes.
  std::vector<std::unique_ptr<NewFile>> staged;
  std::vector<std::wstring> names;  // the final names, moved into the outcome as they are used
  try {
    // Nothing allocates once the first file is replaced, so every replacement made is noted.
    staged.reserve(wanted.size());
    names.reserve(wanted.size());
    outcome.changed.reserve(wanted.size());
    for (const FileToWrite& file : wanted) names.push_back(file.path);
    for (const FileToWrite& file : wanted) {
      std::unique_ptr<NewFile> temporary;
      if (const auto e = Stage(files, file, temporary); e != file_error::kSuccess) {
        outcome.error = e;
        outcome.failed = file.path;
        return outcome;
      }
      staged.push_back(std::move(temporary));
    }
  } catch (...) {
    outcome.error = file_error::kNotEnoughMemory;
    return outcome;
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (const auto e = staged[i]->Publish(names[i], true); e != file_error::kSuccess) {
      outcome.error = e;
      outcome.replacing = true;
      outcome.failed = std::move(names[i]);
      return outcome;
    }
    outcome.changed.push_back(std::move(names[i]));
  }
  return outcome;
}

}  // namespace mf::operations
