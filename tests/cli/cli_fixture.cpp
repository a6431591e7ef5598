/*
 * Test doubles and helpers for running the CLI in memory. TestEnvironment gives a clock that moves
 * one second per call, a writability check against denied keys, and a string table. TestAccounts
 * resolves names from a fixed list and keeps count of the default profile hive while a run holds
 * it. CliFixture::RunCli builds a Context from the fixture's store (or a wrapper around it), a
 * console fed from input, the environment and the settings, and returns the exit code with both
 * output streams. The free helpers build raw values and file bytes and print values in a form that
 * compares well.
 */
#include "cli_fixture.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "cli/run.h"
#include "formats/utf8.h"
#include "registry/registry_path.h"
#include "registry/value_text.h"

namespace mf::test {

// Each call moves the clock on before returning it, so consecutive calls give strictly later
// times.
operations::UtcTime TestEnvironment::Now() {
  ++clock.second;
  return clock;
}

// Every check is recorded in checked. A denial covers the key and its subkeys, compared with ASCII
// case folded: denying A\B refuses a\b\c but not A\BC, because a trailing backslash is required.
registry::Outcome TestEnvironment::CheckWritable(registry::Hive hive, std::wstring_view key) {
  checked.emplace_back(hive, std::wstring(key));
  const std::wstring folded = base::FoldedAscii(key);
  for (const auto& [h, k] : denied) {
    if (h == hive && (folded == k || folded.starts_with(k + L"\\"))) {
      return {registry::error::kAccessDenied};
    }
  }
  return {};
}

std::optional<std::wstring> TestEnvironment::LoadText(int id) {
  const auto it = strings.find(id);
  if (it == strings.end()) return std::nullopt;
  return it->second;
}

// Stored already folded, so CheckWritable only has to fold the key it is asked about.
void TestEnvironment::Deny(registry::Hive hive, std::wstring_view key) {
  denied.emplace_back(hive, base::FoldedAscii(key));
}

base::Result<cli::Account, std::uint32_t> TestAccounts::Lookup(std::wstring_view name) {
  for (const cli::Account& account : known) {
    // Takes the part after the first backslash. With no backslash, find gives npos and +1 wraps to
    // 0, so the whole name serves as the short name.
    const std::wstring_view short_name =
        std::wstring_view(account.name).substr(account.name.find(L'\\') + 1);
    if (base::EqualsIgnoringCase(account.name, name) ||
        base::EqualsIgnoringCase(short_name, name)) {
      return account;
    }
  }
  return std::uint32_t{1332};  // ERROR_NONE_MAPPED
}

// Gives an empty name when no known account has the sid.
std::wstring TestAccounts::NameOf(std::wstring_view sid) {
  for (const cli::Account& account : known) {
    if (account.sid == sid) return account.name;
  }
  return {};
}

namespace {

// The default profile's hive, listed under HKEY_USERS while the run holds it.
class ListedHive final : public cli::LoadedHive {
 public:
  // For as long as it lives, counts one load in default_loads and lists the default profile key in
  // loaded. The destructor undoes both, and copying is deleted so the undo happens once.
  explicit ListedHive(TestAccounts& accounts) : accounts_(accounts) {
    ++accounts_.default_loads;
    accounts_.loaded.emplace_back(cli::kDefaultProfileKey);
  }
  ListedHive(const ListedHive&) = delete;
  ListedHive& operator=(const ListedHive&) = delete;
  ~ListedHive() override {
    --accounts_.default_loads;
    std::erase(accounts_.loaded, std::wstring(cli::kDefaultProfileKey));
  }

 private:
  TestAccounts& accounts_;
};

}  // namespace

base::Result<std::shared_ptr<cli::LoadedHive>, cli::HiveFault> TestAccounts::LoadDefaultProfile() {
  // A preset default_fault is returned in place of a loaded hive.
  if (default_fault) return *default_fault;
  return std::shared_ptr<cli::LoadedHive>(std::make_shared<ListedHive>(*this));
}

Ran CliFixture::RunCli(std::vector<std::wstring> args, registry::Store* through) {
  return RunCli(std::move(args), tweaks::AllSettings(), through);
}

Ran CliFixture::RunCli(std::vector<std::wstring> args, std::span<const tweaks::Setting> settings,
                       registry::Store* through) {
  TestConsole console;
  console.in = input;
  // A non-null through replaces the fixture's store for this run only. console.in copies input, so
  // later runs reuse the same input until a test changes it.
  cli::Context context{through != nullptr ? *through : store, console, env, settings};
  Ran ran;
  ran.exit = cli::Run(args, context);
  ran.out = std::move(console.out);
  ran.err = std::move(console.err);
  return ran;
}

void CliFixture::PutText(const std::wstring& path, std::string_view bytes) {
  env.memory_files.Put(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<std::wstring> CliFixture::Backups() {
  std::vector<std::wstring> names = env.memory_files.List(env.store.folder);
  // Sorted so tests can compare the list and its size however the in-memory files list them.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<registry::RawValue> CliFixture::Value(const ValueAt& at) const {
  const registry::ValuePath& p = at.path();
  return store.Get(p.hive, p.key, p.value);
}

void CliFixture::Put(const ValueAt& at, registry::RawValue value) {
  const registry::ValuePath& p = at.path();
  store.Put(p.hive, p.key, p.value, std::move(value));
}

std::string CliFixture::FileText(const std::wstring& path) const {
  const auto bytes = env.memory_files.Content(path);
  if (!bytes) return {};
  return {bytes->begin(), bytes->end()};
}

std::string Narrow(std::wstring_view text) {
  return formats::ToUtf8(text);
}

// Four bytes with the least significant first: Dword(250) gives FA 00 00 00.
registry::RawValue Dword(std::uint32_t n) {
  return {static_cast<std::uint32_t>(registry::ValueType::Dword),
          {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
           static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)}};
}

registry::RawValue Sz(std::wstring_view text) {
  return {static_cast<std::uint32_t>(registry::ValueType::String),
          registry::StringValueBytes(text)};
}

// Prints type:text/byte count, so two values differing only in type or length do not compare
// equal; a missing value prints as "absent".
std::string Show(const std::optional<registry::RawValue>& value) {
  if (!value) return "absent";
  return std::to_string(value->type) + ":" + Narrow(registry::ValueText(*value)) + "/" +
         std::to_string(value->data.size());
}

std::string Utf16File(std::u16string_view text) {
  // A little-endian byte order mark, then each UTF-16 unit low byte first. Tests use substr(2) to
  // drop the mark when searching inside a file.
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

}  // namespace mf::test
