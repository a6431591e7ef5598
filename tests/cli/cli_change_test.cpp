// set, apply and undo: each change made through the window's own handlers, all of a run's
// changes or none, administrator rights found before anything is written, and the exit codes
// a script tests.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "registry/forwarding_store.h"
#include "formats/reg_file.h"
#include "formats/utf8.h"
#include "tweaks/setting_access.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;
using registry::Hive;

// Key under HKEY_CURRENT_USER that holds DisableTaskmgr. Refusing writes or reads here makes the
// task-manager setting fail while settings stored under other keys are left alone.
constexpr std::wstring_view kSystemPolicies =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
// Adapter entry under HKEY_LOCAL_MACHINE. The DHCP test puts a ServiceName value here, and that
// name picks the Services subkey whose Tcpip parameters receive EnableDHCP.
constexpr std::wstring_view kNetworkCard =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2";

// gtest builds a new fixture object for each TEST_F, so the store, env and backup files one test
// fills are not seen by the next.
struct Change : CliFixture, ::testing::Test {};

// ---- set: one value of each kind of setting, written as the window writes it

struct Assignment {
  // One command-line argument of the form id=value, passed to `set` exactly as typed.
  std::wstring assignment;
  // Every value the assignment must leave behind: a full path beginning with the hive name, and
  // the raw value expected there. A setting stored in two or three places lists each place.
  std::vector<std::pair<std::wstring, registry::RawValue>> values;
  // Expected exit code. Success unless a case sets it, as the page-file case does with
  // kRestartNeeded.
  int exit = exit_code::kSuccess;
};

// Runs the test body once per Assignment listed in the instantiation below.
class SetTest : public Change, public ::testing::WithParamInterface<Assignment> {};

// Values are compared through Show, so a mismatch prints as readable text. Each path must also
// appear in stdout, so every value written is reported to the user.
TEST_P(SetTest, WritesWhatTheWindowWrites) {
  const Ran ran = RunCli({L"set", GetParam().assignment});
  ASSERT_EQ(ran.exit, GetParam().exit) << Narrow(ran.err);
  for (const auto& [path, value] : GetParam().values) {
    EXPECT_EQ(Show(Value(path)), Show(value)) << Narrow(path);
    EXPECT_NE(ran.out.find(path), std::wstring::npos) << Narrow(ran.out);
  }
}

// A path with a non-ASCII character, to check that wide text reaches the REG_SZ unchanged. The
// toolbar setting writes it under three value names.
const std::wstring kToolbarPicture = L"C:\\Pictures\\\u82b1.bmp";

// The cases cover: on/off in any letter case; a string value that itself holds '=' and '?', so
// only the first '=' splits id from value; an empty string, written as an empty REG_SZ rather than
// a deletion; a number with a leading space; the upper value 100; and a toggle stored as the
// string "no" rather than a DWORD.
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
            L"misc.disable-installer-logging=off",
            {{L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\Logging",
              Sz(L"")}}},
        // Written both where the box always wrote and where Windows reads it.
        Assignment{L"computer.clear-page-file-at-shutdown=on",
                   {{L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\SessionManager\\"
                     L"MemoryManagement\\ClearPageFileAtShutdown",
                     Dword(1)},
                    {L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\"
                     L"Memory Management\\ClearPageFileAtShutdown",
                     Dword(1)}},
                   exit_code::kRestartNeeded},
        Assignment{L"iecp.disable-save-complete=on",
                   {{L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                     L"Restrictions\\NoBrowserSaveWebComplete",
                     Dword(1)},
                    {L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                     L"Infodelivery\\Restrictions\\NoBrowserSaveWebComplete",
                     Dword(1)}}},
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

