// The machine's accounts on Windows: the process token, LookupAccountNameW and
// LookupAccountSidW, the keys under HKEY_USERS, and the default profile's hive loaded with
// RegLoadKeyW. Declared in a portable header; defined only in the Windows build.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/accounts.h"

namespace mf::cli {

class Win32Accounts final : public Accounts {
 public:
  Win32Accounts() = default;
  Win32Accounts(const Win32Accounts&) = delete;
  Win32Accounts& operator=(const Win32Accounts&) = delete;
  // Unloads the hives loaded for the run, once the last of them is let go. The registry keys
  // opened in them must be closed by then: the object outlives the run's store.
  ~Win32Accounts() override = default;

  std::wstring ProcessSid() override;
  base::Result<Account, std::uint32_t> Lookup(std::wstring_view name) override;
  std::wstring NameOf(std::wstring_view sid) override;
  std::vector<std::wstring> LoadedHives() override;
  base::Result<std::shared_ptr<LoadedHive>, HiveFault> LoadDefaultProfile() override;

 private:
  std::vector<std::shared_ptr<LoadedHive>> loaded_;
};

}  // namespace mf::cli
