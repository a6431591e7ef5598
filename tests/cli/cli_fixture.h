// The console program run natively: its verbs over the in-memory registry, a console that
// keeps what is printed, and a machine of files in memory whose rights and string table the
// test chooses.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/accounts.h"
#include "cli/console.h"
#include "cli/environment.h"
#include "support/value_at.h"
#include "operations/memory_files.h"
#include "registry/memory_store.h"
#include "tweaks/settings_index.h"

namespace mf::test {

class TestConsole final : public cli::Console {
 public:
  void Out(std::wstring_view text) override { out.append(text); }
  void Err(std::wstring_view text) override { err.append(text); }
  std::string In(std::size_t limit) override { return in.substr(0, limit + 1); }
  std::string in;  // standard input
  std::wstring out;
  std::wstring err;
};

inline constexpr std::wstring_view kBackups = L"C:\\Users\\me\\AppData\\Local\\Marrowfen\\Backups";

inline constexpr std::wstring_view kMySid = L"S-1-5-21-1-2-3-1001";

// The machine's accounts as a test sets them: by default the program runs as a person whose
// hive is the only one loaded, and the default profile's hive loads.
class TestAccounts final : public cli::Accounts {
 public:
  std::wstring ProcessSid() override { return process_sid; }
  base::Result<cli::Account, std::uint32_t> Lookup(std::wstring_view name) override;
  std::wstring NameOf(std::wstring_view sid) override;
  std::vector<std::wstring> LoadedHives() override { return loaded; }
  base::Result<std::shared_ptr<cli::LoadedHive>, cli::HiveFault> LoadDefaultProfile() override;

  std::wstring process_sid{kMySid};
  std::vector<cli::Account> known{{std::wstring(kMySid), L"PC\\me", true}};
  std::vector<std::wstring> loaded{std::wstring(kMySid)};
  std::optional<cli::HiveFault> default_fault;  // why the default profile does not load
  int default_loads = 0;                        // hives loaded and not yet unloaded
};

class TestEnvironment final : public cli::Environment {
 public:
  operations::Files& files() override { return memory_files; }
  operations::RunStore RunStore() override { return store; }
  // A second later at each call.
  operations::UtcTime Now() override;
  registry::Outcome CheckWritable(registry::Hive hive, std::wstring_view key) override;
  std::optional<std::wstring> LoadText(int id) override;
  std::wstring Version() override { return L"9.8.7"; }
  tweaks::WindowsVersion RunningWindows() override { return windows; }
  const explain::LocalPolicy& LocalGroupPolicy() override { return policy; }
  cli::Accounts& accounts() override { return users; }

  // Changes to these keys, and to the keys below them, need rights this process lacks.
  void Deny(registry::Hive hive, std::wstring_view key);

  operations::MemoryFiles memory_files;
  operations::RunStore store{std::wstring(kBackups), {}, false};  // the user's, unless a test says
  operations::UtcTime clock{2026, 12, 24, 9, 0, 0};
  std::map<int, std::wstring> strings;
  tweaks::WindowsVersion windows;  // not known unless a test says which
  explain::LocalPolicy policy;     // none unless a test adds some
  TestAccounts users;
  std::vector<std::pair<registry::Hive, std::wstring>> denied;   // folded keys
  std::vector<std::pair<registry::Hive, std::wstring>> checked;  // every CheckWritable, in order
};

// Values of settings the tests use.
inline constexpr std::wstring_view kNoClose =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\"
    L"NoClose";
inline constexpr std::wstring_view kExplorerPolicies =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer";
inline constexpr std::wstring_view kTaskmgr =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
    L"DisableTaskmgr";
inline constexpr std::wstring_view kStartPage =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Start Page";
inline constexpr std::wstring_view kPercent =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\"
    L"Percent";
inline constexpr std::wstring_view kToolbar =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Toolbar\\";

struct Ran {
  int exit = -1;
  std::wstring out;
  std::wstring err;
};

class CliFixture {
 public:
  // One run of the program with these arguments (without the program's name).
  // `through`: a store over `store` that the run uses instead (a recording one, say).
  Ran RunCli(std::vector<std::wstring> args, registry::Store* through = nullptr);
  Ran RunCli(std::vector<std::wstring> args, std::span<const tweaks::Setting> settings,
             registry::Store* through = nullptr);

  void PutText(const std::wstring& path, std::string_view bytes);
  // The file's bytes; empty when there is none.
  [[nodiscard]] std::string FileText(const std::wstring& path) const;
  // The runs' files written so far, oldest first.
  [[nodiscard]] std::vector<std::wstring> Backups();

  // A value by its full path; absent as nothing.
  [[nodiscard]] std::optional<registry::RawValue> Value(const ValueAt& at) const;
  void Put(const ValueAt& at, registry::RawValue value);

  registry::MemoryStore store;
  TestEnvironment env;
  std::string input;  // standard input of every run
};

// Narrow text for failure messages.
[[nodiscard]] std::string Narrow(std::wstring_view text);

[[nodiscard]] registry::RawValue Dword(std::uint32_t n);
[[nodiscard]] registry::RawValue Sz(std::wstring_view text);
// "4:1/4": the type, the text and the size of a value, or "absent", for comparisons.
[[nodiscard]] std::string Show(const std::optional<registry::RawValue>& value);
// A .reg file's bytes as Registry Editor writes them: UTF-16LE with its mark.
[[nodiscard]] std::string Utf16File(std::u16string_view text);

}  // namespace mf::test
