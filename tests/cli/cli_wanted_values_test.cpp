// The values a profile and the command line can ask for beyond a setting's own kind: true and
// false for a check box or list item, and absent (ID=absent, null in a profile) for any
// setting, a text setting included; and what stays refused.
#include <gtest/gtest.h>

#include "cli/exit_code.h"
#include "cli_fixture.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;

struct Wanted : CliFixture, ::testing::Test {};

const std::wstring kBack =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\"
    L"Btn_Back";

TEST_F(Wanted, AProfilesTrueAndFalseTurnACheckBoxOrListItemOnAndOff) {
  Put(kTaskmgr, Dword(1));
  PutText(L"p.json", R"({"marrowfen": 1, "settings": {
      "computer.disable-shutdown": true, "user.disable-task-manager": false,
      "iecp.button.back": true}})");
  EXPECT_EQ(RunCli({L"check", L"p.json"}).exit, exit_code::kDifferences);
  const Ran ran = RunCli({L"apply", L"p.json"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(0)));
  EXPECT_EQ(Show(Value(kBack)), Show(Dword(1)));
  // The same state in either spelling: check finds nothing to do.
  PutText(L"words.json", R"({"marrowfen": 1, "settings": {
      "computer.disable-shutdown": "on", "user.disable-task-manager": "off"}})");
  EXPECT_EQ(RunCli({L"check", L"p.json"}).exit, exit_code::kSuccess);
  EXPECT_EQ(RunCli({L"check", L"words.json"}).exit, exit_code::kSuccess);
}

TEST_F(Wanted, AbsentRemovesTheValuesOfEveryKindOfSetting) {
  Put(kNoClose, Dword(1));
  Put(kStartPage, Sz(L"https://a.example/"));
  Put(kPercent, Dword(10));
  const Ran ran = RunCli({L"set", L"computer.disable-shutdown=absent", L"ie.start-page=absent",
                          L"misc.recycle-bin-size=ABSENT"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kNoClose)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), "absent");
  EXPECT_EQ(Show(Value(kPercent)), "absent");
  // get shows them as absent, and a text in quotation marks: the two never look alike.
  Put(kStartPage, Sz(L"absent"));
  const std::wstring got = RunCli({L"get", L"ie.start-page", L"misc.recycle-bin-size"}).out;
  EXPECT_NE(got.find(L"\"absent\""), std::wstring::npos) << Narrow(got);
  EXPECT_NE(got.find(L"  absent "), std::wstring::npos) << Narrow(got);
}

TEST_F(Wanted, TheTextAbsentIsGivenInAProfile) {
  PutText(L"p.json", R"({"marrowfen": 1, "settings": {"ie.window-title": "absent"}})");
  ASSERT_EQ(RunCli({L"apply", L"p.json"}).exit, exit_code::kSuccess);
  EXPECT_EQ(Show(Value(L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\"
                       L"Window Title")),
            Show(Sz(L"absent")));
}

TEST_F(Wanted, ValuesOfAnotherKindAreStillRefused) {
  const std::vector<std::pair<std::string, std::wstring>> profiles = {
      {R"({"ie.start-page": true})", L"ie.start-page takes a text, not true"},
      {R"({"misc.recycle-bin-size": false})",
       L"misc.recycle-bin-size takes a whole number from 0 to 100, not false"},
      {R"({"computer.disable-shutdown": 1})", L"computer.disable-shutdown takes on or off, not 1"},
      {R"({"computer.disable-shutdown": "true"})",
       L"computer.disable-shutdown takes on or off, not \"true\""},
  };
  for (const auto& [settings, says] : profiles) {
    PutText(L"p.json", R"({"marrowfen": 1, "settings": )" + settings + "}");
    const Ran ran = RunCli({L"apply", L"p.json"});
    EXPECT_EQ(ran.exit, exit_code::kBadInput) << settings;
    EXPECT_NE(ran.err.find(says), std::wstring::npos) << Narrow(ran.err);
  }
  EXPECT_NE(RunCli({L"set", L"computer.disable-shutdown=true"}).err.find(L"takes on or off"),
            std::wstring::npos);
  EXPECT_TRUE(store.journal().empty());
}

}  // namespace
}  // namespace mf::test
