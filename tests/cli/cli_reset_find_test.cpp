// reset and find: settings given back what a clean Windows holds, named, by page or all, as
// one all-or-nothing run with a backup that undo puts back; and settings found by the words
// of their texts, as list shows them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "support/string_table.h"
#include "formats/utf8.h"
#include "tweaks/setting_access.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;
using registry::Hive;

// AutoRestartShell's clean Windows value is 1; a change to it makes reset and undo exit with
// kRestartNeeded.
constexpr std::wstring_view kAutoRestartShell =
    L"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
    L"AutoRestartShell";
// passwordexpirywarning belongs to a Computer Settings setting with no known default, so reset
// leaves it alone.
constexpr std::wstring_view kPasswordExpiry =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\"
    L"passwordexpirywarning";
constexpr std::wstring_view kDisableCmd =
    L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Windows\\System\\DisableCMD";
constexpr std::wstring_view kBtnBack =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\"
    L"Btn_Back";

// No seeding: each test Puts only the values it needs.
struct Reset : CliFixture, ::testing::Test {};

TEST_F(Reset, NamedSettingsGetTheirWindowsDefaultsAndUndoBringsBackWhatWasThere) {
  Put(kNoClose, Dword(1));
  Put(kAutoRestartShell, Dword(0));
  Put(kTaskmgr, Dword(0));  // "not configured" is absent, not the unchecked 0
  const Ran ran = RunCli({L"reset", L"computer.disable-shutdown", L"computer.auto-restart-shell",
                          L"user.disable-task-manager"});
  ASSERT_EQ(ran.exit, exit_code::kRestartNeeded) << Narrow(ran.err);  // AutoRestartShell
  EXPECT_EQ(Show(Value(kNoClose)), "absent");
  EXPECT_EQ(Show(Value(kAutoRestartShell)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  // A change line reads: id, two spaces, full path, then the old and the new value either side of
  // "->".
  EXPECT_NE(ran.out.find(L"computer.disable-shutdown  " + std::wstring(kNoClose) +
                         L": REG_DWORD 0x00000001 (1) -> absent"),
            std::wstring::npos)
      << Narrow(ran.out);
  // One reset run writes one backup, however many settings it changes.
  ASSERT_EQ(Backups().size(), 1u);

  // undo restores all three old values from that backup; putting AutoRestartShell back to 0 is
  // itself a change that needs a restart.
  ASSERT_EQ(RunCli({L"undo"}).exit, exit_code::kRestartNeeded);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kAutoRestartShell)), Show(Dword(0)));
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(0)));
  // The run log names the reset as such, and the undo as taking it back.
  const auto log = nlohmann::json::parse(Narrow(RunCli({L"undo", L"--list", L"--json"}).out));
  // The log holds the reset and the undo; the reset's entry keeps its kind, the run that undid it,
  // and its three settings.
  ASSERT_EQ(log["runs"].size(), 2u);
  EXPECT_EQ(log["runs"][1]["kind"], "reset");
  EXPECT_EQ(log["runs"][1]["state"], "undone by run 2");
  EXPECT_EQ(log["runs"][1]["settings"].size(), 3u);
}