// NoClose starts at 0 so its line shows an old value; the window title starts absent and shows the
// word "absent".
TEST_F(Change, SetPrintsOneLinePerValueChanged) {
  Put(kNoClose, Dword(0));
  const Ran ran =
      RunCli({L"set", L"computer.disable-shutdown=on", L"ie.window-title=\u00c9t\u00e9"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  // Each line is "id  path: old -> new" with two spaces after the id. After the value lines comes
  // the backup path; this is the fixture's first run, hence run-000001.
  EXPECT_EQ(
      ran.out,
      L"computer.disable-shutdown  " + std::wstring(kNoClose) +
          L": REG_DWORD 0x00000000 (0) -> REG_DWORD 0x00000001 (1)\n"
          L"ie.window-title  HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
          L"Window Title: absent -> REG_SZ \"\u00c9t\u00e9\"\n"
          L"Backup of the earlier values: " +
          std::wstring(kBackups) + L"\\run-000001.reg\n");
}

TEST_F(Change, ASettingThatAlreadyHoldsTheStateIsNotWritten) {
  // The value already holds the "on" state before the run.
  Put(kNoClose, Dword(1));
  // Empties the journal so that only writes made by the run below would show in it.
  store.ClearJournal();
  const Ran ran = RunCli({L"set", L"computer.disable-shutdown=on"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_TRUE(store.journal().empty());
  // The rights check is skipped when there is nothing to write, so a user without rights can still
  // confirm a state that is already set.
  EXPECT_TRUE(env.checked.empty());  // nothing to change needs no rights
  EXPECT_NE(ran.out.find(L"Nothing to change"), std::wstring::npos);
}

// ---- all or nothing

TEST_F(Change, ARefusalPutsBackEveryChangeOfTheRunAndExitsThree) {
  // A prior value, so the rollback must restore a string rather than just delete what the run
  // wrote.
  Put(kStartPage, Sz(L"https://before/"));
  // Only writes under the task-manager key are refused, so the other three assignments can succeed
  // first and must then be undone.
  store.Refuse(registry::MemoryStore::Op::SetValue, Hive::CurrentUser, kSystemPolicies);
  store.ClearJournal();
  const Ran ran = RunCli({L"set", L"computer.disable-shutdown=on", L"ie.start-page=https://after/",
                          L"user.disable-task-manager=on", L"misc.recycle-bin-size=5"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"Not saved: Disable Task Manager"), std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_NE(ran.err.find(L"Nothing was changed"), std::wstring::npos) << Narrow(ran.err);
  // Nothing went to stdout: no success line is printed for values that were rolled back.
  EXPECT_EQ(ran.out, L"");
  EXPECT_EQ(Show(Value(kNoClose)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), Show(Sz(L"https://before/")));
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  // The recycle-bin value is absent too, so no assignment is left in place whatever order they
  // were tried in.
  EXPECT_EQ(Show(Value(kPercent)), "absent");
}

// Writes succeed until the given one; from then on every write is refused.
class FailFrom final : public registry::ForwardingStore {
 public:
  // Only SetValue is intercepted; every other call goes straight to the inner store.
  FailFrom(registry::Store& inner, int first_refused)
      : ForwardingStore(inner), left_(first_refused) {}
  registry::Outcome SetValue(Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t size) noexcept override {
    // The count drops before the test. With first_refused 2: the first write takes it to 1 and
    // passes; the second reaches 0 and is refused; later writes go below 0 and are refused as
    // well. The rollback's own writes are therefore refused too.
    if (--left_ <= 0) return {registry::error::kAccessDenied};
    return ForwardingStore::SetValue(h, k, n, t, d, size);
  }

 private:
  // Writes left before refusals begin; once it reaches zero it only keeps falling.
  int left_;
};

TEST_F(Change, ChangesThatCannotBePutBackAreNamed) {
  Put(kNoClose, Dword(0));
  // Wraps the fixture's store; the run uses the wrapper, while Value() and later RunCli calls
  // without it read and write the plain store.
  FailFrom failing(store, 2);  // the first change is made, then nothing, not even its undoing
  const Ran ran =
      RunCli({L"set", L"computer.disable-shutdown=on", L"user.disable-task-manager=on"}, &failing);
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"Not saved: Disable Task Manager"), std::wstring::npos)
      << Narrow(ran.err);
  // The rollback of NoClose was itself refused, so the value is named along with the store's error
  // code, under "could not be put back".
  EXPECT_NE(ran.err.find(L"could not be put back:\n  " + std::wstring(kNoClose) + L" (error 5)"),
            std::wstring::npos)
      << Narrow(ran.err);
  // Something did change, so the usual all-clear text must not appear.
  EXPECT_EQ(ran.err.find(L"Nothing was changed"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  // The backup was written before the first write, so it survives the failed rollback.
  ASSERT_EQ(Backups().size(), 1u);  // it holds what NoClose was before: undo can put it back
  // This undo runs against the plain store, which accepts the write, so NoClose goes back to 0.
  EXPECT_EQ(RunCli({L"undo"}).exit, exit_code::kSuccess);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(0)));
}

TEST_F(Change, AValueWhoseEarlierStateCannotBeReadStopsTheRunBeforeAnyWrite) {
  // Reads under the task-manager key fail, so that value's earlier state cannot be captured for
  // the backup.
  store.RefuseReads(Hive::CurrentUser, kSystemPolicies);
  const Ran ran =
      RunCli({L"set", L"computer.disable-shutdown=on", L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"could not be read first (error 5)"), std::wstring::npos)
      << Narrow(ran.err);
  // The shutdown value sits under a readable key, yet it is not written either: every earlier
  // state is read before any write starts.
  EXPECT_TRUE(store.journal().empty());
}

TEST_F(Change, TheDhcpBoxWritesTheAdaptersValueAndIsRefusedWithoutOne) {
  // With no adapter entry in the store, there is no key to write, so the run is refused with an
  // empty journal.
  Ran ran = RunCli({L"set", L"misc.enable-dhcp=on"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"no network adapter was found"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_TRUE(store.journal().empty());

  // Gives the adapter a service name. The value below lands under Services\<that
  // name>\Parameters\Tcpip.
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
  // Opening the machine-wide Explorer policies key, which holds NoClose, is denied.
  env.Deny(Hive::LocalMachine, kExplorerPolicies);
  const Ran ran = RunCli(
      {L"set", L"ie.start-page=x", L"computer.disable-shutdown=on", L"misc.recycle-bin-size=3"});
  EXPECT_EQ(ran.exit, exit_code::kNeedsAdmin);
  EXPECT_NE(ran.err.find(L"administrator rights are needed"), std::wstring::npos);
  // The denied setting is named with its full value path.
  EXPECT_NE(ran.err.find(L"computer.disable-shutdown (" + std::wstring(kNoClose) + L")"),
            std::wstring::npos)
      << Narrow(ran.err);
  // The recycle-bin size is machine-wide and is probed, but its key opens, so it is not named.
  EXPECT_EQ(ran.err.find(L"misc.recycle-bin-size"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_TRUE(store.journal().empty());
  // Only machine-wide keys are probed, each once.
  ASSERT_EQ(env.checked.size(), 2u);
  for (const auto& [hive, key] : env.checked) EXPECT_EQ(hive, Hive::LocalMachine);

  // A dry run performs the same probe and exit code, and still prints on stdout the value it would
  // change.
  const Ran dry = RunCli({L"set", L"--dry-run", L"computer.disable-shutdown=on"});
  EXPECT_EQ(dry.exit, exit_code::kNeedsAdmin);
  EXPECT_NE(dry.out.find(kNoClose), std::wstring::npos);
}

// ---- 3010: a change that takes effect after a restart

TEST_F(Change, AChangeThatTakesEffectAfterARestartExits3010) {
  // Both settings are looked up by id; dereferencing assumes each is found.
  const tweaks::Setting& shutdown = *tweaks::FindSetting(L"computer.disable-shutdown");
  const tweaks::Setting& taskmgr = *tweaks::FindSetting(L"user.disable-task-manager");
  // Toggle rows built by With from each setting's own row, with Effect::Restart and
  // Effect::NextSignIn. They must outlive s1, s2 and settings, which point to them.
  const tweaks::ToggleRow at_restart = shutdown.toggle->With({0, tweaks::Effect::Restart, {}});
  const tweaks::ToggleRow at_sign_in = taskmgr.toggle->With({0, tweaks::Effect::NextSignIn, {}});
  tweaks::Setting s1 = shutdown, s2 = taskmgr;
  s1.toggle = &at_restart;
  s2.toggle = &at_sign_in;
  // Passing this list to RunCli makes these two copies the settings the run knows.
  const std::vector<tweaks::Setting> settings{s1, s2};

  // A change that takes effect at next sign-in alone exits with success, not with the restart
  // code.
  EXPECT_EQ(RunCli({L"set", L"user.disable-task-manager=on"}, settings).exit, exit_code::kSuccess);
  Ran ran =
      RunCli({L"set", L"user.disable-task-manager=off", L"computer.disable-shutdown=on"}, settings);
  // One restart-effect change among others is enough to make the whole run exit with
  // kRestartNeeded and mention the restart on stderr.
  EXPECT_EQ(ran.exit, exit_code::kRestartNeeded);
  EXPECT_NE(ran.err.find(L"restart"), std::wstring::npos);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  // Nothing changed, nothing to wait for.
  EXPECT_EQ(RunCli({L"set", L"computer.disable-shutdown=on"}, settings).exit, exit_code::kSuccess);
  // A dry run writes nothing, so it has nothing to wait for and exits with success.
  EXPECT_EQ(RunCli({L"set", L"--dry-run", L"computer.disable-shutdown=off"}, settings).exit,
            exit_code::kSuccess);
}

// "Disable Windows Installer Logging": on is no logging policy at all; the letters earlier
// versions stored when it was checked turn logging on, and read as neither state.
TEST_F(Change, TheInstallerLoggingBoxIsOnWithoutAPolicyAndRemovesTheOldLetters) {
  const std::wstring logging =
      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows\\Installer\\Logging";
  // Runs `get` and returns stdout; the state word appears between spaces.
  const auto state = [this] { return RunCli({L"get", L"misc.disable-installer-logging"}).out; };
  // With no policy value at all, the box reads as on.
  EXPECT_NE(state().find(L" on "), std::wstring::npos) << Narrow(state());
  // A string value that is neither on nor off.
  Put(logging, Sz(L"hvsdflzgypc"));
  // Shown as "other" together with the stored type and text.
  EXPECT_NE(state().find(L"other: REG_SZ \"hvsdflzgypc\""), std::wstring::npos) << Narrow(state());
  Ran ran = RunCli({L"set", L"misc.disable-installer-logging=on"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  // Setting on removes the value rather than writing one.
  EXPECT_EQ(Show(Value(logging)), "absent");
  EXPECT_NE(state().find(L" on "), std::wstring::npos) << Narrow(state());
  ran = RunCli({L"set", L"misc.disable-installer-logging=off"});
  // Off writes an empty REG_SZ, matching the set case in the instantiation above.
  EXPECT_EQ(Show(Value(logging)), Show(Sz(L"")));
  EXPECT_NE(state().find(L" off "), std::wstring::npos) << Narrow(state());
}

// ---- a change that the running Windows does not read

struct NotReadCase {
  // Passed to SCOPED_TRACE, so a failure names its case.
  const char* label;
  std::vector<std::wstring> assignments;
  // The Windows version the fixture reports. An empty {} is an unknown version, which counts as
  // reading every setting.
  tweaks::WindowsVersion windows;
  // Expected exit code of both the text run and the JSON run.
  int exit;
  std::vector<std::wstring> not_read;  // the settings said to be saved but not read, in order
};

// The same change says "Saved; this version of Windows does not read it" (the window's
// status line) where that Windows does not read the setting, carries "effective": false in
// JSON, and never asks for a restart; where it is read, the restart is asked for as before.
TEST(ChangeNotRead, IsSavedSaidSoAndAsksForNoRestart) {
  // Versions as major, minor and build.
  constexpr tweaks::WindowsVersion kXp{5, 1, 2600};
  constexpr tweaks::WindowsVersion kWindows7{6, 1, 7601};
  constexpr tweaks::WindowsVersion kWindows10{10, 0, 18362};
  const std::vector<NotReadCase> cases = {
      {"read by Windows XP: a restart",
       {L"computer.check-disk-at-boot=on"},
       kXp,
       exit_code::kRestartNeeded,
       {}},
      {"not read by Windows 10: saved, exit 0",
       {L"computer.check-disk-at-boot=on"},
       kWindows10,
       exit_code::kSuccess,
       {L"computer.check-disk-at-boot"}},
      {"another setting that is read still asks for its restart",
       {L"computer.check-disk-at-boot=on", L"computer.clear-page-file-at-shutdown=on"},
       kWindows10,
       exit_code::kRestartNeeded,
       {L"computer.check-disk-at-boot"}},
      {"read by no version, on any",
       {L"user.numlock-at-startup=on"},
       kXp,
       exit_code::kSuccess,
       {L"user.numlock-at-startup"}},
      {"Task Scheduler 1's policies on Windows 7",
       {L"misc.disable-task-deletion=on", L"misc.disable-task-creation=on"},
       kWindows7,
       exit_code::kSuccess,
       {L"misc.disable-task-deletion", L"misc.disable-task-creation"}},
      {"a version that is not known counts as reading it",
       {L"computer.check-disk-at-boot=on"},
       {},
       exit_code::kRestartNeeded,
       {}},
  };
  // The status text that follows an id on its own line in stdout.
  const std::wstring said = L": Saved; this version of Windows does not read it";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::wstring> args{L"set"};
    args.insert(args.end(), c.assignments.begin(), c.assignments.end());

    // A fresh fixture for each run. Reusing one would let the JSON run find the values already
    // set, report nothing to change, and leave "changes" empty.
    CliFixture text;
    text.env.windows = c.windows;
    const Ran ran = text.RunCli(args);
    EXPECT_EQ(ran.exit, c.exit) << Narrow(ran.err);
    std::vector<std::wstring> lines_said;
    for (const tweaks::Setting& s : tweaks::AllSettings()) {
      // Only the first occurrence of each id's line is looked at.
      const std::size_t at = ran.out.find(std::wstring(s.id) + said + L"\n");
      // The match must start a line, so an id that is the tail of a longer id on the same line is
      // not counted.
      if (at != std::wstring::npos && (at == 0 || ran.out[at - 1] == L'\n')) {
        lines_said.emplace_back(s.id);
      }
    }
    // Both lists are sorted, so only the set of ids is compared, not their order.
    std::sort(lines_said.begin(), lines_said.end());
    std::vector<std::wstring> expected = c.not_read;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines_said, expected) << Narrow(ran.out);
    // "restart" appears on stderr exactly when the exit asks for one: a setting that is not read
    // never asks for it.
    EXPECT_EQ(ran.err.find(L"restart") != std::wstring::npos, c.exit == exit_code::kRestartNeeded)
        << Narrow(ran.err);

    CliFixture json;
    json.env.windows = c.windows;
    // --json goes before the subcommand.
    args.insert(args.begin(), L"--json");
    const Ran as_json = json.RunCli(args);
    // Stdout is wide text; it is converted to UTF-8 before parsing.
    const auto doc = nlohmann::json::parse(formats::ToUtf8(as_json.out));
    EXPECT_EQ(doc["exit_code"], c.exit);
    // The restart_needed key is present only when the exit code is kRestartNeeded, not present
    // with a false value.
    EXPECT_EQ(doc.contains("restart_needed"), c.exit == exit_code::kRestartNeeded);
    ASSERT_FALSE(doc["changes"].empty());
    for (const auto& change : doc["changes"]) {
      const std::string id = change["id"];
      // Ids are converted one char at a time, which holds for ASCII ids. Each change's "effective"
      // must be false exactly for the ids expected not to be read.
      const bool not_read = std::find(c.not_read.begin(), c.not_read.end(),
                                      std::wstring(id.begin(), id.end())) != c.not_read.end();
      EXPECT_EQ(change["effective"], !not_read) << id;
    }
  }
}

// ---- apply and check: a profile and a .reg file

TEST_F(Change, ExportChangeCheckApplyCheckGoesBackToTheExport) {
  Put(kNoClose, Dword(1));
  Put(kStartPage, Sz(L"https://\u0432\u0435\u0431.example/"));
  Put(kPercent, Dword(12));
  // Each pass starts from the state the previous apply restored, so both formats are tested from
  // the same values.
  for (const std::wstring file : {L"saved.json", L"saved.reg"}) {
    ASSERT_EQ(RunCli({L"export", file}).exit, exit_code::kSuccess);
    // Journal size before the changes; the check at the end proves apply wrote something.
    const auto before = store.journal().size();
    ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=off", L"ie.start-page=elsewhere",
                      L"misc.recycle-bin-size=50", L"user.disable-task-manager=on"})
                  .exit,
              exit_code::kSuccess);
    const Ran differs = RunCli({L"check", file});
    // The check exits with kDifferences and names the task-manager setting, which was absent when
    // exported.
    EXPECT_EQ(differs.exit, exit_code::kDifferences) << Narrow(file);
    EXPECT_NE(differs.out.find(L"user.disable-task-manager"), std::wstring::npos)
        << Narrow(differs.out);

    const Ran applied = RunCli({L"apply", file});
    EXPECT_EQ(applied.exit, exit_code::kSuccess) << Narrow(applied.err);
    // A second check against the same file now finds no differences.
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
  // In the profile, null for a setting means its value should be absent. The task-manager line
  // must therefore read from 1 to absent.
  PutText(L"p.json", R"({"marrowfen": 1, "settings": {
      "computer.disable-shutdown": "on", "user.disable-task-manager": null,
      "ie.toolbar-picture": "x.bmp"}})");
  const Ran ran = RunCli({L"apply", L"--dry-run", L"p.json"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  // One line per value, so the toolbar setting prints three lines, one for each value name.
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
  // Nothing reaches the store, and so no backup run is recorded for a dry run.
  EXPECT_TRUE(store.journal().empty());
}

TEST_F(Change, ApplyOfARegFileWritesAndDeletesItsValues) {
  Put(kTaskmgr, Dword(1));
  // An ANSI REGEDIT4 file. hex(4) is a REG_DWORD in little-endian bytes, here 5, and "=-" deletes
  // a value.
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
  // 5 is neither on nor off, yet it is written unchanged: a .reg file is applied value by value,
  // not through settings.
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(5)));  // exactly the file's value, "other"
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  // DisableRegistryTools is given twice in the file; the later line wins.
  EXPECT_EQ(Show(Value(L"HKEY_CURRENT_USER\\" + std::wstring(kSystemPolicies) +
                       L"\\DisableRegistryTools")),
            Show(Dword(0)));  // the last of a value given twice
}

TEST_F(Change, UndoPutsBackTheBackupNamed) {
  Put(kTaskmgr, Dword(1));
  // A UTF-16 file with the version 5.00 header; undo accepts this form as well.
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
  // Undo of a named file both deletes and writes, as the file says.
  EXPECT_EQ(Show(Value(kStartPage)), Show(Sz(L"https://before/")));
}

// ---- backups and undo

TEST_F(Change, EachRunThatChangesSomethingBacksUpTheEarlierValues) {
  Put(kNoClose, Dword(0));
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=on", L"ie.start-page=x"}).exit,
            exit_code::kSuccess);
  ASSERT_EQ(Backups().size(), 1u);
  const std::string text = FileText(std::wstring(kBackups) + L"\\" + Backups()[0]);
  // The backup is read back with the same parser the import uses.
  const auto backup = formats::ParseRegFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(backup);
  std::vector<std::string> values;
  for (const auto& key : backup->keys) {
    for (const auto& v : key.values) {
      // A value that was absent before the run is stored as a removal, so an undo deletes it
      // again.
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

// Each undo puts back the newest run not undone yet and never an undo: a second undo goes one
// run further back. A refused run changed nothing and is passed over; an undo is taken back by
// its number.
TEST_F(Change, EachUndoGoesOneRunFurtherBack) {
  // Runs are numbered in order, and every run that reaches the store, including undos, gets the
  // next number.
  Put(kNoClose, Dword(0));
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=on"}).exit, exit_code::kSuccess);  // 1
  ASSERT_EQ(RunCli({L"set", L"user.disable-task-manager=on", L"ie.start-page=x"}).exit,
            exit_code::kSuccess);  // 2
  // Makes the third run fail and roll back; it still leaves a backup file, hence three.
  store.Refuse(registry::MemoryStore::Op::SetValue, Hive::CurrentUser,
               L"Software\\Microsoft\\Internet Explorer");
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=off", L"ie.window-title=y"}).exit,
            exit_code::kRefused);  // 3, rolled back
  store.ClearRefusals();
  EXPECT_EQ(Backups().size(), 3u);

  // Run 3 changed nothing and is passed over; run 2 is the newest run not undone.
  Ran ran = RunCli({L"undo"});  // 4
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_TRUE(ran.out.starts_with(L"Undo of run 2 (set, 2026-12-24T09:00:02Z)\n"))
      << Narrow(ran.out);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), "absent");
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));  // the first run's change stays

  ran = RunCli({L"undo"});  // 5
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(0))) << "the second undo undoes run 1";
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent") << "and does not redo run 2";
  ran = RunCli({L"undo"});
  // Both real runs are undone, and undos are never undone by a plain `undo`, so it exits with
  // kBadInput.
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  EXPECT_NE(ran.err.find(L"nothing to undo"), std::wstring::npos) << Narrow(ran.err);

  // Naming undo run 4 takes it back, which restores run 2's changes.
  ran = RunCli({L"undo", L"4"});  // 6: run 2's changes back
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(0)));
  ran = RunCli({L"undo", L"4"});
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  // A run that was already taken back cannot be taken back again; the message names the run that
  // did it.
  EXPECT_NE(ran.err.find(L"run 4 is undone already, by run 6"), std::wstring::npos)
      << Narrow(ran.err);
  // Once its undo is taken back, run 2 counts as not undone and is chosen again.
  EXPECT_EQ(RunCli({L"undo"}).exit, exit_code::kSuccess) << "run 2 is the newest again";
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
}

