// A change to a value that local Group Policy sets is made, but does not last: policy puts its
// own back at the next refresh. set, apply and a dry run say so for each such change, in the
// text (the change's line marked, a warning on standard error) and in JSON
// ("managed_by_policy" on each change); changes to other values say nothing of policy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "formats/utf8.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;

constexpr std::wstring_view kMark = L"(managed by Group Policy)";
constexpr std::wstring_view kWarning =
    L"warning: local Group Policy sets a value of the changes made and puts its own back at the "
    L"next policy refresh";

struct PolicyConflict : CliFixture, ::testing::Test {
  PolicyConflict() {
    // The user's policy file sets DisableTaskmgr.
    env.policy.owned.Add(registry::Hive::CurrentUser,
                         std::vector<formats::PolicyRecord>{
                             {L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                              L"DisableTaskmgr",
                              4,
                              {1, 0, 0, 0}}});
  }
};

std::wstring LineWith(const std::wstring& out, std::wstring_view id) {
  const auto at = out.find(id);
  if (at == std::wstring::npos) return {};
  return out.substr(at, out.find(L'\n', at) - at);
}

TEST_F(PolicyConflict, SetMarksTheChangeThatPolicyPutsBack) {
  const Ran ran =
      RunCli({L"set", L"user.disable-task-manager=off", L"computer.disable-shutdown=on"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(0))) << "the change is still made";
  EXPECT_TRUE(LineWith(ran.out, L"user.disable-task-manager").ends_with(kMark)) << Narrow(ran.out);
  EXPECT_EQ(LineWith(ran.out, L"computer.disable-shutdown").find(L"Group Policy"),
            std::wstring::npos);
  EXPECT_NE(ran.err.find(kWarning), std::wstring::npos) << Narrow(ran.err);
}

TEST_F(PolicyConflict, JsonGivesEachChangeManagedByPolicy) {
  PutText(L"p.json", R"({"marrowfen": 1, "settings": {
      "computer.disable-shutdown": true, "user.disable-task-manager": true}})");
  for (const auto& args : std::vector<std::vector<std::wstring>>{
           {L"apply", L"--json", L"--dry-run", L"p.json"}, {L"apply", L"--json", L"p.json"}}) {
    const Ran ran = RunCli(args);
    ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
    std::map<std::string, bool> managed;
    const auto doc = nlohmann::json::parse(formats::ToUtf8(ran.out));
    for (const auto& change : doc["changes"]) {
      managed[change["id"].get<std::string>()] = change["managed_by_policy"].get<bool>();
    }
    EXPECT_EQ(managed, (std::map<std::string, bool>{{"computer.disable-shutdown", false},
                                                    {"user.disable-task-manager", true}}));
    EXPECT_NE(ran.err.find(L"warning: local Group Policy sets a value of"), std::wstring::npos)
        << Narrow(ran.err);
  }
}

TEST_F(PolicyConflict, ChangesOfOtherValuesSayNothingOfPolicy) {
  const Ran ran = RunCli({L"set", L"--json", L"computer.disable-shutdown=on"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_EQ(nlohmann::json::parse(formats::ToUtf8(ran.out))["changes"][0]["managed_by_policy"],
            false);
  EXPECT_EQ(ran.err.find(L"Group Policy"), std::wstring::npos) << Narrow(ran.err);
  // --quiet drops the warning with the rest.
  const Ran quiet = RunCli({L"set", L"-q", L"user.disable-task-manager=on"});
  EXPECT_EQ(quiet.out + quiet.err, L"");
}

}  // namespace
}  // namespace mf::test
