// Where a process keeps its run log and backups. A process with administrator rights keeps
// them in a folder that only administrators and SYSTEM may write, so that nothing a program
// with lower rights wrote is ever taken for a run; any other process keeps them in the user's
// own folder.
#pragma once

#include <cstdint>
#include <string>

#include "operations/files.h"

namespace mf::operations {

struct RunStore {
  std::wstring folder;  // empty when no folder can be known
  std::wstring base;    // administrators only: the existing folder `folder` is made under
  bool admin_only = false;
};

// Makes the store's folders ready, checked as Files::CreateFolders or PrepareAdminFolders
// check them; with `create`, missing ones are made, otherwise a missing one is kNotFound.
[[nodiscard]] std::uint32_t PrepareStore(Files& files, const RunStore& store, bool create) noexcept;

// "No backup could be written in FOLDER: REASON", the one line that says why.
[[nodiscard]] std::wstring StoreRefusal(const RunStore& store, std::uint32_t error);
// The same without the folder's name, which is long with the user's: for a line of little
// room, the folder being said elsewhere.
[[nodiscard]] std::wstring StoreRefusalWithoutFolder(const RunStore& store, std::uint32_t error);

}  // namespace mf::operations