// A run's file holds what a value held, of whatever type: undo puts it back exactly, and so
// does `undo FILE` of that run's file. A .reg file the programs did not make may come from
// anywhere, and is checked as an import is.
TEST_F(Change, UndoPutsBackAValueOfAnyTypeButAnotherFileIsCheckedAsAnImport) {
  // A REG_SZ where the setting writes a DWORD, so the backup must keep the type.
  Put(kTaskmgr, Sz(L"1"));
  ASSERT_EQ(RunCli({L"set", L"user.disable-task-manager=on"}).exit, exit_code::kSuccess);
  ASSERT_EQ(Backups().size(), 1u);
  PutText(
      L"typed.reg",
      Utf16File(
          u"Windows Registry Editor Version 5.00\r\n\r\n"
          u"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
          u"\"DisableTaskmgr\"=\"1\"\r\n"));
  // A file not written as a run's backup is checked as an import, and a string for a DWORD value
  // is rejected before anything is written.
  const Ran named = RunCli({L"undo", L"typed.reg"});
  EXPECT_EQ(named.exit, exit_code::kBadInput);
  EXPECT_NE(named.err.find(L"DisableTaskmgr is given as REG_SZ"), std::wstring::npos)
      << Narrow(named.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  // The run's own backup is accepted whatever types it holds, and restores the REG_SZ.
  Ran ran = RunCli({L"undo", std::wstring(kBackups) + L"\\" + Backups()[0]});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Sz(L"1")));
  ASSERT_EQ(RunCli({L"set", L"user.disable-task-manager=on"}).exit, exit_code::kSuccess);
  // A plain undo of the next run gives the same exact result.
  ran = RunCli({L"undo"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Sz(L"1")));
}

