// --user: per-user settings of other users read and written under HKEY_USERS\<SID>, all
// users' changes in one run (one plan, one backup, one undo), the default profile's hive
// loaded for the run, and the refusal of a run as SYSTEM or a service that names no user.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/changes.h"
#include "cli/context.h"
#include "cli/exit_code.h"
#include "cli/report.h"
#include "cli/users.h"
#include "cli_fixture.h"
#include "formats/reg_file.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;
using cli::AccountKind;
using Asked = cli::UserChoice::Asked;

// The second person in the fixture. It is known as PC\other, and its hive is loaded, so --user
// accepts it by SID, by full name or by the short name "other".
constexpr std::wstring_view kOtherSid = L"S-1-5-21-1-2-3-1002";
// The table below shows that only this exact SID counts as AccountKind::System.
constexpr std::wstring_view kSystemSid = L"S-1-5-18";
constexpr std::wstring_view kTaskmgrKey =
    L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\DisableTaskmgr";

// Builds the full path of the task manager value under one key of HKEY_USERS. For example,
// Hku(kOtherSid) gives "HKEY_USERS\S-1-5-21-1-2-3-1002\Software\...\System\DisableTaskmgr",
// because kTaskmgrKey brings its own leading backslash.
std::wstring Hku(std::wstring_view key) {
  return L"HKEY_USERS\\" + std::wstring(key) + std::wstring(kTaskmgrKey);
}

// ---- what an account is, and when a run refuses to write its own hive

struct KindCase {
  std::wstring_view sid;
  AccountKind kind;
};

class AccountKindTest : public ::testing::TestWithParam<KindCase> {};

// The SID is streamed into the failure message, so a failing row names its input.
TEST_P(AccountKindTest, IsToldFromTheSid) {
  EXPECT_EQ(cli::KindOfAccount(GetParam().sid), GetParam().kind) << Narrow(GetParam().sid);
}

// The SID has to match exactly for a kind other than Other. A lowercase "s-1-5-18", a part that is
// not a number ("x" or empty), a part larger than a 32-bit number, a bare domain prefix or a group
// all fall to Other, and so does the empty string.
INSTANTIATE_TEST_SUITE_P(
    Users, AccountKindTest,
    ::testing::Values(
        KindCase{L"S-1-5-21-1-2-3-1001", AccountKind::Person},
        KindCase{L"S-1-12-1-111-222-333-444", AccountKind::Person},
        KindCase{L"S-1-5-18", AccountKind::System}, KindCase{L"S-1-5-19", AccountKind::Service},
        KindCase{L"S-1-5-20", AccountKind::Service},
        KindCase{L"S-1-5-80-1-2-3-4-5", AccountKind::Service},
        KindCase{L"S-1-5-82-1-2-3-4-5", AccountKind::Service},
        KindCase{L"S-1-5-90-0-1", AccountKind::Service},
        KindCase{L"S-1-5-18-1", AccountKind::Other},  // not SYSTEM's own
        KindCase{L"S-1-5-21", AccountKind::Other},    // a domain, no account
        KindCase{L"S-1-5-32-544", AccountKind::Other}, KindCase{L"S-1-1-0", AccountKind::Other},
        KindCase{L"S-1-5-21-1-x-3", AccountKind::Other},
        KindCase{L"S-1-5-21-1--3", AccountKind::Other},
        KindCase{L"S-1-5-21-12345678901", AccountKind::Other},
        KindCase{L"s-1-5-18", AccountKind::Other}, KindCase{L"", AccountKind::Other}));

