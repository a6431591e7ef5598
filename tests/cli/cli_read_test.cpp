// list, get, describe, export and check: what they show, and that they write nothing at all,
// unlike the window's page loaders.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "formats/profile.h"
#include "formats/utf8.h"
#include "registry/recording_store.h"
#include "support/string_table.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;
using registry::RecordedOp;

// Each test starts from five seeded values, one per state that list and get show: on, off, a text,
// a number, and other.
struct Read : CliFixture, ::testing::Test {
  Read() {
    Put(kNoClose, Dword(1));                                         // on
    Put(kTaskmgr, Dword(0));                                         // off
    Put(kStartPage, Sz(L"https://\u00fcber.example/\u65e5\u672c"));  // a text
    Put(kPercent, Dword(7));                                         // a number
    // kToolbar ends with a backslash, so this names the value Locked under the Toolbar key;
    // "maybe" fits none of the setting's states, so it shows as other.
    Put(std::wstring(kToolbar) + L"Locked", Sz(L"maybe"));           // other
    // With the journal cleared, store.journal() starts each test empty, so
    // ReadingVerbsWriteNothing can show that a run wrote nothing by finding it still empty
    // afterwards.
    store.ClearJournal();
  }
  // The line of `list` for an id.
  std::wstring LineOf(const std::wstring& out, std::wstring_view id) {
    // The loop walks the output one line at a time and returns the first line that begins with the
    // id followed by a space, so an id never matches a longer id that starts with it.
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find(L'\n', at);
      const std::wstring line = out.substr(at, end - at);
      if (line.starts_with(std::wstring(id) + L" ")) return line;
      // When no newline is left, end is npos and substr takes the rest; at then jumps to
      // out.size(), which ends the loop.
      at = end == std::wstring::npos ? out.size() : end + 1;
    }
    // No matching line gives an empty string, so every find of a part on it fails and the test
    // names the missing part.
    return {};
  }
};

