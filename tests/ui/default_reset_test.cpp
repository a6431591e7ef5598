// The window's "Restore Windows default(s)": what a page's reset would change, told before it
// is made, made all or nothing through the run's journal, and undone by the journal.
#include <gtest/gtest.h>

#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/memory_store.h"
#include "registry/registry_path.h"
#include "ui/default_reset.h"

namespace mf::ui {
namespace {

// Each constant is a full registry path (hive, key and, after the last backslash, the value name),
// which ParseRegistryPath splits for the fixture.
constexpr std::wstring_view kTaskmgr =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
    L"DisableTaskmgr";
constexpr std::wstring_view kDisableCmd =
    L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Windows\\System\\DisableCMD";
constexpr std::wstring_view kNoFolderOptions =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\"
    L"NoFolderOptions";
constexpr std::wstring_view kAutoRestartShell =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
    L"AutoRestartShell";

// Members are built in declaration order, so the store exists before the journal wraps it and the
// journal exists before the gateway. Put and Get reach the store directly, so seeding and checking
// leave no trace in the journal.
struct Fixture {
  registry::MemoryStore store;
  registry::Journal journal{store};
  registry::Gateway gateway{journal};

  void Put(std::wstring_view path, std::uint32_t n) {
    const auto p = *registry::ParseRegistryPath(path);
    store.PutDword(p.hive, p.key, p.value, n);
  }
  [[nodiscard]] std::optional<registry::RawValue> Get(std::wstring_view path) const {
    const auto p = *registry::ParseRegistryPath(path);
    return store.Get(p.hive, p.key, p.value);
  }
};

// Makes a wide string printable in gtest failure messages: ASCII passes through, and every other
// character becomes '?', such as the arrow U+2192 of the confirmation text.
std::string Narrow(std::wstring_view text) {
  std::string out;
  for (const wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

TEST(DefaultReset, APageListsWhatWouldChangeAndWhatStays) {
  Fixture f;
  f.Put(kTaskmgr, 1);
  f.Put(kDisableCmd, 0);  // unchecked, yet set: not configured is its default
  // Task Manager seeded at 1 and Command Prompt at 0 both differ from not configured, so the plan
  // holds two changes in that order.
  const DefaultReset user = PlanPageDefaults(tweaks::PageId::UserAccess, f.gateway);
  ASSERT_EQ(user.changes.size(), 2u);
  EXPECT_EQ(user.changes[0].setting->id, L"user.disable-task-manager");
  EXPECT_EQ(user.changes[1].setting->id, L"user.disable-command-prompt");
  EXPECT_TRUE(user.not_known.empty());
  const std::wstring text = ConfirmationText(L"User Access", user);
  EXPECT_NE(text.find(L"\nDisable Task Manager: checked \u2192 not configured"), std::wstring::npos)
      << Narrow(text);
  EXPECT_NE(text.find(L"\nDisable Command Prompt: unchecked \u2192 not configured"),
            std::wstring::npos)
      << Narrow(text);
  EXPECT_TRUE(f.journal.touched().empty()) << "planning read nothing but wrote";

  // Nothing is seeded for Computer Settings. The absent AutoRestartShell reads as not configured
  // against a checked default, and a setting whose state cannot be read is listed after "not
  // known:" rather than as a change.
  const DefaultReset computer = PlanPageDefaults(tweaks::PageId::ComputerSettings, f.gateway);
  const std::wstring computer_text = ConfirmationText(L"Computer Settings", computer);
  EXPECT_NE(computer_text.find(L"Auto Restart Explorer.exe: not configured \u2192 checked"),
            std::wstring::npos)
      << Narrow(computer_text);
  EXPECT_NE(computer_text.find(L"not known: Enable CheckDisk at Bootup"), std::wstring::npos)
      << Narrow(computer_text);
}

TEST(DefaultReset, IsMadeAllOrNothingAndTheJournalTakesItBack) {
  Fixture f;
  f.Put(kTaskmgr, 1);
  f.Put(kNoFolderOptions, 1);
  const DefaultReset reset = PlanPageDefaults(tweaks::PageId::UserAccess, f.gateway);
  ASSERT_EQ(reset.changes.size(), 2u);

  // The second deletion is refused: the first is put back.
  const auto explorer = *registry::ParseRegistryPath(kNoFolderOptions);
  // Deletions under the Explorer policy key are refused. Task Manager's deletion comes first, so
  // the journal must put it back, and made and partial both being false show that nothing was left
  // half done.
  f.store.Refuse(registry::MemoryStore::Op::DeleteValue, explorer.hive, explorer.key);
  const DefaultsOutcome refused = ApplyDefaults(L"User Access", reset, f.gateway);
  EXPECT_FALSE(refused.made);
  EXPECT_FALSE(refused.partial);
  EXPECT_TRUE(refused.message.starts_with(L"Not saved: Disable Folder Options"))
      << Narrow(refused.message);
  EXPECT_TRUE(f.Get(kTaskmgr).has_value());
  EXPECT_TRUE(f.Get(kNoFolderOptions).has_value());

  f.store.ClearRefusals();
  // The same plan is applied again once the refusals are cleared; the message counts the two
  // settings in the plural.
  const DefaultsOutcome made = ApplyDefaults(L"User Access", reset, f.gateway);
  EXPECT_TRUE(made.made);
  EXPECT_EQ(made.message, L"Restored the Windows defaults of 2 settings of User Access");
  EXPECT_FALSE(f.Get(kTaskmgr).has_value());
  EXPECT_FALSE(f.Get(kNoFolderOptions).has_value());
  // Undo through the journal brings both deleted values back with no failures.
  EXPECT_TRUE(f.journal.Undo().failures.empty());
  EXPECT_TRUE(f.Get(kTaskmgr).has_value());
  EXPECT_TRUE(f.Get(kNoFolderOptions).has_value());

  // One setting, and one already at its default.
  const tweaks::Setting* shell = tweaks::FindSetting(L"computer.auto-restart-shell");
  // PlanDefaults takes any span of settings. Here it takes one, so the message is singular and
  // names the setting's caption instead of a page.
  const DefaultReset one = PlanDefaults({&shell, 1}, f.gateway);
  EXPECT_EQ(ApplyDefaults(shell->caption, one, f.gateway).message,
            L"Restored the Windows default of Auto Restart Explorer.exe");
  // The default is written as the DWORD 1, stored as four little-endian bytes.
  EXPECT_EQ(f.Get(kAutoRestartShell)->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  // Planning again finds the value already at its default, so nothing is left to change.
  EXPECT_TRUE(PlanDefaults({&shell, 1}, f.gateway).changes.empty());
}

}  // namespace
}  // namespace mf::ui