// One row: the kind of account the process runs as, what --user asked for, and whether writes to
// the running account's own hive must be refused.
struct RefusalCase {
  AccountKind running;
  Asked asked;
  bool refused;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Across the rows, only Asked::Nothing with a non-Person account is refused. Any explicit --user
// choice, even Self, lifts the refusal.
TEST_P(RefusalTest, OnlyAnAccountThatIsNoPersonsWithoutUserIsRefused) {
  EXPECT_EQ(cli::RefusesOwnHiveWrites(GetParam().running, GetParam().asked), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Users, RefusalTest,
                         ::testing::Values(RefusalCase{AccountKind::Person, Asked::Nothing, false},
                                           RefusalCase{AccountKind::System, Asked::Nothing, true},
                                           RefusalCase{AccountKind::Service, Asked::Nothing, true},
                                           RefusalCase{AccountKind::Other, Asked::Nothing, true},
                                           RefusalCase{AccountKind::System, Asked::Self, false},
                                           RefusalCase{AccountKind::Service, Asked::Self, false},
                                           RefusalCase{AccountKind::System, Asked::Named, false},
                                           RefusalCase{AccountKind::System, Asked::All, false},
                                           RefusalCase{AccountKind::System, Asked::Default, false},
                                           RefusalCase{AccountKind::Person, Asked::Self, false}));

// ---- whom --user names

struct Users : CliFixture, ::testing::Test {
  // Two accounts are known: the person with true and the Administrators group with false, and the
  // group is refused as a target. Besides the two persons, the loaded list holds .DEFAULT, SYSTEM
  // and a _Classes key. The "all" case shows that these are left out of the targets.
  Users() {
    env.users.known.push_back({std::wstring(kOtherSid), L"PC\\other", true});
    env.users.known.push_back({L"S-1-5-32-544", L"BUILTIN\\Administrators", false});
    env.users.loaded = {std::wstring(kMySid), std::wstring(kOtherSid), L".DEFAULT",
                        std::wstring(kSystemSid), L"S-1-5-21-1-2-3-1001_Classes"};
  }
};

// One --user text, with the exit code it must produce and, on success, the HKEY_USERS keys it
// chooses, in order.
struct ChoiceCase {
  std::wstring text;
  int exit;                        // 0: chosen
  std::vector<std::wstring> keys;  // the keys under HKEY_USERS chosen
};

class ChoiceTest : public Users, public ::testing::WithParamInterface<ChoiceCase> {};

// A refused choice must carry the expected exit code and a message that mentions --user, so the
// user learns which option was wrong. A valid choice is compared key by key, order included.
TEST_P(ChoiceTest, NamesTheUsersOrSaysWhyNot) {
  const auto choice = cli::ChooseUsers(GetParam().text, env.users);
  if (GetParam().exit != 0) {
    ASSERT_FALSE(choice);
    EXPECT_EQ(choice.error().exit_code, GetParam().exit);
    EXPECT_NE(choice.error().message.find(L"--user"), std::wstring::npos);
    return;
  }
  ASSERT_TRUE(choice) << Narrow(choice.error().message);
  std::vector<std::wstring> keys;
  // An empty key stands for the running account's own hive. Both "" and "self" choose it, and the
  // SYSTEM test shows that self writes under HKEY_CURRENT_USER.
  for (const cli::TargetUser& user : choice->targets) keys.push_back(user.key);
  EXPECT_EQ(keys, GetParam().keys);
}

// "all" yields only the persons' loaded hives, in the order they were loaded. "default" yields
// kDefaultProfileKey. A SID that is well formed but not loaded, an unknown name and a group are
// all kBadInput.
INSTANTIATE_TEST_SUITE_P(
    Users, ChoiceTest,
    ::testing::Values(ChoiceCase{L"", 0, {L""}}, ChoiceCase{L"self", 0, {L""}},
                      ChoiceCase{std::wstring(kOtherSid), 0, {std::wstring(kOtherSid)}},
                      ChoiceCase{L"s-1-5-21-1-2-3-1002", 2, {}},  // no SID: looked up, unknown
                      ChoiceCase{L"PC\\other", 0, {std::wstring(kOtherSid)}},
                      ChoiceCase{L"other", 0, {std::wstring(kOtherSid)}},
                      ChoiceCase{L"nobody", exit_code::kBadInput, {}},
                      ChoiceCase{L"BUILTIN\\Administrators", exit_code::kBadInput, {}},
                      ChoiceCase{L"S-1-5-21-9-9-9-1005", exit_code::kBadInput, {}},  // not loaded
                      ChoiceCase{L"all", 0, {std::wstring(kMySid), std::wstring(kOtherSid)}},
                      ChoiceCase{L"default", 0, {std::wstring(cli::kDefaultProfileKey)}}));

// With only .DEFAULT and SYSTEM loaded, "all" has nobody to change and fails before any write.
TEST_F(Users, AllWithNoPersonSignedInAndADefaultProfileThatDoesNotLoadAreErrors) {
  env.users.loaded = {L".DEFAULT", std::wstring(kSystemSid)};
  Ran ran = RunCli({L"set", L"--user", L"all", L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  EXPECT_NE(ran.err.find(L"no person's hive is loaded"), std::wstring::npos) << Narrow(ran.err);

  for (const auto& [error, exit] :
       {std::pair{1314U, exit_code::kNeedsAdmin}, std::pair{2U, exit_code::kRefused}}) {
    // Each round makes loading the default profile fail with a different error. Error 1314 must
    // map to kNeedsAdmin and error 2 to kRefused, and both print the same message.
    env.users.default_fault = cli::HiveFault{error, L"refused"};
    ran = RunCli({L"set", L"--user", L"default", L"user.disable-task-manager=on"});
    EXPECT_EQ(ran.exit, exit) << error;
    EXPECT_NE(ran.err.find(L"the default profile's hive could not be loaded"), std::wstring::npos);
  }
  // No failing run in this test may leave a backup behind.
  EXPECT_TRUE(Backups().empty());
}

// ---- changes for other users

TEST_F(Users, AnotherUsersSettingIsWrittenInTheirHiveAndTheMachinesOnce) {
  // A single run mixes a per-user setting with a machine-wide one. The per-user one goes only to
  // the named hive, and the machine one is written once.
  const Ran ran = RunCli({L"set", L"--user", std::wstring(kOtherSid),
                          L"user.disable-task-manager=on", L"computer.disable-shutdown=on"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(Hku(kOtherSid))), Show(Dword(1)));
  // Both HKEY_CURRENT_USER and the running user's own HKEY_USERS hive stay untouched.
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(Hku(kMySid))), "absent");
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  // The output names the full HKEY_USERS path that was written, not HKEY_CURRENT_USER.
  EXPECT_NE(ran.out.find(Hku(kOtherSid)), std::wstring::npos) << Narrow(ran.out);

  // Read back for that user, and compared with a profile for that user only.
  const Ran got = RunCli({L"get", L"--user", L"other", L"--json", L"user.disable-task-manager"});
  // The JSON from get reports the hive the value came from, so a read with --user is seen to come
  // from that user's hive.
  const auto doc = nlohmann::json::parse(Narrow(got.out));
  EXPECT_EQ(doc["settings"][0]["state"], "on") << doc.dump();
  EXPECT_EQ(doc["settings"][0]["hive"], "HKEY_USERS\\S-1-5-21-1-2-3-1002");
  // The same profile matches the other user but differs for the running user, whose value is
  // absent. This shows that check compares against the chosen hive.
  PutText(L"C:\\p.json", R"({"marrowfen": 1, "settings": {"user.disable-task-manager": "on"}})");
  EXPECT_EQ(RunCli({L"check", L"--user", L"other", L"C:\\p.json"}).exit, exit_code::kSuccess);
  EXPECT_EQ(RunCli({L"check", L"C:\\p.json"}).exit, exit_code::kDifferences);
}

TEST_F(Users, AllUsersChangeInOneRunWithOneBackupAndOneUndo) {
  // A value that already exists means undo must put 0 back rather than delete it.
  Put(Hku(kOtherSid), Dword(0));
  const Ran ran = RunCli({L"set", L"--user", L"all", L"user.disable-task-manager=on"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(Hku(kMySid))), Show(Dword(1)));
  EXPECT_EQ(Show(Value(Hku(kOtherSid))), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");  // HKEY_CURRENT_USER is not the same store here

  // Both users' changes share one backup file.
  ASSERT_EQ(Backups().size(), 1U);
  const std::string text = FileText(std::wstring(kBackups) + L"\\" + Backups()[0]);
  // The backup is parsed as a .reg file. Its keys, written as root\key, must name each user's
  // policies key in the order the hives were loaded.
  const auto backup = formats::ParseRegFile(std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(backup);
  std::vector<std::wstring> keys;
  for (const formats::RegKey& key : backup->keys) {
    keys.push_back(std::wstring(formats::RootName(key.root)) + L"\\" + key.key);
  }
  const std::wstring policies = L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  EXPECT_EQ(keys,
            (std::vector<std::wstring>{L"HKEY_USERS\\" + std::wstring(kMySid) + policies,
                                       L"HKEY_USERS\\" + std::wstring(kOtherSid) + policies}));

  // Undo, given no --user, restores both hives from the one backup. The running user's value,
  // absent before, is removed, and the other user's value returns to 0.
  const Ran undone = RunCli({L"undo"});
  ASSERT_EQ(undone.exit, exit_code::kSuccess) << Narrow(undone.err);
  EXPECT_EQ(Show(Value(Hku(kMySid))), "absent");
  EXPECT_EQ(Show(Value(Hku(kOtherSid))), Show(Dword(0)));
}

// One denied key in the other user's hive makes the whole run fail with kNeedsAdmin. Nothing is
// written for either user and no backup is made, so the check comes before any write.
TEST_F(Users, OneUsersKeyThatMayNotBeChangedStopsEveryUsersChange) {
  env.Deny(registry::Hive::Users, std::wstring(kOtherSid) + L"\\Software");
  const Ran ran = RunCli({L"set", L"--user", L"all", L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kNeedsAdmin);
  EXPECT_EQ(Show(Value(Hku(kMySid))), "absent");
  EXPECT_EQ(Show(Value(Hku(kOtherSid))), "absent");
  EXPECT_TRUE(Backups().empty());
}

TEST_F(Users, AUserWhoSignsOutBeforeTheChangeIsNotWrittenFor) {
  // Not signed in when named: refused at once.
  env.users.loaded = {std::wstring(kMySid)};
  const Ran ran =
      RunCli({L"set", L"--user", std::wstring(kOtherSid), L"user.disable-task-manager=on"});
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  EXPECT_NE(ran.err.find(L"not signed in"), std::wstring::npos) << Narrow(ran.err);

  // Signed in when named, gone when the plan is carried: nothing is written for anyone.
  env.users.loaded = {std::wstring(kMySid), std::wstring(kOtherSid)};
  // The plan is built and carried by hand, because the loaded hives must change between planning
  // and carrying, and a single RunCli gives no point to do that.
  TestConsole console;
  cli::Context context{store, console, env};
  auto choice = cli::ChooseUsers(L"all", env.users);
  ASSERT_TRUE(choice);
  context.users = std::move(*choice);
  const std::vector<cli::WantedSetting> wanted{
      {tweaks::FindSetting(L"user.disable-task-manager"), tweaks::SettingState::On()}};
  const auto plan = cli::PlanSettings(wanted, context);
  ASSERT_TRUE(plan);
  // The other user signs out after the plan is made.
  env.users.loaded = {std::wstring(kMySid)};
  cli::Report report(console, false, false);
  // Carry refuses the whole plan and names the missing hive. It writes nothing even for the
  // running user, whose hive is still loaded, and it leaves no backup.
  EXPECT_EQ(cli::Carry(*plan, false, context, report, {operations::RunKind::Set}),
            exit_code::kRefused);
  EXPECT_NE(console.err.find(L"HKEY_USERS\\" + std::wstring(kOtherSid)), std::wstring::npos)
      << Narrow(console.err);
  EXPECT_EQ(Show(Value(Hku(kMySid))), "absent");
  EXPECT_EQ(Show(Value(Hku(kOtherSid))), "absent");
  EXPECT_TRUE(Backups().empty());
}

TEST_F(Users, TheDefaultProfilesHiveIsLoadedForTheRunAndForItsUndo) {
  const std::wstring in_default = Hku(cli::kDefaultProfileKey);
  ASSERT_EQ(RunCli({L"set", L"--user", L"default", L"user.disable-task-manager=on"}).exit,
            exit_code::kSuccess);
  EXPECT_EQ(Show(Value(in_default)), Show(Dword(1)));
  // A count of zero after the run shows that each load of the default profile's hive was matched
  // by an unload.
  EXPECT_EQ(env.users.default_loads, 0);  // unloaded after the run

  // The undo, given no --user, loads it again to put the value back.
  const Ran undone = RunCli({L"undo"});
  ASSERT_EQ(undone.exit, exit_code::kSuccess) << Narrow(undone.err);
  EXPECT_EQ(Show(Value(in_default)), "absent");
  EXPECT_EQ(env.users.default_loads, 0);
}

// Export writes the named user's settings. "all" is refused as bad input, and no file is created
// for it.
TEST_F(Users, ExportWritesOneUsersSettingsAsThatUserSeesThem) {
  Put(Hku(kOtherSid), Dword(1));
  ASSERT_EQ(RunCli({L"export", L"--user", L"other", L"C:\\other.json"}).exit, exit_code::kSuccess);
  const auto doc = nlohmann::json::parse(FileText(L"C:\\other.json"));
  EXPECT_EQ(doc["settings"]["user.disable-task-manager"], "on") << doc.dump();
  EXPECT_EQ(RunCli({L"export", L"--user", L"all", L"C:\\all.json"}).exit, exit_code::kBadInput);
  EXPECT_TRUE(FileText(L"C:\\all.json").empty());
}

// ---- run as SYSTEM or a service

TEST_F(Users, RunAsSystemWithoutUserRefusesPerUserChangesOnly) {
  // The process now runs as SYSTEM. Adding SYSTEM to the known accounts lets the error name the
  // account by its full name.
  env.users.process_sid = std::wstring(kSystemSid);
  env.users.known.push_back({std::wstring(kSystemSid), L"NT AUTHORITY\\SYSTEM", true});
  // A per-user setting alone, the same setting mixed with a machine-wide one, and a dry run are
  // all refused with kNeedsUser. The mixed run writes neither value, so the refusal covers the
  // whole run.
  for (const std::vector<std::wstring>& args :
       {std::vector<std::wstring>{L"set", L"user.disable-task-manager=on"},
        std::vector<std::wstring>{L"set", L"user.disable-task-manager=on",
                                  L"computer.disable-shutdown=on"},
        std::vector<std::wstring>{L"set", L"--dry-run", L"user.disable-task-manager=on"}}) {
    const Ran ran = RunCli(args);
    EXPECT_EQ(ran.exit, exit_code::kNeedsUser);
    EXPECT_NE(ran.err.find(L"NT AUTHORITY\\SYSTEM"), std::wstring::npos) << Narrow(ran.err);
    EXPECT_NE(ran.err.find(L"--user"), std::wstring::npos);
  }
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(kNoClose)), "absent");
  // None of the refused runs left a backup.
  EXPECT_TRUE(Backups().empty());

  // Machine-wide settings and reading need no user; --user self means this account's hive.
  EXPECT_EQ(RunCli({L"set", L"computer.disable-shutdown=on"}).exit, exit_code::kSuccess);
  EXPECT_EQ(RunCli({L"get", L"user.disable-task-manager"}).exit, exit_code::kSuccess);
  EXPECT_EQ(RunCli({L"set", L"--user", L"self", L"user.disable-task-manager=on"}).exit,
            exit_code::kSuccess);
  // --user self under SYSTEM writes the HKEY_CURRENT_USER path, which is this account's own hive.
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  // Naming another user under SYSTEM writes that user's hive as usual.
  EXPECT_EQ(
      RunCli({L"set", L"--user", std::wstring(kOtherSid), L"user.disable-task-manager=on"}).exit,
      exit_code::kSuccess);
  EXPECT_EQ(Show(Value(Hku(kOtherSid))), Show(Dword(1)));
}

}  // namespace
}  // namespace mf::test