TEST_F(Read, ListShowsEverySettingWithItsPageCaptionScopeAndState) {
  const Ran ran = RunCli({L"list"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  std::size_t lines = 0;
  // Counting newlines checks that list prints exactly one line per setting, with no header or
  // summary line.
  for (const wchar_t c : ran.out) lines += c == L'\n' ? 1 : 0;
  EXPECT_EQ(lines, tweaks::AllSettings().size());
  struct Expected {
    std::wstring_view id;
    std::vector<std::wstring_view> parts;
  };
  // Most parts carry spaces on both sides, so " on " cannot match "on" inside a caption or another
  // word; the two settings that are never seeded appear only as absent.
  for (const Expected& e : std::vector<Expected>{
           {L"computer.disable-shutdown",
            {L" machine ", L" on ", L"Computer Settings: Disable Windows Shutdown"}},
           {L"user.disable-task-manager",
            {L" user ", L" off ", L"User Access: Disable Task Manager"}},
           {L"ie.start-page",
            {L" user ", L"\"https://\u00fcber.example/\u65e5\u672c\"", L"IE Settings: Start Page"}},
           {L"misc.recycle-bin-size", {L" machine ", L" 7 "}},
           {L"ie.lock-toolbar", {L" other: REG_SZ \"maybe\" "}},
           {L"user.disable-registry-tools", {L" absent "}},
       }) {
    // A missing line still reaches the inner loop, and every part is then reported as missing from
    // an empty line.
    const std::wstring line = LineOf(ran.out, e.id);
    for (std::wstring_view part : e.parts) {
      EXPECT_NE(line.find(part), std::wstring::npos) << Narrow(line) << " lacks " << Narrow(part);
    }
  }
}

TEST_F(Read, ListSaysWhenAValueCannotBeRead) {
  // Refusing reads of the System key makes the DisableTaskmgr read fail; get still succeeds and
  // prints the setting as unreadable with the error number, instead of failing the run.
  store.RefuseReads(registry::Hive::CurrentUser,
                    L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System");
  const Ran ran = RunCli({L"get", L"user.disable-task-manager"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_NE(ran.out.find(L"unreadable (error 5)"), std::wstring::npos) << Narrow(ran.out);
}

TEST_F(Read, GetShowsTheSettingsNamedInTheirOrder) {
  const Ran ran = RunCli(
      {L"get", L"misc.recycle-bin-size", L"computer.disable-shutdown", L"misc.recycle-bin-size"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  const auto first = ran.out.find(L"misc.recycle-bin-size");
  const auto second = ran.out.find(L"computer.disable-shutdown");
  EXPECT_LT(first, second);
  // A second search from just past the first hit finds nothing, so the repeated id gave no second
  // line.
  EXPECT_EQ(ran.out.find(L"misc.recycle-bin-size", first + 1), std::wstring::npos);
}

TEST_F(Read, GetJsonGivesEachStateItsFields) {
  const Ran ran =
      RunCli({L"get", L"--json", L"computer.disable-shutdown", L"ie.start-page",
              L"misc.recycle-bin-size", L"ie.lock-toolbar", L"user.disable-registry-tools"});
  const auto doc = nlohmann::json::parse(formats::ToUtf8(ran.out));
  // The settings array follows the order of the ids given, so s[i] is the i-th id: shutdown, start
  // page, recycle bin, toolbar, registry tools.
  const auto& s = doc["settings"];
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0]["state"], "on");
  EXPECT_EQ(s[0]["scope"], "machine");
  EXPECT_EQ(s[0]["page"], "Computer Settings");
  EXPECT_EQ(s[0]["caption"], "Disable Windows Shutdown");
  EXPECT_EQ(s[0]["kind"], "toggle");
  // A text state and a number state carry their value under "value"; the other state instead
  // carries "stored", the type and the text of what is there.
  EXPECT_EQ(s[1]["state"], "text");
  EXPECT_EQ(s[1]["value"], formats::ToUtf8(L"https://\u00fcber.example/\u65e5\u672c"));
  EXPECT_EQ(s[1]["scope"], "user");
  EXPECT_EQ(s[2]["state"], "number");
  EXPECT_EQ(s[2]["value"], 7);
  EXPECT_EQ(s[3]["state"], "other");
  EXPECT_EQ(s[3]["stored"], "REG_SZ \"maybe\"");
  EXPECT_EQ(s[4]["state"], "absent");
}

// The reading verbs, over a store that records every call: no write, deletion or key creation.
TEST_F(Read, ReadingVerbsWriteNothing) {
  // Both files differ from the seeded values, so check has differences to report and apply
  // --dry-run has changes it would make.
  PutText(
      L"differs.json",
      R"({"marrowfen": 1, "settings": {"computer.disable-shutdown": "off", "ie.start-page": null}})");
  PutText(L"differs.reg",
          "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
          "CurrentVersion\\Policies\\System]\r\n\"DisableTaskmgr\"=dword:00000001\r\n");
  // The DHCP box reads the adapter's service name first.
  store.PutString(registry::Hive::LocalMachine,
                  L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2",
                  L"ServiceName", L"{ADAPTER}");
  // The list covers every reading verb plus set and apply with --dry-run, which must also only
  // read.
  for (const auto& args : std::vector<std::vector<std::wstring>>{
           {L"list"},
           {L"list", L"--json"},
           {L"get", L"misc.enable-dhcp", L"iecp.specific-buttons",
            L"computer.disable-content-advisor"},
           {L"describe", L"misc.enable-dhcp"},
           {L"export", L"out.json"},
           {L"export", L"out.reg"},
           {L"check", L"differs.json"},
           {L"check", L"differs.reg"},
           {L"set", L"--dry-run", L"computer.disable-shutdown=off", L"ie.start-page=x"},
           {L"apply", L"--dry-run", L"differs.json"},
       }) {
    // Each run gets a new RecordingStore over store, passed as `through`, so ops() lists only that
    // run's calls.
    registry::RecordingStore recording(store);
    const Ran ran = RunCli(args, &recording);
    // Any exit up to kDifferences passes, so check's result for the differing files is accepted
    // alongside success.
    EXPECT_LE(ran.exit, exit_code::kDifferences) << Narrow(args.front()) << Narrow(ran.err);
    std::size_t reads = 0;
    // Each recorded call must be a value query; any other kind is reported with the verb and the
    // key and value it touched.
    for (const RecordedOp& op : recording.ops()) {
      EXPECT_EQ(op.kind, RecordedOp::Kind::QueryValue)
          << Narrow(args.front()) << " changed " << Narrow(op.key) << "\\" << Narrow(op.name);
      ++reads;
    }
    // At least one read shows the run went through the recording store and did not reach the data
    // some other way.
    EXPECT_GT(reads, 0u) << Narrow(args.front());
    // The underlying store's journal stays empty as well, so no write reached it by any path.
    EXPECT_TRUE(store.journal().empty());
  }
}

TEST_F(Read, DescribeShowsWhatTheIndexKnowsAndTheExplanation) {
  // A setting whose row points at a string of the table, read from a resource script.
  constexpr std::string_view kScript =
      "#define IDS_EXPLAIN_SHUTDOWN 4101\n"
      "#define IDS_CAUTION 4102\n"
      "STRINGTABLE\nBEGIN\n"
      "  IDS_EXPLAIN_SHUTDOWN, \"Removes \"\"Shut Down\"\" from the Start menu.\\nFor every "
      "user.\"\n"
      "  IDS_CAUTION, \"Mind the server.\"\n"
      "END\n";
  // ParseIdHeader maps the #define names to their numbers; ParseStringTable then pairs each number
  // with its text.
  const auto names = explain::ParseIdHeader(kScript);
  ASSERT_TRUE(names) << names.error().message;
  const auto table = explain::ParseStringTable(kScript, *names);
  ASSERT_TRUE(table) << table.error().message;
  // env.strings is what the environment's LoadText hands the program for a string id.
  env.strings = *table;
  const tweaks::Setting& real = *tweaks::FindSetting(L"computer.disable-shutdown");
  // The copy of the real toggle row points its explanation at 4101 and its caution at 4102; the
  // expected text shows the doubled quotes read as one quote, \n read as a newline, and the
  // caution joined after one space.
  const tweaks::ToggleRow row = real.toggle->With(
      {4101, tweaks::Effect::NextSignIn, tweaks::IgnoredFrom(tweaks::kWindows11), 4102});
  tweaks::Setting explained = real;
  // explained points at the local row, which lives until the end of the test, past every run that
  // uses it.
  explained.toggle = &row;
  const std::vector<tweaks::Setting> settings{explained};

  // Passing settings makes this run see only the one explained setting instead of the full index.
  Ran ran = RunCli({L"describe", L"computer.disable-shutdown"}, settings);
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  for (std::wstring_view part :
       {L"computer.disable-shutdown: Disable Windows Shutdown", L"Computer Settings",
        L"every user of the machine", L"on or off", L"state:   on",
        L"HKEY_LOCAL_"
        L"MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\NoClose",
        L"at the next sign-in", L"Windows 11",
        L"Removes \"Shut Down\" from the Start menu.\nFor every user. Mind the server."}) {
    // Each part shows one thing describe prints: id and caption, page, scope, kind, state, the
    // value's full path, when the change takes effect, the version it stops working on, and the
    // explanation.
    EXPECT_NE(ran.out.find(part), std::wstring::npos)
        << Narrow(ran.out) << " lacks " << Narrow(part);
  }
  ran = RunCli({L"describe", L"--json", L"computer.disable-shutdown"}, settings);
  const auto doc = nlohmann::json::parse(formats::ToUtf8(ran.out));
  EXPECT_EQ(doc["setting"]["explanation"],
            "Removes \"Shut Down\" from the Start menu.\nFor every user. Mind the server.");
  EXPECT_EQ(doc["setting"]["effect"], "next-sign-in");
  EXPECT_EQ(doc["setting"]["no_effect_from"], "Windows 11");
  EXPECT_EQ(doc["setting"]["scope"], "machine");
  EXPECT_EQ(doc["setting"]["values"][0],
            "HKEY_LOCAL_"
            "MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\\NoClose");
  // list --json carries the explanation too.
  ran = RunCli({L"list", L"--json"}, settings);
  // Index 0 is the explained setting because the run's list holds only that one.
  EXPECT_EQ(nlohmann::json::parse(formats::ToUtf8(ran.out))["settings"][0]["explanation"],
            doc["setting"]["explanation"]);
  // Without a string for the id there is no explanation, and no error.
  env.strings.clear();
  ran = RunCli({L"describe", L"computer.disable-shutdown"}, settings);
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_EQ(ran.out.find(L"Removes"), std::wstring::npos);
}

// A value that local Group Policy sets marks its setting in list (text and JSON) and in
// describe; a policy file that could not be read is said on standard error and marks nothing.
TEST_F(Read, SettingsWhoseValuesGroupPolicySetsAreMarked) {
  constexpr std::wstring_view kMark = L"managed by Group Policy";
  // The user's policy file sets DisableTaskmgr alone in the System key.
  env.policy.owned.Add(registry::Hive::CurrentUser,
                       std::vector<formats::PolicyRecord>{
                           {L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                            L"DisableTaskmgr",
                            4,
                            {1, 0, 0, 0}}});
  // "**delvals." owns every value of its key.
  env.policy.owned.Add(registry::Hive::LocalMachine,
                       std::vector<formats::PolicyRecord>{
                           {std::wstring(kExplorerPolicies), L"**delvals.", 1, {0, 0}}});
  Ran ran = RunCli({L"list"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  EXPECT_NE(LineOf(ran.out, L"user.disable-task-manager").find(kMark), std::wstring::npos);
  EXPECT_NE(LineOf(ran.out, L"computer.disable-shutdown").find(kMark), std::wstring::npos);
  // The start page lies under no policy key, so its line carries no mark.
  EXPECT_EQ(LineOf(ran.out, L"ie.start-page").find(kMark), std::wstring::npos);

  ran = RunCli({L"list", L"--json"});
  std::map<std::string, bool> managed;
  const auto listed = nlohmann::json::parse(formats::ToUtf8(ran.out));
  for (const auto& s : listed["settings"]) {
    managed[s["id"].get<std::string>()] = s["managed_by_policy"].get<bool>();
  }
  EXPECT_TRUE(managed.at("user.disable-task-manager"));
  EXPECT_TRUE(managed.at("computer.disable-shutdown"));
  // DisableRegistryTools sits in the same System key as DisableTaskmgr yet is unmarked, so an
  // ordinary record owns just its one value, not its key.
  EXPECT_FALSE(managed.at("user.disable-registry-tools"));
  EXPECT_FALSE(managed.at("ie.start-page"));

  ran = RunCli({L"describe", L"user.disable-task-manager"});
  // describe puts the mark on a line of its own, labelled "policy:".
  EXPECT_NE(ran.out.find(L"policy:  managed by Group Policy"), std::wstring::npos)
      << Narrow(ran.out);
  ran = RunCli({L"describe", L"--json", L"ie.start-page"});
  EXPECT_EQ(nlohmann::json::parse(formats::ToUtf8(ran.out))["setting"]["managed_by_policy"], false);

  // Clearing the policy first leaves nothing owned; the one problem, a policy file that could not
  // be read, must reach standard error while list still succeeds.
  env.policy = {};
  env.policy.problems.push_back(
      L"C:\\Windows\\System32\\GroupPolicy\\User\\Registry.pol: byte 0: "
      L"not a policy file");
  ran = RunCli({L"list"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_NE(ran.err.find(L"User\\Registry.pol: byte 0"), std::wstring::npos) << Narrow(ran.err);
  EXPECT_EQ(ran.out.find(kMark), std::wstring::npos);
}

// Which Windows versions read each setting, and whether the one running does: in get's
// JSON, in list's marks and in describe.
TEST_F(Read, SettingsSayWhichWindowsReadsThemAndWhetherThisOneDoes) {
  // Each case gives a setting's expected read_by and no_effect_from in get's JSON, and whether it
  // takes effect on XP and on Windows 10.
  const struct {
    std::wstring_view id;
    const char* read_by;
    const char* no_effect_from;  // or null
    bool on_xp;
    bool on_10;
  } cases[] = {
      {L"computer.check-disk-at-boot", "earlier", "Windows Vista", true, false},
      {L"user.disable-task-manager", "current", nullptr, true, true},
      {L"computer.disable-shutdown", "unknown", nullptr, true, true},
      {L"user.numlock-at-startup", "none", nullptr, false, false},
      {L"iecp.button.back", "earlier", "Internet Explorer 7", true, false},
  };
  // The same cases run once as XP (5.1.2600) and once as Windows 10 (10.0.18362); only env.windows
  // changes between the passes.
  for (const auto& [windows, name] : {std::pair{tweaks::WindowsVersion{5, 1, 2600}, "XP"},
                                      std::pair{tweaks::WindowsVersion{10, 0, 18362}, "10"}}) {
    SCOPED_TRACE(name);
    env.windows = windows;
    // The major number alone picks which expected column applies.
    const bool on_10 = windows.major == 10;
    std::vector<std::wstring> args{L"get", L"--json"};
    for (const auto& c : cases) args.emplace_back(c.id);
    // get keeps the order of its arguments, so doc["settings"][i] answers cases[i].
    const auto doc = nlohmann::json::parse(formats::ToUtf8(RunCli(args).out));
    const Ran listed = RunCli({L"list"});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const auto& c = cases[i];
      const auto& got = doc["settings"][i];
      SCOPED_TRACE(Narrow(c.id));
      EXPECT_EQ(got["read_by"], c.read_by);
      // no_effect_from appears only for settings that have one; it is missing, not null, for the
      // others.
      EXPECT_EQ(got.contains("no_effect_from"), c.no_effect_from != nullptr);
      if (c.no_effect_from != nullptr) {
        EXPECT_EQ(got["no_effect_from"], c.no_effect_from);
      }
      // read_by "unknown" still counts as effective on both versions, while "none" is effective on
      // neither.
      const bool effective = on_10 ? c.on_10 : c.on_xp;
      EXPECT_EQ(got["effective"], effective);
      // The id plus a space finds the setting's own list line, and the line runs up to the next
      // newline.
      const std::size_t line = listed.out.find(std::wstring(c.id) + L" ");
      ASSERT_NE(line, std::wstring::npos);
      const std::wstring text = listed.out.substr(line, listed.out.find(L'\n', line) - line);
      // list appends the no-effect note at the very end of the line exactly when the setting does
      // nothing on the running Windows.
      EXPECT_EQ(text.ends_with(L"(no effect on this Windows)"), !effective) << Narrow(text);

      const Ran described = RunCli({L"describe", std::wstring(c.id)});
      // describe gives the same answer as an indented "here:" line of its own.
      EXPECT_EQ(
          described.out.find(L"\n  here:    no effect on this Windows\n") != std::wstring::npos,
          !effective)
          << Narrow(described.out);
    }
  }
}

TEST_F(Read, DescribeNamesTheAdapterValueOfTheDhcpBox) {
  // Before ServiceName exists, describe shows the Services path with a <ServiceName> placeholder
  // where the adapter would go.
  Ran ran = RunCli({L"describe", L"misc.enable-dhcp"});
  EXPECT_NE(ran.out.find(L"Services\\<ServiceName>\\Parameters"), std::wstring::npos)
      << Narrow(ran.out);
  store.PutString(registry::Hive::LocalMachine,
                  L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2",
                  L"ServiceName", L"{ADAPTER}");
  // Once ServiceName holds {ADAPTER}, that name fills the placeholder and the full path runs down
  // to EnableDHCP.
  ran = RunCli({L"describe", L"misc.enable-dhcp"});
  EXPECT_NE(ran.out.find(L"Services\\{ADAPTER}\\Parameters\\Tcpip\\EnableDHCP"), std::wstring::npos)
      << Narrow(ran.out);
}

TEST_F(Read, ExportWritesAProfileOfEveryStateAProfileCanHold) {
  const Ran ran = RunCli({L"export", L"now.json"});
  ASSERT_EQ(ran.exit, exit_code::kSuccess) << Narrow(ran.err);
  const std::string text = FileText(L"now.json");
  // ParseProfile takes bytes, so the file's text is copied into a byte vector.
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const auto profile = formats::ParseProfile(bytes);
  ASSERT_TRUE(profile) << Narrow(profile.error().message);
  std::map<std::wstring, formats::ProfileValue> got;
  for (const auto& e : profile->settings) got[e.id] = e.value;
  // A profile cannot hold the other state, so the toolbar setting is left out and named on
  // standard error instead.
  EXPECT_EQ(got.size(), tweaks::AllSettings().size() - 1);  // all but the "other" one
  EXPECT_EQ(got.at(L"computer.disable-shutdown"), formats::ProfileValue::OfText(L"on"));
  EXPECT_EQ(got.at(L"user.disable-task-manager"), formats::ProfileValue::OfText(L"off"));
  EXPECT_EQ(got.at(L"ie.start-page"),
            formats::ProfileValue::OfText(L"https://\u00fcber.example/\u65e5\u672c"));
  EXPECT_EQ(got.at(L"misc.recycle-bin-size"), formats::ProfileValue::OfNumber(7));
  // A missing value is kept in the profile as Absent rather than dropped, so applying the profile
  // would delete it.
  EXPECT_EQ(got.at(L"user.disable-registry-tools"), formats::ProfileValue::Absent());
  EXPECT_FALSE(got.contains(L"ie.lock-toolbar"));
  EXPECT_NE(ran.err.find(L"left out: ie.lock-toolbar is other: REG_SZ \"maybe\""),
            std::wstring::npos)
      << Narrow(ran.err);
  // The profile begins as a person would write it.
  EXPECT_TRUE(FileText(L"now.json").starts_with("{\n  \"marrowfen\": 1,\n  \"settings\": {\n"));
}

TEST_F(Read, CheckListsEachDifferenceAndExitsOne) {
  // Shutdown on, recycle bin 7 and registry tools null already match the seeded values; the other
  // three differ.
  PutText(L"want.json", R"({"marrowfen": 1, "settings": {
      "computer.disable-shutdown": "on",
      "user.disable-task-manager": "on",
      "ie.start-page": "https://other.example/",
      "misc.recycle-bin-size": 7,
      "user.disable-registry-tools": null,
      "ie.lock-toolbar": "on"}})");
  Ran ran = RunCli({L"check", L"want.json"});
  EXPECT_EQ(ran.exit, exit_code::kDifferences);
  // Only the three differing settings print, each as its current state and then the profile's;
  // matching ones print nothing.
  EXPECT_EQ(ran.out,
            L"user.disable-task-manager: is off; the profile has on\n"
            L"ie.start-page: is \"https://\u00fcber.example/\u65e5\u672c\"; the profile has "
            L"\"https://other.example/\"\n"
            L"ie.lock-toolbar: is other: REG_SZ \"maybe\"; the profile has on\n");
  PutText(L"same.json", R"({"marrowfen": 1, "settings": {
      "computer.disable-shutdown": "on", "misc.recycle-bin-size": 7,
      "user.disable-registry-tools": null}})");
  // When every named setting matches, check exits with success and prints a count of the settings
  // it compared.
  ran = RunCli({L"check", L"same.json"});
  EXPECT_EQ(ran.exit, exit_code::kSuccess);
  EXPECT_EQ(ran.out, L"All 3 settings of same.json match\n");
}

TEST_F(Read, CheckComparesTheExactValuesOfARegFile) {
  // The file is built as UTF-16LE with its byte-order mark, the way Registry Editor writes it.
  PutText(
      L"want.reg",
      Utf16File(
          u"Windows Registry Editor Version 5.00\r\n\r\n"
          u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer]"
          u"\r\n"
          u"\"NoClose\"=dword:00000001\r\n\r\n"
          u"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
          u"\"DisableTaskmgr\"=hex(4):00,00,00,00\r\n"
          u"\"DisableRegistryTools\"=dword:00000000\r\n"
          u"\"NoDispCPL\"=-\r\n"));
  // NoClose matches the seeded 1, and NoDispCPL=- asks for a value that is already absent; hex(4)
  // with four zero bytes compares equal to the seeded DWORD 0, so raw values are compared, not how
  // the file writes them.
  const Ran ran = RunCli({L"check", L"want.reg"});
  EXPECT_EQ(ran.exit, exit_code::kDifferences);
  // Only DisableRegistryTools differs: the file wants a DWORD 0 where nothing exists, so the line
  // names the full path, the setting it belongs to and the file's exact value.
  EXPECT_EQ(ran.out,
            L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\"
            L"DisableRegistryTools (user.disable-registry-tools): is absent; the file has "
            L"REG_DWORD 0x00000000 (0)\n");
}

}  // namespace
}  // namespace mf::test
