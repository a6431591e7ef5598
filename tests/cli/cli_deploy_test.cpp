// export --gpo, export --admx, and apply and check of a Group Policy file: the files written
// from a profile or from the machine, nothing written to the registry by an export, the
// usage faults, and a .pol applied like a .reg file of the same values.
#include <gtest/gtest.h>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "support/admx_reader.h"
#include "formats/policy_file.h"
#include "registry/recording_store.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;
using formats::PolicyRecord;

constexpr std::wstring_view kSystem =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
// The machine and user halves that export --gpo writes under C:\gpo, one Registry.pol per
// subfolder; the tests read them back through Records.
const std::wstring kMachinePol = L"C:\\gpo\\Machine\\Registry.pol";
const std::wstring kUserPol = L"C:\\gpo\\User\\Registry.pol";

struct Deploy : CliFixture, ::testing::Test {
  // Parses a file from the in-memory files. A file that was never written gives no records, so a
  // half left unwritten compares equal to an empty list. A file that does not parse fails the
  // test, naming its path, and also gives no records.
  std::vector<PolicyRecord> Records(const std::wstring& path) {
    const auto bytes = env.memory_files.Content(path);
    if (!bytes) return {};
    auto parsed = formats::ParsePolicyFile(*bytes);
    EXPECT_TRUE(parsed) << Narrow(path);
    return parsed ? *parsed : std::vector<PolicyRecord>{};
  }
  // Runs the command over a recording store and checks that it wrote nothing.
  Ran ReadOnly(std::vector<std::wstring> args) {
    // The run's store is this wrapper around the fixture's store, so every access is logged. Any
    // logged operation other than QueryValue fails the test and names the value it touched.
    registry::RecordingStore recording(store);
    Ran ran = RunCli(std::move(args), &recording);
    for (const auto& op : recording.ops()) {
      EXPECT_EQ(op.kind, registry::RecordedOp::Kind::QueryValue)
          << Narrow(op.key + L"\\" + op.name);
    }
    return ran;
  }
};

