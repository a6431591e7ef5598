// The machine as the console program sees it on Windows: files through the W functions,
// runs and backups in the administrators' store or the user's (see win32_files.h), rights found by
// opening keys, strings and the version from the program's own resources, the policy files under
// System32\GroupPolicy. Declared in a portable header; defined only in the Windows build.
#pragma once

#include <optional>
#include <string>

#include "cli/environment.h"
#include "cli/win32_accounts.h"
#include "operations/win32_files.h"
#include "registry/win32_store.h"

namespace mf::cli {

class Win32Environment final : public Environment {
 public:
  Win32Environment() = default;
  // With the run's store, whose keys it keeps open: the rights check opens the keys through
  // it, and the writes that follow use the same handles.
  explicit Win32Environment(registry::Win32Store& keys) : keys_(&keys) {}
  // With the accounts whose loaded hives must outlive the run's store.
  Win32Environment(registry::Win32Store& keys, Win32Accounts& accounts)
      : keys_(&keys), accounts_(&accounts) {}

  operations::Files& files() override { return files_; }
  operations::RunStore RunStore() override;
  operations::UtcTime Now() override;
  registry::Outcome CheckWritable(registry::Hive hive, std::wstring_view key) override;
  void ExpectChanges() override;
  std::optional<std::wstring> LoadText(int id) override;
  std::wstring Version() override;
  tweaks::WindowsVersion RunningWindows() override;
  const explain::LocalPolicy& LocalGroupPolicy() override;
  Accounts& accounts() override { return accounts_ != nullptr ? *accounts_ : own_accounts_; }

 private:
  registry::Win32Store* keys_ = nullptr;
  Win32Accounts* accounts_ = nullptr;
  Win32Accounts own_accounts_;
  operations::Win32Files files_;
  std::optional<explain::LocalPolicy> policy_;  // read at the first question
  std::optional<operations::RunStore> store_;   // found at the first question
};

// Opens the key for KEY_SET_VALUE or, where it does not exist yet, its nearest existing
// parent for KEY_CREATE_SUB_KEY, in the 64-bit view: what a change of one of its values
// needs. Writes nothing.
[[nodiscard]] registry::Outcome CheckKeyWritable(registry::Hive hive, std::wstring_view key);

// String `id` of the string table of the running program's resources.
[[nodiscard]] std::optional<std::wstring> ResourceString(int id);

// "0.3.0.0": the file version of the running program's version resource; empty without one.
[[nodiscard]] std::wstring ResourceVersion();

}  // namespace mf::cli
