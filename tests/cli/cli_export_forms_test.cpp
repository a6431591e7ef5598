// The two forms of export, as an administrator uses them across machines: the full export
// (every setting, the absent ones as null or as deletions) makes another machine the same;
// export --skip-absent carries only what is set, and applying it leaves everything else.
#include <gtest/gtest.h>

#include "cli/exit_code.h"
#include "cli_fixture.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;

struct ExportForms : CliFixture, ::testing::Test {
  // The machine the exports are made on: one setting set, every other absent.
  void Reference() {
    store = registry::MemoryStore();
    Put(kNoClose, Dword(1));
  }
  // Another machine: that setting the other way, and one set that the reference leaves absent.
  void Target() {
    store = registry::MemoryStore();
    Put(kNoClose, Dword(0));
    Put(kTaskmgr, Dword(1));
  }
};

TEST_F(ExportForms, AFullExportMakesAMachineTheSameASkipAbsentOneChangesOnlyWhatItHolds) {
  Reference();
  for (const wchar_t* file : {L"full.json", L"full.reg"}) {
    ASSERT_EQ(RunCli({L"export", file}).exit, exit_code::kSuccess);
  }
  for (const wchar_t* file : {L"set.json", L"set.reg"}) {
    ASSERT_EQ(RunCli({L"export", L"--skip-absent", file}).exit, exit_code::kSuccess);
  }
  const std::string full = FileText(L"full.json");
  const std::string set = FileText(L"set.json");
  EXPECT_NE(full.find("\"user.disable-task-manager\": null"), std::string::npos) << full;
  EXPECT_EQ(set.find("null"), std::string::npos) << set;
  EXPECT_NE(set.find("\"computer.disable-shutdown\": \"on\""), std::string::npos) << set;
  EXPECT_NE(FileText(L"full.reg").find(Utf16File(u"\"DisableTaskmgr\"=-").substr(2)),
            std::string::npos);
  EXPECT_EQ(FileText(L"set.reg").find(Utf16File(u"=-").substr(2)), std::string::npos);

  for (const wchar_t* file : {L"full.json", L"full.reg"}) {
    Target();
    ASSERT_EQ(RunCli({L"apply", file}).exit, exit_code::kSuccess) << Narrow(file);
    EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1))) << Narrow(file);
    EXPECT_EQ(Show(Value(kTaskmgr)), "absent") << Narrow(file) << ": made the same";
  }
  for (const wchar_t* file : {L"set.json", L"set.reg"}) {
    Target();
    ASSERT_EQ(RunCli({L"apply", file}).exit, exit_code::kSuccess) << Narrow(file);
    EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1))) << Narrow(file);
    EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1))) << Narrow(file) << ": left as it was";
  }
}

}  // namespace
}  // namespace mf::test
