// dsc get|set|test|export over the in-memory registry: what each prints for the configuration
// engine, that test and get write nothing, and that set is a run like apply's (all or nothing,
// a backup, undone by undo).
//
// What the engine (DSC 3.1) makes of the lines, as its published result schemas require:
//   get: actualState, an object (the line);
//   test: desiredState and actualState, objects; inDesiredState, a boolean (the state's
//     "_inDesiredState"); differingProperties, an array of texts (the second line);
//   set: beforeState (its own get before), afterState, an object (the first line);
//     changedProperties, an array of texts (the second line).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "formats/utf8.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;
using Json = nlohmann::ordered_json;

struct Dsc : CliFixture, ::testing::Test {
  // Each line of standard output as JSON; a line that is not JSON fails the test.
  static std::vector<Json> Lines(const Ran& ran) {
    std::vector<Json> lines;
    std::string out = formats::ToUtf8(ran.out);
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find('\n', at);
      EXPECT_NE(end, std::string::npos) << "the last line has no end";
      const std::string line = out.substr(at, end - at);
      lines.push_back(Json::parse(line, nullptr, false));
      EXPECT_FALSE(lines.back().is_discarded()) << line;
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
  }

  Ran Operation(const wchar_t* operation, std::string instance) {
    input = std::move(instance);
    return RunCli({L"dsc", operation});
  }

  // The state and the array of ids after it, as test and set print them.
  static void ExpectStateAndIds(const std::vector<Json>& lines) {
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].is_object());
    ASSERT_TRUE(lines[1].is_array());
    for (const Json& id : lines[1]) EXPECT_TRUE(id.is_string());
  }
};

TEST_F(Dsc, GetShowsTheSettingsNamedWhateverTheValuesAsked) {
  Put(kNoClose, Dword(1));
  Put(kStartPage, Sz(L"https://example.org/"));
  Put(kPercent, Dword(250));
  const Ran ran = Operation(
      L"get",
      R"({"computer.disable-shutdown": "off", "ie.start-page": null, "misc.recycle-bin-size": 3,
          "user.disable-task-manager": "on", "_inDesiredState": true})");
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  const std::vector<Json> lines = Lines(ran);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], Json::parse(R"({"computer.disable-shutdown": "on",
      "ie.start-page": "https://example.org/", "misc.recycle-bin-size": "other",
      "user.disable-task-manager": null})"));
}

TEST_F(Dsc, GetAndExportWithoutInputShowEverySetting) {
  Put(kTaskmgr, Dword(0));
  for (const wchar_t* operation : {L"get", L"export"}) {
    for (const char* nothing : {"", " \r\n", "{}"}) {
      const Ran ran = Operation(operation, nothing);
      ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
      const std::vector<Json> lines = Lines(ran);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].size(), tweaks::AllSettings().size());
      EXPECT_EQ(lines[0].at("user.disable-task-manager"), "off");
      EXPECT_TRUE(lines[0].at("ie.start-page").is_null());
    }
  }
  EXPECT_TRUE(store.journal().empty());
  EXPECT_TRUE(Backups().empty());
}

TEST_F(Dsc, TestComparesExactlyAndWritesNothing) {
  Put(kNoClose, Dword(1));
  Put(kPercent, Dword(10));
  store.ClearJournal();
  const std::string wanted =
      R"({"computer.disable-shutdown": true, "misc.recycle-bin-size": 10, "ie.start-page": "x",
          "user.disable-task-manager": null})";
  Ran ran = Operation(L"test", wanted);
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  std::vector<Json> lines = Lines(ran);
  ExpectStateAndIds(lines);
  EXPECT_EQ(lines[0], Json::parse(R"({"computer.disable-shutdown": "on",
      "misc.recycle-bin-size": 10, "ie.start-page": null, "user.disable-task-manager": null,
      "_inDesiredState": false})"));
  EXPECT_EQ(lines[1], Json::parse(R"(["ie.start-page"])"));

  Put(kStartPage, Sz(L"x"));
  store.ClearJournal();
  ran = Operation(L"test", wanted);
  lines = Lines(ran);
  ExpectStateAndIds(lines);
  EXPECT_EQ(lines[0].at("_inDesiredState"), true);
  EXPECT_EQ(lines[1], Json::array());

  // A text differing only in letter case is not the text asked for.
  ran = Operation(L"test", R"({"ie.start-page": "X"})");
  EXPECT_EQ(Lines(ran).at(0).at("_inDesiredState"), false);
  EXPECT_TRUE(store.journal().empty());
  EXPECT_TRUE(Backups().empty());
}

