// The Group Policy records of a chosen state: what they carry, applied back through the
// import, gives every setting the state it was exported with; absent values are "**del."
// records; and the bytes of a small export, spelled out.
#include "deploy/policy_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deploy/policy_import.h"
#include "formats/policy_file.h"
#include "operations/import_settings.h"
#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "tweaks/setting_access.h"

namespace mf::deploy {
namespace {

using tweaks::SettingState;
using Bytes = std::vector<std::uint8_t>;

// Turns wide text into ASCII for trace and failure messages only: each character at or above 0x80
// becomes '?'.
std::string Narrow(std::wstring_view text) {
  std::string out;
  for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The states each kind of setting is exported in: every state a profile can ask for.
std::vector<SettingState> StatesOf(const tweaks::Setting& s) {
  // Each kind yields three states, and the last, an empty SettingState, is the absent state. The
  // text states include non-ASCII, quotes, a semicolon, brackets and the empty text, and all of
  // them must survive the trip through the file.
  switch (s.kind) {
    case tweaks::SettingKind::Toggle:
      return {SettingState::On(), SettingState::Off(), SettingState{}};
    case tweaks::SettingKind::Text:
      return {SettingState::OfText(L"https://example.org/\u00e9 \"x\";[]"),
              SettingState::OfText(L""), SettingState{}};
    case tweaks::SettingKind::Percent:
      return {SettingState::OfNumber(0), SettingState::OfNumber(37), SettingState{}};
  }
  // Reached only for a kind not in the switch, and such a setting is then tested in no state.
  return {};
}

// Each half written, read back by the reader, and applied through the import, as `apply`
// applies DIR\Machine\Registry.pol and DIR\User\Registry.pol.
void ApplyHalves(const PolicyHalves& halves, registry::Gateway& gateway) {
  // Each half follows the path a real file takes. It is written, parsed back to the same records,
  // turned into .reg under the hive its folder names, and imported. An empty half is skipped,
  // because no file would exist for it.
  for (const auto& [folder, records] :
       {std::pair{L"C:\\gpo\\Machine\\Registry.pol", &halves.machine},
        std::pair{L"C:\\gpo\\User\\Registry.pol", &halves.user}}) {
    if (records->empty()) continue;
    const auto bytes = formats::WritePolicyFile(*records);
    // An ASSERT inside this void helper returns only from the helper. The failure still marks the
    // test, but the caller goes on.
    ASSERT_TRUE(bytes) << Narrow(bytes.error().message);
    ASSERT_EQ(formats::ParsePolicyFile(*bytes).value(), *records);
    const auto reg = PolicyFileAsReg(folder, *bytes);
    ASSERT_TRUE(reg) << Narrow(reg.error());
    const operations::ImportResult imported = operations::ImportRegFile(*reg, gateway);
    ASSERT_TRUE(imported.ok()) << Narrow(imported.message);
  }
}

TEST(PolicyValues, EverySettingComesBackInEachStateItWasExportedIn) {
  std::size_t carried = 0;
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    for (const SettingState& state : StatesOf(s)) {
      SCOPED_TRACE(Narrow(s.id) + " in state " + std::to_string(static_cast<int>(state.kind)));
      const tweaks::SettingChange change{&s, state};
      // One change at a time, so every record in the halves comes from this one setting.
      const PolicyHalves halves = PolicyRecords({&change, 1});
      // The DHCP box is expected to give no records at all, only one left-out note that mentions
      // the network adapter.
      if (s.id == L"misc.enable-dhcp") {
        EXPECT_TRUE(halves.machine.empty() && halves.user.empty());
        ASSERT_EQ(halves.left_out.size(), 1u);
        EXPECT_NE(halves.left_out[0].find(L"network adapter"), std::wstring::npos);
        continue;
      }
      ASSERT_TRUE(halves.left_out.empty()) << Narrow(halves.left_out[0]);
      ASSERT_FALSE(halves.machine.empty() && halves.user.empty());
      // The machine half has records exactly when the setting's scope is Machine.
      EXPECT_EQ(halves.machine.empty(), tweaks::ScopeOf(s) != tweaks::Scope::Machine);

      // Over values the setting holds otherwise, so that every record has to take effect.
      registry::MemoryStore store;
      registry::Gateway gateway(store);
      // The starting state always differs from the exported one. On starts from Off, any other
      // toggle state from On, a text from "before" and a percent from 99. A record that fails to
      // apply therefore leaves a state that does not match.
      const SettingState other = state.kind == tweaks::StateKind::On     ? SettingState::Off()
                                 : s.kind == tweaks::SettingKind::Toggle ? SettingState::On()
                                 : s.kind == tweaks::SettingKind::Text
                                     ? SettingState::OfText(L"before")
                                     : SettingState::OfNumber(99);
      ASSERT_TRUE(tweaks::ApplySetting(s, other, gateway).ok());
      ApplyHalves(halves, gateway);
      // No value at all reads as what an empty registry gives: Absent, or for the
      // installer-logging box, whose checked state is no policy, On.
      registry::MemoryStore nothing;
      registry::Gateway empty(nothing);
      // For an exported absent state, the expected result is whatever the setting reads over an
      // empty store. The deletion records should leave it as if no value existed.
      const SettingState expected =
          state.kind == tweaks::StateKind::Absent ? tweaks::ReadSetting(s, empty) : state;
      EXPECT_TRUE(tweaks::ReadSetting(s, gateway).SameAs(expected));
      ++carried;
    }
  }
  // Without this check, an empty catalogue would let the test pass without checking anything.
  EXPECT_GT(carried, 0u);
}

TEST(PolicyValues, AbsentValuesAndDeletingHandlersBecomeDeletionRecords) {
  // Null in a profile: every value the setting declares, deleted.
  const auto* shutdown = tweaks::FindSetting(L"computer.disable-shutdown");
  const auto* advisor = tweaks::FindSetting(L"computer.disable-content-advisor");
  const auto* picture = tweaks::FindSetting(L"ie.toolbar-picture");
  ASSERT_TRUE(shutdown && advisor && picture);
  const std::vector<tweaks::SettingChange> changes{
      {shutdown, SettingState{}}, {picture, SettingState{}}, {advisor, SettingState::Off()}};
  const PolicyHalves halves = PolicyRecords(changes);

  const std::wstring explorer = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer";
  const std::wstring ratings = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings";
  const std::wstring toolbar = L"Software\\Microsoft\\Internet Explorer\\Toolbar";
  // The six machine records are one deletion for the shutdown box, then Content Advisor's records.
  // Index 1 is no deletion, and indexes 4 and 5 delete the password and the ratings file.
  ASSERT_EQ(halves.machine.size(), 6u);
  EXPECT_EQ(halves.machine[0], formats::DeletionRecord(explorer, L"NoClose"));
  // Unchecking Content Advisor turns its three policies on and removes the password and
  // the ratings file.
  EXPECT_EQ(formats::DeletedValueName(halves.machine[1]), std::nullopt);
  EXPECT_EQ(halves.machine[4], formats::DeletionRecord(ratings, L"Key"));
  EXPECT_EQ(halves.machine[5], formats::DeletionRecord(ratings, L"FileName0"));
  EXPECT_EQ(halves.user, (std::vector<formats::PolicyRecord>{
                             formats::DeletionRecord(toolbar, L"BackBitmapIE5"),
                             formats::DeletionRecord(toolbar, L"BackBitmapIE6"),
                             formats::DeletionRecord(toolbar, L"BackBitmapIE7")}));
}

TEST(PolicyValues, TheLaterOfTwoStatesOfOneValueWinsAtTheFirstPlace) {
  const auto* buttons = tweaks::FindSetting(L"iecp.specific-buttons");
  const auto* back = tweaks::FindSetting(L"iecp.button.back");
  const auto* tasks = tweaks::FindSetting(L"user.disable-task-manager");
  ASSERT_TRUE(buttons && back && tasks);
  // The back button appears first as On and last as absent. Its record keeps the place of its
  // first appearance, index 0, but carries the last state, a deletion.
  const std::vector<tweaks::SettingChange> changes{{back, SettingState::On()},
                                                   {tasks, SettingState::On()},
                                                   {buttons, SettingState::On()},
                                                   {back, SettingState{}}};
  const PolicyHalves halves = PolicyRecords(changes);
  const std::wstring explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
  ASSERT_EQ(halves.user.size(), 3u);
  EXPECT_EQ(halves.user[0], formats::DeletionRecord(explorer, L"Btn_Back"));
  EXPECT_EQ(halves.user[1].value, L"DisableTaskmgr");
  // The specific-buttons setting adds only SpecifyDefaultButtons here, after the task manager's
  // record, so the user half holds three records.
  EXPECT_EQ(halves.user[2].value, L"SpecifyDefaultButtons");
}

// UTF-16LE of ASCII text, with or without the NUL after it.
Bytes U16(std::string_view text, bool nul = true) {
  // Each ASCII character becomes its byte followed by a zero byte. For example, "ab" with its NUL
  // gives six bytes: a, 0, b, 0, 0, 0.
  Bytes out;
  for (const char c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), 0});
  if (nul) out.insert(out.end(), {0, 0});
  return out;
}

