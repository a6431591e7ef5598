// set, apply and undo: each change made through the window's own handlers, all of a run's
// changes or none, administrator rights found before anything is written, and the exit codes
// a script tests.
#include <gtest/gtest.h>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "support/forwarding_store.h"
#include "formats/reg_file.h"
#include "tweaks/setting_access.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;
using registry::Hive;

constexpr std::wstring_view kSystemPolicies =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr std::wstring_view kNetworkCard =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2";

struct Change : CliFixture, ::testing::Test {};

// ---- set: one value of each kind of setting, written as the window writes it

struct Assignment {
  std::wstring assignment;
  std::vector<std::pair<std::wstring, registry::RawValue>> values;
};

class SetTest : public Change, public ::testing::WithParamInterface<Assignment> {};

TEST_P(SetTest, WritesWhatTheWindowWrites) {
  const Ran ran = RunCli({L"set", GetParam().assignment});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  for (const auto& [path, value] : GetParam().values) {
    EXPECT_EQ(Show(Value(path)), Show(value)) << Narrow(path);
    EXPECT_NE(ran.out.find(path), std::wstring::npos) << Narrow(ran.out);
  }
}

const std::wstring kToolbarPicture = L"C:\\Pictures\\\u82b1.bmp";

INSTANTIATE_TEST_SUITE_P(
    Cli, SetTest,
    ::testing::Values(
        Assignment{L"computer.disable-shutdown=on", {{std::wstring(kNoClose), Dword(1)}}},
        Assignment{L"computer.disable-shutdown=OFF", {{std::wstring(kNoClose), Dword(0)}}},
        Assignment{L"user.disable-task-manager=On", {{std::wstring(kTaskmgr), Dword(1)}}},
        Assignment{L"ie.start-page=https://example.org/?a=b",
                   {{std::wstring(kStartPage), Sz(L"https://example.org/?a=b")}}},
        Assignment{L"ie.start-page=", {{std::wstring(kStartPage), Sz(L"")}}},
        Assignment{L"misc.recycle-bin-size= 7", {{std::wstring(kPercent), Dword(7)}}},
        Assignment{L"misc.recycle-bin-size=100", {{std::wstring(kPercent), Dword(100)}}},
        Assignment{
            L"misc.disable-installer-logging=on",
            {{L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\Logging",
              Sz(L"hvsdflzgypc")}}},
        Assignment{
            L"ie.disable-go-button=on",
            {{L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\ShowGoButton",
              Sz(L"no")}}},
        Assignment{L"iecp.button.back=on",
                   {{L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                     L"Explorer\\Btn_Back",
                     Dword(1)}}},
        Assignment{L"ie.toolbar-picture=" + kToolbarPicture,
                   {{std::wstring(kToolbar) + L"BackBitmapIE5", Sz(kToolbarPicture)},
                    {std::wstring(kToolbar) + L"BackBitmapIE6", Sz(kToolbarPicture)},
                    {std::wstring(kToolbar) + L"BackBitmapIE7", Sz(kToolbarPicture)}}}));