TEST_F(Dsc, SetChangesAsApplyDoesAndUndoPutsItBack) {
  Put(kNoClose, Dword(1));
  const std::string wanted =
      R"({"computer.disable-shutdown": "on", "user.disable-task-manager": "on",
          "ie.start-page": "https://example.org/", "misc.recycle-bin-size": 5})";
  const Ran ran = Operation(L"set", wanted);
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  const std::vector<Json> lines = Lines(ran);
  ExpectStateAndIds(lines);
  EXPECT_EQ(lines[0], Json::parse(wanted));
  EXPECT_EQ(lines[1], Json::parse(
                          R"(["user.disable-task-manager", "ie.start-page",
                              "misc.recycle-bin-size"])"));
  EXPECT_EQ(Show(Value(kTaskmgr)), Show(Dword(1)));
  EXPECT_EQ(Show(Value(kStartPage)), Show(Sz(L"https://example.org/")));
  EXPECT_EQ(Show(Value(kPercent)), Show(Dword(5)));
  // What a run prints goes to standard error, never among the lines the engine reads.
  EXPECT_NE(ran.err.find(std::wstring(kTaskmgr)), std::wstring::npos) << Narrow(ran.err);
  ASSERT_EQ(Backups().size(), 1u);

  // In the state asked for: nothing changes, no run.
  const Ran again = Operation(L"set", wanted);
  ASSERT_EQ(again.exit, exit_code::kSuccess) << Narrow(again.err);
  EXPECT_EQ(Lines(again).at(1), Json::array());
  EXPECT_EQ(Backups().size(), 1u);

  input.clear();
  const Ran undo = RunCli({L"undo"});
  ASSERT_EQ(undo.exit, exit_code::kSuccess) << Narrow(undo.err);
  EXPECT_EQ(Show(Value(kTaskmgr)), "absent");
  EXPECT_EQ(Show(Value(kStartPage)), "absent");
  EXPECT_EQ(Show(Value(kPercent)), "absent");
  EXPECT_EQ(Show(Value(kNoClose)), Show(Dword(1)));
}

TEST_F(Dsc, SetSaysARestartIsNeededInTheStateAndExitsZero) {
  const Ran ran = Operation(L"set", R"({"computer.clear-page-file-at-shutdown": "on"})");
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  const std::vector<Json> lines = Lines(ran);
  ExpectStateAndIds(lines);
  EXPECT_EQ(lines[0], Json::parse(R"({"computer.clear-page-file-at-shutdown": "on",
                                      "_rebootRequested": true})"));
  const Ran quiet = Operation(L"set", R"({"user.disable-task-manager": "on"})");
  EXPECT_FALSE(Lines(quiet).at(0).contains("_rebootRequested"));
}

TEST_F(Dsc, SetIsAllOrNothing) {
  env.Deny(registry::Hive::LocalMachine, kExplorerPolicies);
  const Ran ran = Operation(
      L"set", R"({"user.disable-task-manager": "on", "computer.disable-shutdown": "on"})");
  EXPECT_EQ(ran.exit, exit_code::kNeedsAdmin);
  EXPECT_TRUE(ran.out.empty()) << Narrow(ran.out);
  EXPECT_NE(ran.err.find(L"computer.disable-shutdown"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_TRUE(store.journal().empty());
}

struct BadInput {
  const wchar_t* operation;
  std::string instance;
  std::wstring said;  // a part of the error
};

class DscBadInput : public Dsc, public ::testing::WithParamInterface<BadInput> {};

TEST_P(DscBadInput, ExitsTwoPrintingNothingAndChangingNothing) {
  const BadInput& bad = GetParam();
  const Ran ran = Operation(bad.operation, bad.instance);
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  EXPECT_TRUE(ran.out.empty()) << Narrow(ran.out);
  EXPECT_NE(ran.err.find(bad.said), std::wstring::npos) << Narrow(ran.err);
  EXPECT_TRUE(store.journal().empty());
  EXPECT_TRUE(Backups().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cli, DscBadInput,
    ::testing::Values(
        BadInput{L"set", R"({"computer.disable-shutdown": "on",)", L"standard input:1:"},
        BadInput{L"test", R"(["computer.disable-shutdown"])", L"a JSON object of ids"},
        BadInput{L"set", R"({"a": 1, "a": 2})", L"\"a\" is given twice"},
        BadInput{L"get", R"({"computer.disable-shutdwn": "on"})", L"computer.disable-shutdown"},
        BadInput{L"set", R"({"computer.disable-shutdown": "other"})", L"on or off"},
        BadInput{L"test", R"({"misc.recycle-bin-size": 101})", L"misc.recycle-bin-size takes"},
        BadInput{L"set", R"({"ie.start-page": [1]})", L"not array"},
        BadInput{L"set", std::string(std::size_t{1} << 20, ' ') + "{}", L"longer than"},
        BadInput{L"apply", "{}", L"dsc does get, set, test, export, not \"apply\""}));

TEST_F(Dsc, OutputFormOptionsAreRefused) {
  for (const wchar_t* option : {L"--json", L"--quiet"}) {
    const Ran ran = RunCli({L"dsc", L"get", option});
    EXPECT_EQ(ran.exit, exit_code::kBadInput) << Narrow(option);
    EXPECT_NE(ran.err.find(L"do not go with it"), std::wstring::npos) << Narrow(ran.err);
  }
}

}  // namespace
}  // namespace mf::test