TEST_F(Change, UndoListShowsEveryRunNewestFirst) {
  Put(kNoClose, Dword(0));
  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=on", L"ie.start-page=x"}).exit,
            exit_code::kSuccess);
  ASSERT_EQ(RunCli({L"undo"}).exit, exit_code::kSuccess);
  // An empty file with a run's name, which the list must report as unreadable without stopping.
  env.memory_files.Put(std::wstring(kBackups) + L"\\run-000003.reg", {});
  Ran ran = RunCli({L"undo", L"--list"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  // Runs are listed newest first. Each line gives the number, time, kind, state and the settings
  // touched.
  EXPECT_EQ(ran.out,
            L"2  2026-12-24T09:00:02Z  undo of run 1  finished, in effect  2 values: "
            L"computer.disable-shutdown, ie.start-page\n"
            L"1  2026-12-24T09:00:01Z  set  finished, undone by run 2  2 values: "
            L"computer.disable-shutdown, ie.start-page\n");
  EXPECT_NE(ran.err.find(L"run-000003.reg: holds no complete run"), std::wstring::npos);
  ran = RunCli({L"undo", L"--list", L"--json"});
  // In JSON, runs[0] is the newest. The undo records which run it undoes, and the unreadable file
  // is listed apart.
  const auto doc = nlohmann::json::parse(Narrow(ran.out));
  ASSERT_EQ(doc["runs"].size(), 2u);
  EXPECT_EQ(doc["runs"][0]["run"], 2);
  EXPECT_EQ(doc["runs"][0]["kind"], "undo");
  EXPECT_EQ(doc["runs"][0]["undoes"], 1);
  EXPECT_EQ(doc["runs"][1]["state"], "undone by run 2");
  EXPECT_EQ(doc["runs"][1]["in_effect"], false);
  EXPECT_EQ(doc["runs"][1]["settings"][1], "ie.start-page");
  EXPECT_EQ(doc["unreadable"].size(), 1u);
}

// Nothing is changed without its backup: a backup that cannot be written stops the run (exit 3)
// and says why.
TEST_F(Change, ABackupThatCannotBeWrittenStopsTheRun) {
  // Creating the temporary file fails, so the backup cannot be written; no registry value is
  // touched.
  env.memory_files.Fail(operations::MemoryFiles::Call::CreateTemporary, 5);
  Ran ran = RunCli({L"set", L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(
      ran.err.find(L"no backup could be written in " + std::wstring(kBackups) + L": access denied"),
      std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_NE(ran.err.find(L"Nothing was changed"), std::wstring::npos);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  env.memory_files.Heal();
  // A plain file where the folder should be is no folder: refused, not silently skipped.
  env.memory_files.Put(std::wstring(kBackups), {'x'});
  ran = RunCli({L"set", L"user.disable-task-manager=on", L"--json"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  // The JSON form reports the cause under backup_error.
  EXPECT_NE(ran.out.find(L"\"backup_error\""), std::wstring::npos) << Narrow(ran.out);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
}

// An administrator's runs are kept where only administrators may write: a backup planted in the
// user's folder is never taken, and a store that others could reach is refused, for a change
// and for an undo.
TEST_F(Change, AnAdministratorsRunsAreKeptOutOfReachOfLowerRights) {
  const std::wstring admin = L"C:\\ProgramData\\Marrowfen\\Backups\\S-1-5-21-1";
  // Switches the fixture to an administrator's run store under this folder.
  env.store = {admin, L"C:\\ProgramData", true};
  const std::string planted = Utf16File(
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
      u"\"DisableTaskmgr\"=dword:00000001\r\n");
  // Backups planted in the user's folder are not read for an administrator, so undo finds nothing.
  PutText(std::wstring(kBackups) + L"\\9999-12-31-235959.reg", planted);
  PutText(std::wstring(kBackups) + L"\\run-999999.reg", planted);
  Ran ran = RunCli({L"undo"});
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  EXPECT_NE(ran.err.find(L"nothing to undo"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");

  ASSERT_EQ(RunCli({L"set", L"computer.disable-shutdown=on"}).exit, exit_code::kSuccess);
  // The first change creates the folder with admin_only set and writes the run file there.
  EXPECT_TRUE(env.memory_files.folders().at(admin).admin_only);
  EXPECT_TRUE(env.memory_files.Content(admin + L"\\run-000001.reg").has_value());

  // Marks the folder as reachable by others. From then on every change and undo is refused, and
  // NoClose keeps the value from run 1.
  env.memory_files.PutFolder(admin, {false, false, true});
  ran = RunCli({L"set", L"computer.disable-shutdown=off"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"others than the administrators and SYSTEM may write in it"),
            std::wstring::npos)
      << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  ran = RunCli({L"undo"});
  EXPECT_EQ(ran.exit, exit_code::kRefused);
  EXPECT_NE(ran.err.find(L"are not used"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
}

// A run killed at any write: the process stops there, its files with it (no rollback, no end
// record). `undo` then puts back exactly what was there before; an undo killed at any write
// is finished by the next `undo`, which again gives exactly the state before.
class Dying final : public registry::ForwardingStore {
 public:
  // Counts SetValue and DeleteValue together. With writes_left 2, the third write is the one that
  // dies.
  Dying(registry::Store& inner, operations::MemoryFiles& files, int writes_left)
      : ForwardingStore(inner), files_(files), left_(writes_left) {}
  registry::Outcome SetValue(Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t size) noexcept override {
    // A dead store refuses this write and every later one, so even a rollback write fails.
    if (Dead()) return {registry::error::kAccessDenied};
    return ForwardingStore::SetValue(h, k, n, t, d, size);
  }
  registry::Outcome DeleteValue(Hive h, std::wstring_view k,
                                std::wstring_view n) noexcept override {
    if (Dead()) return {registry::error::kAccessDenied};
    return ForwardingStore::DeleteValue(h, k, n);
  }

  // True once some write found the budget spent, so the run was cut off, not finished.
  [[nodiscard]] bool died() const { return left_ < 0; }

 private:
  bool Dead() {
    // The count drops before the test. At 0 allowed writes, the very first write dies.
    if (--left_ >= 0) return false;
    // From the death on, file writes, appends and temporary files fail too. The run can record
    // neither its rollback nor its end, as if the process had stopped.
    for (const auto call :
         {operations::MemoryFiles::Call::Write, operations::MemoryFiles::Call::OpenToAppend,
          operations::MemoryFiles::Call::CreateTemporary}) {
      files_.Fail(call, 5);
    }
    return true;
  }
  operations::MemoryFiles& files_;
  int left_;
};

TEST_F(Change, UndoAfterARunOrAnUndoKilledAtAnyWritePutsBackTheStateBefore) {
  const std::vector<std::wstring> set = {L"set", L"computer.disable-shutdown=on",
                                         L"user.disable-task-manager=on", L"ie.start-page=x",
                                         L"misc.recycle-bin-size=7"};
  Put(kNoClose, Dword(0));
  Put(kStartPage, Sz(L"https://before/"));
  const auto state = [this] {
    return Show(Value(kNoClose)) + Show(Value(kTaskmgr)) + Show(Value(kStartPage)) +
           Show(Value(kPercent));
  };
  const std::string before = state();
  // The four assignments change four values. The larger counts let the run finish, and the smaller
  // ones cut it off partway.
  for (int kill_at = 0; kill_at <= 5; ++kill_at) {
    Dying dying(store, env.memory_files, kill_at);
    (void)RunCli(set, &dying);
    // File calls work again, so the undo below can read and write run records.
    env.memory_files.Heal();
    const Ran undo = RunCli({L"undo"});
    // At 0 no registry write was made, so the undo need not succeed; the state must still match.
    EXPECT_TRUE(undo.exit == exit_code::kSuccess || kill_at == 0) << kill_at << Narrow(undo.err);
    // Each pass ends in the original state, so the next pass starts from the same values.
    EXPECT_EQ(state(), before) << "apply killed at write " << kill_at;
  }
  for (int kill_at = 0; kill_at <= 5; ++kill_at) {
    // A complete run, so the undo below has something to take back.
    ASSERT_EQ(RunCli(set).exit, exit_code::kSuccess);
    Dying dying(store, env.memory_files, kill_at);
    (void)RunCli({L"undo"}, &dying);
    env.memory_files.Heal();
    // Once the undo is cut off, the next one finishes it; one that got to its end left
    // nothing to undo.
    const Ran again = RunCli({L"undo"});
    // A cut-off undo leaves work that the next undo finishes. An undo that ran to its end leaves
    // nothing, and the next one exits with kBadInput.
    EXPECT_EQ(again.exit, dying.died() ? exit_code::kSuccess : exit_code::kBadInput)
        << kill_at << Narrow(again.err);
    EXPECT_EQ(state(), before) << "undo killed at write " << kill_at;
  }
}

TEST_F(Change, ExportThatCannotBeWrittenSaysWhyAndExitsTwo) {
  // Every file write fails with the code the message check below expects to see worded as a full
  // disk.
  env.memory_files.Fail(operations::MemoryFiles::Call::Write, 112);
  for (const wchar_t* file : {L"out.json", L"out.reg"}) {
    const Ran ran = RunCli({L"export", file});
    // Both the JSON and the .reg form exit with kBadInput and give the reason.
    EXPECT_EQ(ran.exit, exit_code::kBadInput);
    EXPECT_NE(ran.err.find(L"cannot be written (the disk is full)"), std::wstring::npos)
        << Narrow(ran.err);
  }
}

}  // namespace
}  // namespace mf::test
