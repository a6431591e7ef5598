// Values that Group Policy owns, from hand-made Registry.pol files: which settings write a
// value that a policy record sets or deletes, by hive, without letter case.
#include "explain/policy_owned.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "explain/local_policy.h"
#include "policy_file_bytes.h"
#include "tweaks/page_fixture.h"

namespace mf::explain {
namespace {

using test::Bytes;
using test::DwordData;
using test::kRegDword;
using test::kRegSz;
using test::PutRecord;
using test::TextData;

// Machine records cover the matching rules: a lowercase key and value still match, **del. deletes
// a value, and **delvals. on the Task Scheduler key claims every value under it, which is why
// seven task settings are owned.
Bytes MachineFile() {
  Bytes b = test::PolicyHeader();
  PutRecord(b, L"software\\policies\\microsoft\\windows\\installer", L"disablemsi", kRegDword,
            DwordData(2));
  PutRecord(b, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer",
            L"**del.NoClose", kRegSz, TextData(L" "));
  PutRecord(b, L"SOFTWARE\\Policies\\Microsoft\\Windows\\Task Scheduler5.0", L"**delvals.", kRegSz,
            TextData(L" "));
  // One of the values the Content Advisor box writes; the DHCP box's adapter is {ADAPTER-1}.
  PutRecord(b, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Ratings", L"Key", kRegSz,
            TextData(L"x"));
  // The adapter segment is lowercase while the fixture seeds {ADAPTER-1}, so the DHCP setting
  // matches only when the resolved path is compared without letter case.
  PutRecord(b, L"SYSTEM\\CurrentControlSet\\Services\\{adapter-1}\\Parameters\\Tcpip",
            L"EnableDHCP", kRegDword, DwordData(1));
  // A value of the user's, set in the machine's file: not the user's value.
  PutRecord(b, L"Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions", L"NoViewSource",
            kRegDword, DwordData(1));
  // Only where there is no value yet: policy does not put it back.
  PutRecord(b, L"SOFTWARE\\Policies\\Microsoft\\Windows\\Installer", L"**soft.DisablePatch",
            kRegDword, DwordData(1));
  return b;
}

// User records add a key with leading and trailing backslashes, a **DeleteValues naming two values
// separated by a semicolon, and an empty value name standing for the key's default value.
Bytes UserFile() {
  Bytes b = test::PolicyHeader();
  PutRecord(b, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", L"DisableTaskMgr",
            kRegDword, DwordData(1));
  PutRecord(b, L"\\Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions\\",
            L"**DeleteValues", kRegSz, TextData(L"NoFileNew;NoFileOpen"));
  PutRecord(b, L"SOFTWARE\\Policies\\Microsoft\\Conferencing", L"NoRDS", kRegDword, DwordData(1));
  PutRecord(b, L"Software\\Microsoft\\Internet Explorer\\Main", L"Start Page", kRegSz,
            TextData(L"https://example.org/"));
  // The key's default value: the HTML editor's command.
  PutRecord(b, L"Software\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command",
            L"", kRegSz, TextData(L"notepad.exe"));
  return b;
}

// Sixteen ids: eleven come from the machine file's records (seven from the single **delvals.
// record) and five from the user file's, two of those from the **DeleteValues list.
const std::set<std::wstring_view> kOwnedByTheFiles{
    L"misc.disable-windows-installer",
    L"computer.disable-shutdown",
    L"misc.disable-task-deletion",
    L"misc.disable-task-creation",
    L"misc.disable-task-drag-and-drop",
    L"misc.disable-task-execution",
    L"misc.disable-task-properties",
    L"misc.disable-task-advanced-menu",
    L"misc.disable-task-browsing",
    L"computer.disable-content-advisor",
    L"misc.enable-dhcp",
    L"user.disable-task-manager",
    L"ie.disable-file-new",
    L"ie.disable-file-open",
    L"ie.start-page",
    L"ie.html-editor",
};

struct Machine : test::PageFixture {
  // Seeds the service name the DHCP setting takes its adapter from, so Owns can resolve that
  // setting's key through the gateway.
  Machine() {
    SeedString(
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2\\"
        L"ServiceName",
        L"{ADAPTER-1}");
  }
  std::set<std::wstring_view> OwnedSettings(const PolicyOwnership& owned) {
    std::set<std::wstring_view> ids;
    for (const tweaks::Setting& s : tweaks::AllSettings()) {
      // Owns takes the gateway because some settings' paths, like the DHCP one, depend on values
      // read from the store.
      if (owned.Owns(s, gateway)) ids.insert(s.id);
    }
    return ids;
  }
};

PolicyOwnership FromFiles(const Bytes& machine, const Bytes& user) {
  PolicyOwnership owned;
  const auto m = formats::ParsePolicyFile(machine);
  const auto u = formats::ParsePolicyFile(user);
  // A parse failure fails the test, but whichever file did parse is still added, the machine file
  // to LocalMachine and the user file to CurrentUser.
  EXPECT_TRUE(m && u);
  if (m) owned.Add(registry::Hive::LocalMachine, *m);
  if (u) owned.Add(registry::Hive::CurrentUser, *u);
  return owned;
}

TEST(PolicyOwned, SettingsWritingAValueThatPolicySetsOrDeletesAreOwned) {
  Machine f;
  const PolicyOwnership owned = FromFiles(MachineFile(), UserFile());
  EXPECT_EQ(f.OwnedSettings(owned), kOwnedByTheFiles);

  const auto values =
      owned.OwnedValues(*tweaks::FindSetting(L"computer.disable-content-advisor"), f.gateway);
  // Of all the values the Content Advisor setting writes, only the one the machine file names
  // counts as owned.
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].value, L"Key");
  // **delvals. claims any value name under its key, here looked up with letter case that differs
  // from the file's.
  EXPECT_TRUE(owned.Owns(registry::ValuePath{registry::Hive::LocalMachine,
                                             L"Software\\Policies\\Microsoft\\Windows\\"
                                             L"Task Scheduler5.0",
                                             L"Any Value At All"}));
}

