// What the console program needs from the machine besides the registry: files, where runs are
// kept and the time, the rights to change a machine-wide key, the resource strings, the
// program's version, the version of Windows, the local Group Policy and the machine's accounts.
// The Win32 main passes the real one; tests pass their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/accounts.h"
#include "explain/local_policy.h"
#include "explain/texts.h"
#include "operations/files.h"
#include "operations/run_file.h"
#include "operations/run_store.h"
#include "registry/registry_path.h"
#include "registry/store.h"
#include "tweaks/windows_readers.h"

namespace mf::cli {

class Environment {
 public:
  virtual ~Environment() = default;

  [[nodiscard]] virtual operations::Files& files() = 0;
  // Where this process keeps its runs and backups (see run_store.h).
  [[nodiscard]] virtual operations::RunStore RunStore() = 0;
  // The time in UTC, which a run records.
  [[nodiscard]] virtual operations::UtcTime Now() = 0;

  // Whether this process may change values of `key` (or create it), found without changing
  // anything. Success, access denied, or another error the check met.
  [[nodiscard]] virtual registry::Outcome CheckWritable(registry::Hive hive,
                                                        std::wstring_view key) = 0;
  // Said before a run reads the values it means to change: the registry may then open each
  // key once, for reading and changing at once. Changes nothing.
  virtual void ExpectChanges() {}

  // A string of the program's string table, or nothing when it has none of that number.
  [[nodiscard]] virtual std::optional<std::wstring> LoadText(int id) = 0;
  // The program's version, as its version resource gives it.
  [[nodiscard]] virtual std::wstring Version() = 0;
  // The version of the Windows it runs on (explain/running_windows.h); 0.0.0 when not known.
  [[nodiscard]] virtual tweaks::WindowsVersion RunningWindows() = 0;

  // The local Group Policy files: the values policy sets on this machine and for this user,
  // and the files that are there but could not be read.
  [[nodiscard]] virtual const explain::LocalPolicy& LocalGroupPolicy() = 0;

  // The machine's accounts and the users' hives (--user).
  [[nodiscard]] virtual Accounts& accounts() = 0;
};

// The program's string table, as the environment loads it.
class EnvironmentTexts final : public explain::Texts {
 public:
  explicit EnvironmentTexts(Environment& env) : env_(env) {}
  [[nodiscard]] std::wstring Text(int id) const override {
    return env_.LoadText(id).value_or(std::wstring());
  }

 private:
  Environment& env_;
};

}  // namespace mf::cli