TEST_F(Change, SetPrintsOneLinePerValueChanged) {
  Put(kNoClose, Dword(0));
  const Ran ran =
      RunCli({L"set", L"computer.disable-shutdown=on", L"ie.window-title=\u00c9t\u00e9"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_EQ(
      ran.out,
      L"computer.disable-shutdown  " + std::wstring(kNoClose) +
          L": REG_DWORD 0x00000000 (0) -> REG_DWORD 0x00000001 (1)\n"
          L"ie.window-title  HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
          L"Window Title: absent -> REG_SZ \"\u00c9t\u00e9\"\n"
          L"Backup of the earlier values: " +
          std::wstring(kBackups) + L"\\2026-12-24-090001.reg\n");
}

TEST_F(Change, ASettingThatAlreadyHoldsTheStateIsNotWritten) {
  Put(kNoClose, Dword(1));
  store.ClearJournal();
  const Ran ran = RunCli({L"set", L"computer.disable-shutdown=on"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_TRUE(store.journal().empty());
  EXPECT_TRUE(env.checked.empty());  // nothing to change needs no rights
  EXPECT_NE(ran.out.find(L"Nothing to change"), std::wstring::npos);
}

// ---- all or nothing

TEST_F(Change, ARefusalPutsBackEveryChangeOfTheRunAndExitsThree) {
  Put(kStartPage, Sz(L"https://before/"));
  store.Refuse(registry::MemoryStore::Op::SetValue, Hive::CurrentUser, kSystemPolicies);
  store.ClearJournal();
  const Ran ran = RunCli({L"set", L"computer.disable-shutdown=on", L"ie.start-page=https://after/",
                          L"user.disable-task-manager=on", L"misc.recycle-bin-size=5"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"Not saved: Disable Task Manager"), std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_NE(ran.err.find(L"Nothing was changed"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(ran.out, L"");
  EXPECT_EQ(Show(Value(kNoClose)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), Show(Sz(L"https://before/")));
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(kPercent)), "absent");
}

// Writes succeed until the given one; from then on every write is refused.
class FailFrom final : public ForwardingStore {
 public:
  FailFrom(registry::Store& inner, int first_refused)
      : ForwardingStore(inner), left_(first_refused) {}
  registry::Outcome SetValue(Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t size) noexcept override {
    if (--left_ <= 0) return {registry::error::kAccessDenied};
    return ForwardingStore::SetValue(h, k, n, t, d, size);
  }

 private:
  int left_;
};

TEST_F(Change, ChangesThatCannotBePutBackAreNamed) {
  Put(kNoClose, Dword(0));
  FailFrom failing(store, 2);  // the first change is made, then nothing, not even its undoing
  const Ran ran =
      RunCli({L"set", L"computer.disable-shutdown=on", L"user.disable-task-manager=on"}, &failing);
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"Not saved: Disable Task Manager"), std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_NE(ran.err.find(L"could not be put back:\n  " + std::wstring(kNoClose) + L" (error 5)"),
            std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_EQ(ran.err.find(L"Nothing was changed"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  ASSERT_EQ(Backups().size(), 1u);  // it holds what NoClose was before: undo can put it back
  EXPECT_EQ(RunCli({L"undo"}).exit, exit_code::kSuccess);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(0)));
}

TEST_F(Change, AValueWhoseEarlierStateCannotBeReadStopsTheRunBeforeAnyWrite) {
  store.RefuseReads(Hive::CurrentUser, kSystemPolicies);
  const Ran ran =
      RunCli({L"set", L"computer.disable-shutdown=on", L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"could not be read first (error 5)"), std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_TRUE(store.journal().empty());
}

TEST_F(Change, TheDhcpBoxWritesTheAdaptersValueAndIsRefusedWithoutOne) {
  Ran ran = RunCli({L"set", L"misc.enable-dhcp=on"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"no network adapter was found"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_TRUE(store.journal().empty());

  store.PutString(Hive::LocalMachine, kNetworkCard, L"ServiceName", L"{ADAPTER}");
  ran = RunCli({L"set", L"misc.enable-dhcp=on"});
  EXPECT_EQ(ran.exit, exit_code::kRestartNeeded)
      << Narrow(ran.err);  // DHCP takes effect after a restart
  EXPECT_EQ(Show(Value(L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\{ADAPTER}\\"
                       L"Parameters\\Tcpip\\EnableDHCP")),
            Show(Dword(1)));
}

// ---- administrator rights: found by opening keys, before anything is written

TEST_F(Change, MissingRightsForAMachineWideValueExitFourBeforeAnyWrite) {
  env.Deny(Hive::LocalMachine, kExplorerPolicies);
  const Ran ran = RunCli(
      {L"set", L"ie.start-page=x", L"computer.disable-shutdown=on", L"misc.recycle-bin-size=3"});
  EXPECT_EQ(ran.exit, exit_code::kNeedsAdmin);
  EXPECT_NE(ran.err.find(L"administrator rights are needed"), std::wstring::npos);
  EXPECT_NE(ran.err.find(L"computer.disable-shutdown (" + std::wstring(kNoClose) + L")"),
            std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_EQ(ran.err.find(L"misc.recycle-bin-size"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_TRUE(store.journal().empty());
  // Only machine-wide keys are probed, each once.
  ASSERT_EQ(env.checked.size(), 2u);
  for (const auto& [hive, key] : env.checked) EXPECT_EQ(hive, Hive::LocalMachine);

  const Ran dry = RunCli({L"set", L"--dry-run", L"computer.disable-shutdown=on"});
  EXPECT_EQ(dry.exit, exit_code::kNeedsAdmin);
  EXPECT_NE(dry.out.find(kNoClose), std::wstring::npos);
}

// ---- 3010: a change that takes effect after a restart

TEST_F(Change, AChangeThatTakesEffectAfterARestartExits3010) {
  const tweaks::Setting& shutdown = *tweaks::FindSetting(L"computer.disable-shutdown");
  const tweaks::Setting& taskmgr = *tweaks::FindSetting(L"user.disable-task-manager");
  const tweaks::ToggleRow at_restart = shutdown.toggle->With({0, tweaks::Effect::Restart, {}});
  const tweaks::ToggleRow at_sign_in = taskmgr.toggle->With({0, tweaks::Effect::NextSignIn, {}});
  tweaks::Setting s1 = shutdown, s2 = taskmgr;
  s1.toggle = &at_restart;
  s2.toggle = &at_sign_in;
  const std::vector<tweaks::Setting> settings{s1, s2};

  EXPECT_EQ(RunCli({L"set", L"user.disable-task-manager=on"}, settings).exit, exit_code::kSuccess);
  Ran ran =
      RunCli({L"set", L"user.disable-task-manager=off", L"computer.disable-shutdown=on"}, settings);
  EXPECT_EQ(ran.exit, exit_code::kRestartNeeded);
  EXPECT_NE(ran.err.find(L"restart"), std::wstring::npos);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  // Nothing changed, nothing to wait for.
  EXPECT_EQ(RunCli({L"set", L"computer.disable-shutdown=on"}, settings).exit, exit_code::kSuccess);
  EXPECT_EQ(RunCli({L"set", L"--dry-run", L"computer.disable-shutdown=off"}, settings).exit,
            exit_code::kSuccess);
}

// ---- apply and check: a profile and a .reg file

TEST_F(Change, ExportChangeCheckApplyCheckGoesBackToTheExport) {
  Put(kNoClose, Dword(1));
  Put(kStartPage, Sz(L"https://\u0432\u0435\u0431.example/"));
  Put(kPercent, Dword(12));
  for (const std::wstring file : {L"saved.json", L"saved.reg"}) {
    ASSERT_EQ(RunCli({L"export", file}).exit, exit_code::kSuccess);
    const auto before = store.journal().size();
    ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=off", L"ie.start-page=elsewhere",
                      L"misc.recycle-bin-size=50", L"user.disable-task-manager=on"})
                  .exit,
              exit_code::kSuccess);
    const Ran differs = RunCli({L"check", file});
    EXPECT_EQ(differs.exit, exit_code::kDifferences) << Narrow(file);
    EXPECT_NE(differs.out.find(L"user.disable-task-manager"), std::wstring::npos)
        << Narrow(differs.out);

    const Ran applied = RunCli({L"apply", file});
    EXPECT_EQ(applied.exit, exit_code::kSuccess) << Narrow(applied.err);
    EXPECT_EQ(RunCli({L"check", file}).exit, exit_code::kSuccess) << Narrow(file);
    EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
    EXPECT_EQ(Show(Value(kStartPage)), Show(Sz(L"https://\u0432\u0435\u0431.example/")));
    EXPECT_EQ(Show(Value(kPercent)), Show(Dword(12)));
    EXPECT_EQ(Show(Value(kTaskmgr)), "absent");  // absent at the export: deleted again
    EXPECT_GT(store.journal().size(), before);
  }
}

TEST_F(Change, DryRunPrintsEachValueItWouldChangeAndChangesNothing) {
  Put(kTaskmgr, Dword(1));
  store.ClearJournal();
  PutText(L"p.json", R"({"marrowfen": 1, "settings": {
      "computer.disable-shutdown": "on", "user.disable-task-manager": null,
      "ie.toolbar-picture": "x.bmp"}})");
  const Ran ran = RunCli({L"apply", L"--dry-run", L"p.json"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_EQ(ran.out, L"computer.disable-shutdown  " + std::wstring(kNoClose) +
                         L": absent -> REG_DWORD 0x00000001 (1)\n"
                         L"user.disable-task-manager  " +
                         std::wstring(kTaskmgr) +
                         L": REG_DWORD 0x00000001 (1) -> absent\n"
                         L"ie.toolbar-picture  " +
                         std::wstring(kToolbar) +
                         L"BackBitmapIE5: absent -> REG_SZ \"x.bmp\"\n"
                         L"ie.toolbar-picture  " +
                         std::wstring(kToolbar) +
                         L"BackBitmapIE6: absent -> REG_SZ \"x.bmp\"\n"
                         L"ie.toolbar-picture  " +
                         std::wstring(kToolbar) + L"BackBitmapIE7: absent -> REG_SZ \"x.bmp\"\n");
  EXPECT_NE(ran.err.find(L"Dry run"), std::wstring::npos);
  EXPECT_TRUE(store.journal().empty());
}

TEST_F(Change, ApplyOfARegFileWritesAndDeletesItsValues) {
  Put(kTaskmgr, Dword(1));
  PutText(
      L"values.reg",
      "REGEDIT4\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer]\r\n"
      "\"NoClose\"=hex(4):05,00,00,00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
      "\"DisableTaskmgr\"=-\r\n"
      "\"DisableRegistryTools\"=dword:00000001\r\n"
      "\"DisableRegistryTools\"=dword:00000000\r\n");
  const Ran ran = RunCli({L"apply", L"values.reg"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(5)));  // exactly the file's value, "other"
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(L"HKEY_CURRENT_USER\\" + std::wstring(kSystemPolicies) +
                       L"\\DisableRegistryTools")),
            Show(Dword(0)));  // the last of a value given twice
}

TEST_F(Change, UndoPutsBackTheBackupNamed) {
  Put(kTaskmgr, Dword(1));
  PutText(
      L"backup.reg",
      Utf16File(
          u"Windows Registry Editor Version 5.00\r\n\r\n"
          u"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
          u"\"DisableTaskmgr\"=-\r\n\r\n"
          u"[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main]\r\n"
          u"\"Start Page\"=\"https://before/\"\r\n"));
  const Ran ran = RunCli({L"undo", L"backup.reg"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), Show(Sz(L"https://before/")));
}

// ---- backups and undo

TEST_F(Change, EachRunThatChangesSomethingBacksUpTheEarlierValues) {
  Put(kNoClose, Dword(0));
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=on", L"ie.start-page=x"}).exit,
            exit_code::kSuccess);
  ASSERT_EQ(Backups().size(), 1u);
  const std::string text = FileText(std::wstring(kBackups) + L"\\" + Backups()[0]);
  const auto backup = formats::ParseRegFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(backup);
  std::vector<std::string> values;
  for (const auto& key : backup->keys) {
    for (const auto& v : key.values) {
      values.push_back(Narrow(key.key + L"\\" + v.name) + " " +
                       (v.remove ? "absent" : Show(v.value)));
    }
  }
  EXPECT_EQ(values,
            (std::vector<std::string>{
                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\NoClose " +
                    Show(Dword(0)),
                "Software\\Microsoft\\Internet Explorer\\Main\\Start Page absent"}));
  // Reading and a run that changes nothing write no backup.
  ASSERT_EQ(RunCli({L"list"}).exit, exit_code::kSuccess);
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=on"}).exit, exit_code::kSuccess);
  EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(Change, UndoPutsBackTheLatestRunThatChangedSomething) {
  Put(kNoClose, Dword(0));
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=on"}).exit, exit_code::kSuccess);
  ASSERT_EQ(RunCli({L"set", L"user.disable-task-manager=on", L"ie.start-page=x"}).exit,
            exit_code::kSuccess);
  // A refused run puts back what it wrote and leaves no backup to hide the one before.
  store.Refuse(registry::MemoryStore::Op::SetValue, Hive::CurrentUser,
               L"Software\\Microsoft\\Internet Explorer");
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=off", L"ie.window-title=y"}).exit,
            exit_code::kRefused);
  store.ClearRefusals();
  EXPECT_EQ(Backups().size(), 2u);

  Ran ran = RunCli({L"undo"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), "absent");
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));  // the first run's change stays
  // The undo is a run like any other: undoing it puts the second run's changes back.
  EXPECT_EQ(Backups().size(), 3u);
  ran = RunCli({L"undo"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
}

// A backup holds what a value held, of whatever type: undo puts it back exactly. The same
// file named on the command line may come from anywhere, and is checked as an import is.
TEST_F(Change, UndoPutsBackAValueOfAnyTypeButANamedFileIsCheckedAsAnImport) {
  Put(kTaskmgr, Sz(L"1"));
  ASSERT_EQ(RunCli({L"set", L"user.disable-task-manager=on"}).exit, exit_code::kSuccess);
  const auto backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  const Ran named = RunCli({L"undo", std::wstring(kBackups) + L"\\" + backups[0]});
  EXPECT_EQ(named.exit, exit_code::kBadInput);
  EXPECT_NE(named.err.find(L"DisableTaskmgr is given as REG_SZ"), std::wstring::npos)
      << Narrow(named.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  const Ran ran = RunCli({L"undo"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Sz(L"1")));
}

TEST_F(Change, ABackupThatCannotBeWrittenIsToldAndTheChangeStillMade) {
  env.memory_files.Fail(operations::MemoryFiles::Call::CreateNew, 5);
  const Ran ran = RunCli({L"set", L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_NE(ran.err.find(L"warning: No backup"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(ran.out.find(L"Backup of"), std::wstring::npos);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
}

TEST_F(Change, ExportThatCannotBeWrittenSaysWhyAndExitsTwo) {
  env.memory_files.Fail(operations::MemoryFiles::Call::Write, 112);
  for (const wchar_t* file : {L"out.json", L"out.reg"}) {
    const Ran ran = RunCli({L"export", file});
    EXPECT_EQ(ran.exit, exit_code::kBadInput);
    EXPECT_NE(ran.err.find(L"cannot be written (the disk is full)"), std::wstring::npos)
        << Narrow(ran.err);
  }
}

}  // namespace
}  // namespace mf::test