TEST(PolicyOwned, NoFilesOwnNothing) {
  Machine f;
  const PolicyOwnership nothing;
  EXPECT_TRUE(nothing.empty());
  EXPECT_TRUE(f.OwnedSettings(nothing).empty());
  // A file with a header and no records owns nothing either.
  EXPECT_TRUE(f.OwnedSettings(FromFiles(test::PolicyHeader(), test::PolicyHeader())).empty());
}

// The two files of a policy folder: missing ones own nothing, a broken one is named and
// does not keep the other from counting.
class PolicyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named by the run's seed and the test's name, so each test gets its own folder, with
    // leftovers removed before it is made again.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("marrowfen-policy-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Put(const char* part, const Bytes& bytes) {
    std::filesystem::create_directories(folder_ / part);
    std::ofstream(folder_ / part / "Registry.pol", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path folder_;
};

TEST_F(PolicyFolder, MissingFilesOwnNothingAndAreNoProblem) {
  const LocalPolicy policy = ReadPolicyFolder(folder_.native());
  EXPECT_TRUE(policy.owned.empty());
  EXPECT_TRUE(policy.problems.empty());
}

TEST_F(PolicyFolder, EachFileCountsForItsHiveAndABrokenOneIsNamed) {
  Put("Machine", MachineFile());
  Bytes broken = UserFile();
  broken.resize(broken.size() - 3);  // the last record cut short
  Put("User", broken);
  Machine f;
  const LocalPolicy policy = ReadPolicyFolder(folder_.native());
  // The broken user file gives exactly one problem, whose text names the file, its User folder and
  // a byte position.
  ASSERT_EQ(policy.problems.size(), 1u);
  EXPECT_NE(policy.problems[0].find(L"Registry.pol"), std::wstring::npos);
  EXPECT_NE(policy.problems[0].find(L"User"), std::wstring::npos);
  EXPECT_NE(policy.problems[0].find(L"byte "), std::wstring::npos);
  const auto owned = f.OwnedSettings(policy.owned);
  // The machine file still counts, while the whole user file is dropped, even its intact first
  // record.
  EXPECT_TRUE(owned.contains(L"computer.disable-shutdown"));
  EXPECT_FALSE(owned.contains(L"user.disable-task-manager"));

  Put("User", UserFile());
  // ReadPolicyFolder reads the files again on each call, so the repaired user file brings back all
  // sixteen settings.
  EXPECT_EQ(f.OwnedSettings(ReadPolicyFolder(folder_.native()).owned), kOwnedByTheFiles);
}

}  // namespace
}  // namespace mf::explain