TEST_F(Reset, DryRunListsTheChangesAndChangesNothing) {
  Put(kNoClose, Dword(1));
  store.ClearJournal();
  // --json placed after the id is still read as an option.
  const Ran ran = RunCli({L"reset", L"--dry-run", L"computer.disable-shutdown", L"--json"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  const auto doc = nlohmann::json::parse(formats::ToUtf8(ran.out));
  EXPECT_TRUE(doc["dry_run"].get<bool>());
  ASSERT_EQ(doc["changes"].size(), 1u);
  EXPECT_EQ(doc["changes"][0]["id"], "computer.disable-shutdown");
  // A null after_value means reset would delete the value.
  EXPECT_TRUE(doc["changes"][0]["after_value"].is_null());
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  EXPECT_TRUE(store.journal().empty());
  // A dry run leaves no journal entries and no backup.
  EXPECT_TRUE(Backups().empty());
}

TEST_F(Reset, APageResetsEverySettingWithAKnownDefaultAndNamesTheOthers) {
  Put(kNoClose, Dword(1));
  Put(kPasswordExpiry, Dword(1));
  Put(kTaskmgr, Dword(1));  // another page: stays
  // The whole page title is accepted as the page name; later tests use the short "computer" and
  // "ie".
  const Ran ran = RunCli({L"reset", L"--page", L"Computer Settings", L"--json"});
  ASSERT_EQ(ran.exit, exit_code::kRestartNeeded) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), "absent");
  EXPECT_EQ(Show(Value(kPasswordExpiry)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  // AutoRestartShell was never Put, yet reset writes its default of 1; this write is why the run
  // exits with kRestartNeeded.
  EXPECT_EQ(Show(Value(kAutoRestartShell)), Show(Dword(1)));  // written where it was absent
  const auto doc = nlohmann::json::parse(formats::ToUtf8(ran.out));
  std::vector<std::string> not_known;
  for (const auto& id : doc["not_known"]) not_known.push_back(id.get<std::string>());
  EXPECT_NE(std::find(not_known.begin(), not_known.end(), "computer.password-expiry-warning"),
            not_known.end());
  // not_known must hold exactly the Computer Settings settings that have no WindowsDefaultState,
  // with none from other pages.
  for (const tweaks::Setting& s : tweaks::AllSettings()) {
    const bool listed =
        std::find(not_known.begin(), not_known.end(), Narrow(s.id)) != not_known.end();
    EXPECT_EQ(listed, s.page == tweaks::PageId::ComputerSettings &&
                          !tweaks::WindowsDefaultState(s).has_value())
        << Narrow(s.id);
  }
}

TEST_F(Reset, AllResetsEveryPageAndASecondRunHasNothingToChange) {
  Put(kTaskmgr, Dword(1));
  Put(kDisableCmd, Dword(2));
  Put(kBtnBack, Dword(1));
  // The start page has no known default, so --all leaves it and names such settings on standard
  // error.
  Put(kStartPage, Sz(L"https://kept/"));  // not known: left as it is
  const Ran ran = RunCli({L"reset", L"--all"});
  ASSERT_EQ(ran.exit, exit_code::kRestartNeeded) << Narrow(ran.err);
  EXPECT_NE(ran.err.find(L"Left as they are"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(kDisableCmd)), "absent");
  EXPECT_EQ(Show(Value(kBtnBack)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), Show(Sz(L"https://kept/")));
  // After --all, resetting the IE page finds every value at its default and exits with success.
  const Ran again = RunCli({L"reset", L"--page", L"ie"});
  EXPECT_EQ(again.exit, exit_code::kSuccess) << Narrow(again.err);
  EXPECT_NE(again.out.find(L"Nothing to change"), std::wstring::npos) << Narrow(again.out);
}

TEST_F(Reset, IsAllOrNothing) {
  Put(kNoClose, Dword(1));
  Put(kTaskmgr, Dword(1));
  // The refusal applies only to deletions under the System key, so clearing DisableTaskmgr fails
  // at the store.
  store.Refuse(registry::MemoryStore::Op::DeleteValue, Hive::CurrentUser,
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System");
  const Ran refused =
      RunCli({L"reset", L"computer.disable-shutdown", L"user.disable-task-manager"});
  EXPECT_EQ(refused.exit, exit_code::kRefused);
  // NoClose keeps its 1 as well: when one change fails, none of the run's changes remain.
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  // Clearing the refusals lets the second half test only the rights check.
  store.ClearRefusals();

  // Denying the Explorer policies key makes CheckWritable refuse NoClose, so the run stops with
  // kNeedsAdmin and NoClose stays 1.
  env.Deny(Hive::LocalMachine, kExplorerPolicies);
  const Ran denied = RunCli({L"reset", L"--page", L"computer"});
  EXPECT_EQ(denied.exit, exit_code::kNeedsAdmin);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
}

TEST_F(Reset, BadRequestsChangeNothing) {
  Put(kPasswordExpiry, Dword(1));
  Put(kNoClose, Dword(1));
  struct Case {
    std::vector<std::wstring> args;
    std::wstring_view said;
  };
  // Each bad request must exit with kBadInput and say why on standard error.
  for (const Case& c : std::vector<Case>{
           {{L"reset"}, L"reset takes setting ids, --page PAGE or --all; none was given"},
           {{L"reset", L"computer.disable-shutdown", L"--all"}, L"give only one"},
           {{L"reset", L"--page", L"user", L"--all"}, L"give only one"},
           {{L"reset", L"--page"}, L"--page needs a page"},
           {{L"reset", L"--page", L"desktop"}, L"unknown page \"desktop\""},
           {{L"reset", L"computer.disable-shutdwn"}, L"did you mean computer.disable-shutdown"},
           {{L"reset", L"computer.disable-shutdown", L"computer.password-expiry-warning"},
            L"computer.password-expiry-warning: what a clean Windows holds for it is not known"},
           {{L"list", L"--all"}, L"--all goes with reset"},
       }) {
    const Ran ran = RunCli(c.args);
    EXPECT_EQ(ran.exit, exit_code::kBadInput) << Narrow(c.args.back());
    EXPECT_NE(ran.err.find(c.said), std::wstring::npos) << Narrow(ran.err);
  }
  EXPECT_EQ(Show(Value(kPasswordExpiry)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
}

// ---- find

struct Find : CliFixture, ::testing::Test {
  Find() {
    // The real string table is loaded from the resource files the build names; a failed load is
    // reported, and the tests then run without explanations.
    const auto table = explain::LoadStringTable(MF_SETTINGS_TEXT_RC, MF_SETTINGS_TEXT_IDS);
    EXPECT_TRUE(table);
    if (table) env.strings = *table;
  }
};

TEST_F(Find, ListsTheSettingsThatHoldEveryWordBestFirst) {
  Put(kTaskmgr, Dword(1));
  // Words match without regard to case, every word must occur, and the best match comes first.
  const Ran ran = RunCli({L"find", L"TASK", L"Manager"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_TRUE(ran.out.starts_with(L"user.disable-task-manager ")) << Narrow(ran.out);
  EXPECT_NE(ran.out.find(L"User Access: Disable Task Manager"), std::wstring::npos);
  // list --find is the same search.
  EXPECT_EQ(RunCli({L"list", L"--find", L"task manager"}).out, ran.out);
  // A word of the explanation alone, and the JSON form.
  const Ran weak = RunCli({L"find", L"weak", L"--json"});
  ASSERT_EQ(weak.exit, exit_code::kSuccess) << Narrow(weak.err);
  const auto doc = nlohmann::json::parse(formats::ToUtf8(weak.out));
  ASSERT_EQ(doc["settings"].size(), 1u);
  EXPECT_EQ(doc["settings"][0]["id"], "computer.disable-lm-hash");
}

TEST_F(Find, NothingFoundExitsOne) {
  const Ran ran = RunCli({L"find", L"xyzzy"});
  // No match gives kNothingFound, nothing on standard output, and the quoted words on standard
  // error.
  EXPECT_EQ(ran.exit, exit_code::kNothingFound);
  EXPECT_EQ(ran.out, L"");
  EXPECT_NE(ran.err.find(L"\"xyzzy\""), std::wstring::npos) << Narrow(ran.err);
  const Ran json = RunCli({L"find", L"xyzzy", L"--json"});
  EXPECT_EQ(json.exit, exit_code::kNothingFound);
  // The JSON form still prints a document, with an empty settings array.
  const auto doc = nlohmann::json::parse(formats::ToUtf8(json.out));
  EXPECT_TRUE(doc["settings"].empty());
  // find with no words is bad input, not an empty search.
  EXPECT_EQ(RunCli({L"find"}).exit, exit_code::kBadInput);
}

}  // namespace
}  // namespace mf::test