// A profile is split by hive: the computer setting goes to the machine half and the user and ie
// settings go to the user half. A null becomes a deletion record, and a setting with no place in a
// GPO is reported and skipped.
TEST_F(Deploy, AProfileBecomesBothHalvesAndAGptIni) {
  PutText(L"C:\\p.json",
          R"({"marrowfen": 1, "settings": {"computer.disable-shutdown": "on",
              "user.disable-task-manager": null, "misc.enable-dhcp": "on",
              "ie.start-page": "https://example.org/"}})");
  const Ran ran = ReadOnly({L"export", L"--gpo", L"C:\\gpo", L"--profile", L"C:\\p.json"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  // The machine record keeps the key spelling the setting itself uses ("SOFTWARE", "policies"),
  // not the spelling of kSystem.
  EXPECT_EQ(Records(kMachinePol),
            (std::vector<PolicyRecord>{formats::ValueRecord(
                L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer", L"NoClose",
                Dword(1))}));
  // user.disable-task-manager: null becomes a deletion of DisableTaskmgr, and it comes before the
  // Start Page value in the file.
  EXPECT_EQ(Records(kUserPol),
            (std::vector<PolicyRecord>{
                formats::DeletionRecord(std::wstring(kSystem), L"DisableTaskmgr"),
                formats::ValueRecord(L"Software\\Microsoft\\Internet Explorer\\Main", L"Start Page",
                                     Sz(L"https://example.org/"))}));
  // gpt.ini is checked only for the Version line it must contain.
  EXPECT_NE(FileText(L"C:\\gpo\\gpt.ini").find("Version=65537"), std::string::npos);
  EXPECT_NE(ran.err.find(L"left out: misc.enable-dhcp"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_NE(ran.out.find(kMachinePol), std::wstring::npos);
}

// With no --profile the export reads the machine. NoClose=0 is carried with its exact data,
// DisableTaskmgr holds a string the setting cannot read and is left out, and Window Title is
// carried.
TEST_F(Deploy, TheMachinesSettingsCarryWhatIsSetAndLeaveOutWhatIsNot) {
  Put(L"HKEY_LOCAL_"
      L"MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\NoClose",
      Dword(0));
  Put(std::wstring(L"HKEY_CURRENT_USER\\") + std::wstring(kSystem) + L"\\DisableTaskmgr",
      Sz(L"odd"));
  Put(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\Window Title", Sz(L"T"));
  const Ran ran = ReadOnly({L"--json", L"export", L"--gpo", L"C:\\gpo"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Records(kMachinePol).size(), 1u);
  EXPECT_EQ(Records(kMachinePol)[0].data, Dword(0).data);
  // Settings whose values are absent are not configured; the odd DWORD is no state to carry.
  ASSERT_EQ(Records(kUserPol).size(), 1u);
  EXPECT_EQ(Records(kUserPol)[0].value, L"Window Title");
  EXPECT_NE(ran.err.find(L"left out: user.disable-task-manager"), std::wstring::npos);
  // With --json the summary counts the machine values written: here only NoClose.
  EXPECT_NE(ran.out.find(L"\"machine_values\": 1"), std::wstring::npos) << Narrow(ran.out);
}

// Each case must exit kBadInput with its text. p.json holds only a setting that a GPO export
// leaves out, so it gives "nothing to write", and p.reg is not a .json profile.
TEST_F(Deploy, UsageFaultsWriteNothing) {
  PutText(L"p.json", R"({"marrowfen": 1, "settings": {"misc.enable-dhcp": "on"}})");
  PutText(L"p.reg", "REGEDIT4\r\n");
  struct Case {
    std::vector<std::wstring> args;
    const wchar_t* says;
  };
  const Case cases[] = {
      {{L"export"}, L"export writes one of FILE (a .json or .reg file), --gpo DIR and --admx DIR"},
      {{L"export", L"x.json", L"--gpo", L"d"}, L"give only one"},
      {{L"export", L"--gpo", L"d", L"--admx", L"e"}, L"give only one"},
      {{L"export", L"--admx", L"d", L"--profile", L"p.json"}, L"--profile goes with --gpo"},
      {{L"export", L"--gpo", L"d", L"--profile", L"p.reg"}, L"takes a profile (.json)"},
      {{L"export", L"--gpo", L"d", L"--profile", L"missing.json"}, L"no such file"},
      {{L"export", L"--gpo", L"d", L"--profile", L"p.json"}, L"nothing to write"},
      {{L"export", L"x.pol"}, L"with --gpo DIR"},
  };
  // One snapshot is taken before all the cases, so the single comparison after the loop shows that
  // no case created or changed a file.
  const auto before = env.memory_files.all();
  for (const Case& c : cases) {
    const Ran ran = RunCli(c.args);
    EXPECT_EQ(ran.exit, exit_code::kBadInput) << Narrow(c.args.back());
    EXPECT_NE(ran.err.find(c.says), std::wstring::npos) << Narrow(ran.err);
  }
  EXPECT_EQ(env.memory_files.all(), before);
  EXPECT_TRUE(store.journal().empty());
}

// The files are written under temporary names first: one that cannot be written leaves the
// folder as it was (exit 2); one that cannot be put in place stops the export with the files
// already changed listed, and "nothing changed" is not claimed (exit 3).
TEST_F(Deploy, AnExportThatFailsPartWaySaysWhichFilesChanged) {
  PutText(L"C:\\p.json", R"({"marrowfen": 1, "settings": {"computer.disable-shutdown": "on"}})");
  using Call = operations::MemoryFiles::Call;
  const std::vector<std::wstring> gpo{L"--json",  L"export",    L"--gpo",
                                      L"C:\\gpo", L"--profile", L"C:\\p.json"};
  const std::vector<std::wstring> admx{L"--json", L"export", L"--admx", L"C:\\admx"};
  // A fault on CreateTemporary means no file was put in place, so the exit is kBadInput. A fault
  // on Publish stops the export after files may have been moved, so the exit is kRefused.
  const struct {
    std::vector<std::wstring> args;
    Call call;
    int exit;
    const wchar_t* says;
  } cases[] = {
      {gpo, Call::CreateTemporary, exit_code::kBadInput,
       L"Registry.pol: cannot be written (error 112); nothing was changed"},
      {gpo, Call::Publish, exit_code::kRefused,
       L"Registry.pol: cannot be put in place (error 112); nothing was changed"},
      {admx, Call::CreateTemporary, exit_code::kBadInput,
       L"Marrowfen.admx: cannot be written (the disk is full)"},
      {admx, Call::Publish, exit_code::kRefused,
       L"Marrowfen.admx: cannot be put in place (the disk is full)"},
  };
  for (const auto& c : cases) {
    // c.args[3] is the target folder (C:\gpo or C:\admx), so a failure shows which export it came
    // from.
    SCOPED_TRACE(Narrow(c.args[3]));
    const auto before = env.memory_files.all();
    // The injected fault lasts only for this run. Heal clears it before the next case takes its
    // snapshot.
    env.memory_files.Fail(c.call, operations::file_error::kDiskFull);
    const Ran ran = RunCli(c.args);
    env.memory_files.Heal();
    EXPECT_EQ(ran.exit, c.exit) << Narrow(ran.out);
    EXPECT_NE(ran.out.find(c.says), std::wstring::npos) << Narrow(ran.out);
    // Only a kRefused run prints a "changed" list. It is empty here because the first file to be
    // put in place is the one that failed.
    EXPECT_EQ(ran.out.find(L"\"changed\": []") != std::wstring::npos, c.exit == exit_code::kRefused)
        << Narrow(ran.out);
    EXPECT_EQ(env.memory_files.all(), before);
  }
}

// The user half exported from a profile goes through check and apply as a .reg file of the same
// records would.
TEST_F(Deploy, AnExportedPolicyFileIsCheckedAndAppliedLikeAProfile) {
  PutText(L"C:\\p.json",
          R"({"marrowfen": 1, "settings": {"user.disable-registry-tools": "on",
              "ie.disable-go-button": "off", "user.disable-logoff": null}})");
  // NoLogOff starts at 1 so that the profile's null for user.disable-logoff, exported as a
  // deletion, has something to remove.
  Put(std::wstring(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                   L"Explorer\\NoLogOff"),
      Dword(1));
  ASSERT_EQ(RunCli({L"export", L"--gpo", L"C:\\gpo", L"--profile", L"C:\\p.json"}).exit,
            exit_code::kSuccess);

  // Before apply the deletion and the two values differ from the machine, so check reports
  // differences and writes nothing.
  EXPECT_EQ(ReadOnly({L"check", kUserPol}).exit, exit_code::kDifferences);
  const Ran applied = RunCli({L"apply", kUserPol});
  ASSERT_EQ(applied.exit, exit_code::kSuccess) << Narrow(applied.err);
  EXPECT_EQ(Show(Value(std::wstring(L"HKEY_CURRENT_USER\\") + std::wstring(kSystem) +
                       L"\\DisableRegistryTools")),
            Show(Dword(1)));
  EXPECT_EQ(
      Show(Value(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\ShowGoButton")),
      Show(Sz(L"yes")));
  EXPECT_EQ(
      Show(Value(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                 L"Explorer\\NoLogOff")),
      "absent");
  // After apply the machine matches every record, so check passes.
  EXPECT_EQ(ReadOnly({L"check", kUserPol}).exit, exit_code::kSuccess);
  // The run is undone like any other.
  EXPECT_EQ(RunCli({L"undo"}).exit, exit_code::kSuccess);
  EXPECT_EQ(
      Show(Value(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                 L"Explorer\\NoLogOff")),
      Show(Dword(1)));
}

// Three bad inputs: a valid file cut short by one byte; a file with a record under a key no
// setting uses; and that same file placed in a folder that is neither Machine nor User, so no hive
// can be taken from its path.
TEST_F(Deploy, ABadOrForeignPolicyFileIsRefusedAndNothingWritten) {
  std::vector<std::uint8_t> cut =
      formats::WritePolicyFile(std::vector<PolicyRecord>{formats::ValueRecord(
                                   std::wstring(kSystem), L"DisableTaskmgr", Dword(1))})
          .value();
  cut.resize(cut.size() - 1);
  const auto foreign =
      formats::WritePolicyFile(
          std::vector<PolicyRecord>{
              formats::ValueRecord(L"Software\\Policies\\Other", L"X", Dword(1)),
              formats::ValueRecord(std::wstring(kSystem), L"DisableTaskmgr", Dword(1))})
          .value();
  env.memory_files.Put(L"C:\\a\\User\\cut.pol", cut);
  env.memory_files.Put(L"C:\\a\\User\\foreign.pol", foreign);
  env.memory_files.Put(L"C:\\a\\foreign.pol", foreign);
  struct Case {
    std::wstring file;
    const wchar_t* says;
  };
  for (const Case& c :
       {Case{L"C:\\a\\User\\cut.pol", L"C:\\a\\User\\cut.pol: byte "},
        Case{L"C:\\a\\User\\foreign.pol", L"HKEY_CURRENT_USER\\Software\\Policies\\Other"},
        Case{L"C:\\a\\foreign.pol", L"folder named Machine"}}) {
    // apply and check refuse each file with the same exit and text.
    for (const wchar_t* verb : {L"apply", L"check"}) {
      const Ran ran = RunCli({verb, c.file});
      EXPECT_EQ(ran.exit, exit_code::kBadInput) << Narrow(c.file);
      EXPECT_NE(ran.err.find(c.says), std::wstring::npos) << Narrow(ran.err);
    }
  }
  // None of the six refused runs reached the journal.
  EXPECT_TRUE(store.journal().empty());
}

TEST_F(Deploy, TheTemplateIsWrittenWithItsTextsAndWritesNothingToTheRegistry) {
  const Ran ran = ReadOnly({L"--json", L"export", L"--admx", L"C:\\adm"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  const auto admx = env.memory_files.Content(L"C:\\adm\\Marrowfen.admx");
  const auto adml = env.memory_files.Content(L"C:\\adm\\en-US\\Marrowfen.adml");
  ASSERT_TRUE(admx && adml);
  const auto definitions = formats::ParseAdmx(*admx);
  ASSERT_TRUE(definitions);
  ASSERT_TRUE(formats::ParseAdml(*adml));
  // The count in the JSON summary must equal the number of policies the written .admx actually
  // defines.
  EXPECT_NE(ran.out.find(L"\"policies\": " + std::to_wstring(definitions->policies.size())),
            std::wstring::npos)
      << Narrow(ran.out);
  // A setting outside a policies key cannot be put in the template, and it is reported with that
  // reason.
  EXPECT_NE(ran.out.find(L"misc.enable-dhcp: not under a policies key"), std::wstring::npos);
}

}  // namespace
}  // namespace mf::test
