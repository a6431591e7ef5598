// The local Group Policy object's registry files: <folder>\Machine\Registry.pol for
// HKEY_LOCAL_MACHINE and <folder>\User\Registry.pol for HKEY_CURRENT_USER, where the folder
// is %SystemRoot%\System32\GroupPolicy (LocalGroupPolicyFolder, Windows only).
#pragma once

#include <string>
#include <vector>

#include "explain/file_bytes.h"
#include "explain/policy_owned.h"

namespace mf::explain {

struct LocalPolicy {
  PolicyOwnership owned;
  // One line per file that is there but could not be read: its path and why.
  std::vector<std::wstring> problems;
};

// A missing file owns nothing and is no problem; a file that cannot be read or parsed owns
// nothing and is named in `problems`.
[[nodiscard]] LocalPolicy ReadPolicyFolder(const FileName& folder);

// %SystemRoot%\System32\GroupPolicy, the 64-bit system folder's also for a 32-bit build
// on 64-bit Windows (through Sysnative). Defined in local_policy_win32.cpp.
[[nodiscard]] FileName LocalGroupPolicyFolder();

// ReadPolicyFolder(LocalGroupPolicyFolder()).
[[nodiscard]] LocalPolicy ReadLocalPolicy();

}  // namespace mf::explain
