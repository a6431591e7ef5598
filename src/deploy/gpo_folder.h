// A Group Policy folder as LGPO and a domain's policy objects hold it:
//   DIR\Machine\Registry.pol   values under HKEY_LOCAL_MACHINE
//   DIR\User\Registry.pol      values under HKEY_CURRENT_USER
//   DIR\gpt.ini                the version that makes Group Policy apply a changed object
// Writing into a folder that already holds a policy keeps what the policy sets besides our
// values: the records of a Registry.pol there stay, in their order, except those for a value
// the new records set or delete, and the new records follow. A half with no new records is
// left alone, its file neither written nor created: an empty Registry.pol would only make
// Group Policy run the registry extension for nothing. gpt.ini is raised when it is there
// (UpdateGptIni) and written when it is not, after the Registry.pol files.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/policy_file.h"
#include "base/result.h"
#include "operations/files.h"
#include "operations/staged_write.h"

namespace mf::deploy {

struct FolderWritten {
  std::vector<std::wstring> files;  // full paths, in the order written
  std::size_t machine_records = 0;  // of ours, in each half
  std::size_t user_records = 0;
};

// Why the folder was not written, or not all of it.
struct FolderFault {
  std::wstring message;
  // Whether some file may hold its new content: the failure came while the written files
  // were put in place. `changed` lists those that were; the others are as they were.
  bool partly = false;
  std::vector<std::wstring> changed;
};

// Every file is read and every new content made before the first is written, so a bad
// Registry.pol or gpt.ini already there (named with the byte offset of its fault) leaves the
// folder as it was. The files are then written all or nothing (operations::WriteAllOrNothing):
// a file that cannot be written leaves every file as it was; one that cannot be put in place
// stops there, with the files already put in place named.
[[nodiscard]] base::Result<FolderWritten, FolderFault> WritePolicyFolder(
    operations::Files& files, std::wstring_view folder,
    std::span<const formats::PolicyRecord> machine, std::span<const formats::PolicyRecord> user);

// The records of `existing` that none of `ours` sets or deletes, then `ours`.
[[nodiscard]] std::vector<formats::PolicyRecord> MergeRecords(
    std::span<const formats::PolicyRecord> existing, std::span<const formats::PolicyRecord> ours);

}  // namespace mf::deploy