TEST(PolicyValues, ASmallExportHasExactlyTheseBytes) {
  const std::vector<tweaks::SettingChange> changes{
      {tweaks::FindSetting(L"misc.disable-windows-installer"), SettingState::On()},
      {tweaks::FindSetting(L"misc.disable-installer-logging"), SettingState::Off()},
      {tweaks::FindSetting(L"misc.always-install-elevated"), SettingState{}},
  };
  const PolicyHalves halves = PolicyRecords(changes);
  // The three installer settings write only to the machine half, so only that half is written and
  // compared.
  ASSERT_TRUE(halves.user.empty());
  const auto bytes = formats::WritePolicyFile(halves.machine);
  ASSERT_TRUE(bytes);

  const std::string key = "SOFTWARE\\Policies\\Microsoft\\Windows\\Installer";
  Bytes expected = {0x50, 0x52, 0x65, 0x67, 0x01, 0x00, 0x00, 0x00};  // "PReg", version 1
  // Builds one record in file order: the bracket, the key and the name, each in UTF-16LE with its
  // NUL and separated by a semicolon. Then come the caller's type, size and data fields and the
  // closing bracket.
  const auto record = [&](std::string_view name, Bytes type_size_data) {
    expected.insert(expected.end(), {0x5B, 0x00});  // [
    const Bytes k = U16(key);
    expected.insert(expected.end(), k.begin(), k.end());
    expected.insert(expected.end(), {0x3B, 0x00});  // ;
    const Bytes n = U16(name);
    expected.insert(expected.end(), n.begin(), n.end());
    expected.insert(expected.end(), type_size_data.begin(), type_size_data.end());
    expected.insert(expected.end(), {0x5D, 0x00});  // ]
  };
  // DisableMSI = 2: ;REG_DWORD;4;02 00 00 00
  record("DisableMSI", {0x3B, 0x00, 0x04, 0x00, 0x00, 0x00, 0x3B, 0x00, 0x04, 0x00, 0x00, 0x00,
                        0x3B, 0x00, 0x02, 0x00, 0x00, 0x00});
  // Logging = "" (the empty string: its NUL alone): ;REG_SZ;2;00 00
  record("Logging", {0x3B, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3B, 0x00, 0x02, 0x00, 0x00, 0x00, 0x3B,
                     0x00, 0x00, 0x00});
  // **del.AlwaysInstallElevated: ;REG_SZ;4;" " NUL
  record("**del.AlwaysInstallElevated", {0x3B, 0x00, 0x01, 0x00, 0x00, 0x00, 0x3B, 0x00, 0x04, 0x00,
                                         0x00, 0x00, 0x3B, 0x00, 0x20, 0x00, 0x00, 0x00});
  EXPECT_EQ(*bytes, expected);
}

TEST(PolicyValues, TheDhcpBoxIsLeftOutAndTheRestStillCarried) {
  const std::vector<tweaks::SettingChange> changes{
      {tweaks::FindSetting(L"misc.enable-dhcp"), SettingState::On()},
      {tweaks::FindSetting(L"user.disable-task-manager"), SettingState::On()},
  };
  // Leaving one setting out does not stop the others.
  const PolicyHalves halves = PolicyRecords(changes);
  ASSERT_EQ(halves.left_out.size(), 1u);
  // The left-out note starts with the setting's id and a colon. The task manager setting still
  // gives its one user record.
  EXPECT_TRUE(halves.left_out[0].starts_with(L"misc.enable-dhcp: "));
  EXPECT_TRUE(halves.machine.empty());
  EXPECT_EQ(halves.user.size(), 1u);
}

}  // namespace
}  // namespace mf::deploy
