// The console program's command line as a user meets it: every kind of bad line refused in the
// program's own words (never the parser's), answered as one JSON document when --json is on
// the line, and /? taken for the help as Windows programs take it.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "cli/exit_code.h"
#include "cli_fixture.h"
#include "formats/utf8.h"

namespace mf::test {
namespace {

namespace exit_code = cli::exit_code;

// Shares CliFixture's RunCli, store and in-memory files with a gtest test.
struct Usage : CliFixture, ::testing::Test {};

struct BadLine {
  // The words after the program's name.
  std::vector<std::wstring> args;
  std::wstring says;  // the first error, whole
};

class BadLineTest : public Usage, public ::testing::WithParamInterface<BadLine> {};

// Each case is checked on both streams: the whole first line of standard error, the help hint, and
// a JSON document only when one is asked for.
TEST_P(BadLineTest, IsRefusedInTheProgramsWords) {
  const Ran ran = RunCli(GetParam().args);
  EXPECT_EQ(ran.exit, exit_code::kBadInput);
  // With --json on the line, the same fault as one document; otherwise nothing.
  bool json = false;
  // starts_with also catches --json=yes, whose refusal still comes back as a document.
  for (const std::wstring& arg : GetParam().args) json = json || arg.starts_with(L"--json");
  if (json) {
    const auto doc = nlohmann::json::parse(formats::ToUtf8(ran.out));
    // The document's first error is the same text as standard error's first line, without the
    // program-name prefix.
    EXPECT_EQ(doc["errors"][0], formats::ToUtf8(GetParam().says));
  } else {
    EXPECT_EQ(ran.out, L"");
  }
  // Only the first line is compared, so later lines such as the help hint may follow it.
  const std::wstring first = ran.err.substr(0, ran.err.find(L'\n'));
  EXPECT_EQ(first, L"marrowfen-cli: " + GetParam().says) << Narrow(ran.err);
  EXPECT_NE(ran.err.find(L"Run marrowfen-cli --help"), std::wstring::npos) << Narrow(ran.err);
  // No registry write and no file created in memory: a refused line has no effects.
  EXPECT_TRUE(store.journal().empty());
  EXPECT_TRUE(env.memory_files.all().empty());
}

// Verbs and options are case-sensitive, so List and --JSON are unknown but answered with the
// lower-case word; --gpo does not take --json or an empty "=" value as its folder, and -qv is not
// split into -q and -v.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadLineTest,
    ::testing::Values(
        // the verb
        BadLine{{},
                L"no verb given; the verbs are list, get, describe, set, export, apply, check, "
                L"undo, find, reset and dsc (marrowfen-cli VERB [OPERANDS] [OPTIONS])"},
        BadLine{{L"lst"},
                L"unknown verb \"lst\"; did you mean list? The verbs are list, get, describe, "
                L"set, export, apply, check, undo, find, reset and dsc."},
        BadLine{{L"List"},
                L"unknown verb \"List\"; did you mean list? The verbs are list, get, describe, "
                L"set, export, apply, check, undo, find, reset and dsc."},
        BadLine{{L"frobnicate"},
                L"unknown verb \"frobnicate\"; the verbs are list, get, "
                L"describe, set, export, apply, check, undo, find, reset and dsc"},
        BadLine{{L"--", L"list"}, L"\"--\" comes after the verb: it ends the options"},
        // operands: too few, too many
        BadLine{{L"get"}, L"get needs at least one operand, a setting id"},
        BadLine{{L"set", L"--dry-run"}, L"set needs at least one operand, an assignment ID=VALUE"},
        BadLine{{L"describe"}, L"describe needs one operand, a setting id"},
        BadLine{{L"describe", L"ie.start-page", L"ie.local-page"},
                L"describe takes one operand, a setting id, not 2: \"ie.start-page\" "
                L"\"ie.local-page\""},
        BadLine{{L"apply", L"a.json", L"b.json"},
                L"apply takes one operand, a file, not 2: \"a.json\" \"b.json\""},
        BadLine{{L"check"}, L"check needs one operand, a file"},
        BadLine{{L"undo", L"a.reg", L"b.reg"},
                L"undo takes at most one operand, a run's number or a backup file, not 2: "
                L"\"a.reg\" \"b.reg\""},
        BadLine{{L"list", L"extra"},
                L"list takes no operands, not \"extra\" (one verb a run: the verb is the first "
                L"word)"},
        BadLine{{L"list", L"get", L"ie.start-page"},
                L"list takes no operands, not \"get\" \"ie.start-page\" (one verb a run: the "
                L"verb is the first word)"},
        // options: unknown, of another verb, without their value, with one they do not take
        BadLine{{L"apply", L"--dry-runn", L"f.json"},
                L"unknown option \"--dry-runn\"; did you mean --dry-run?"},
        BadLine{{L"--JSON", L"list"}, L"unknown option \"--JSON\"; did you mean --json?"},
        BadLine{{L"-x", L"list"},
                L"unknown option \"-x\"; the options before a verb are --help, --version, --json "
                L"and --quiet"},
        BadLine{{L"get", L"-qv", L"ie.start-page"},
                L"unknown option \"-qv\"; the options of get are --help, --version, --json and "
                L"--quiet"},
        BadLine{{L"list", L"--dry-run"}, L"--dry-run goes with set, apply and reset, not list"},
        BadLine{{L"--dry-run", L"set", L"ie.start-page=x"},
                L"--dry-run goes with set, apply and reset, after the verb"},
        BadLine{{L"export", L"--gpo"}, L"--gpo needs a folder: --gpo DIR"},
        BadLine{{L"export", L"--gpo", L"--json"}, L"--gpo needs a folder: --gpo DIR"},
        BadLine{{L"export", L"--gpo="}, L"--gpo needs a folder: --gpo DIR"},
        BadLine{{L"export", L"--gpo", L"d", L"--gpo", L"e"}, L"--gpo is given twice"},
        BadLine{{L"--json=yes", L"list"}, L"--json takes no value"},
        // a value on a flag would be read as true or false by some parsers: "--dry-run=no"
        // must not make the changes
        BadLine{{L"set", L"--dry-run=no", L"ie.start-page=x"}, L"--dry-run takes no value"},
        // export's targets
        BadLine{{L"export", L"--skip-absent"},
                L"export writes one of FILE (a .json or .reg file), --gpo DIR and --admx DIR; "
                L"none was given"},
        BadLine{{L"export", L"--gpo", L"d", L"--skip-absent"},
                L"--skip-absent goes with FILE (a .json or .reg file)"},
        BadLine{{L"export", L"a.json", L"b.json"},
                L"export takes at most one operand, a file to write, not 2: \"a.json\" "
                L"\"b.json\""}));

// The faults the issue names, asked for with --json: one document on standard output.
TEST_F(Usage, ABadLineWithJsonIsOneDocument) {
  // Each pair holds a line and the start of its one error.
  const std::vector<std::pair<std::vector<std::wstring>, std::wstring>> lines = {
      {{L"--json", L"lst"}, L"unknown verb \"lst\""},
      {{L"--json", L"get"}, L"get needs at least one operand, a setting id"},
      {{L"--json", L"apply", L"--dry-runn", L"f.json"}, L"unknown option \"--dry-runn\""},
      {{L"list", L"extra", L"--json"}, L"list takes no operands"},
      {{L"--json"}, L"no verb given"},
  };
  for (const auto& [args, says] : lines) {
    const Ran ran = RunCli(args);
    EXPECT_EQ(ran.exit, exit_code::kBadInput);
    const std::string out = formats::ToUtf8(ran.out);
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(out)) << out;
    EXPECT_EQ(doc["exit_code"], exit_code::kBadInput) << out;
    ASSERT_TRUE(doc["errors"].is_array()) << out;
    ASSERT_EQ(doc["errors"].size(), 1u) << out;
    // rfind at position 0 returning 0 is a starts-with test, so the error may go on past the given
    // text.
    EXPECT_EQ(doc["errors"][0].get<std::string>().rfind(formats::ToUtf8(says), 0), 0u) << out;
    EXPECT_NE(ran.err.find(says), std::wstring::npos) << "errors still go to standard error";
  }
  // --quiet keeps standard output empty, --json or not.
  const Ran quiet = RunCli({L"--json", L"-q", L"lst"});
  EXPECT_EQ(quiet.out, L"");
  EXPECT_NE(quiet.err.find(L"unknown verb"), std::wstring::npos);
}

TEST_F(Usage, SlashQuestionMarkIsTheHelp) {
  // The program's help, against which the other spellings are compared exactly.
  const std::wstring help = RunCli({L"--help"}).out;
  ASSERT_NE(help.find(L"Exit codes"), std::wstring::npos);
  // /? and -h give the same help; help wins over an unknown verb after it and over --version, and
  // nothing goes to standard error.
  for (const auto& args : std::vector<std::vector<std::wstring>>{
           {L"/?"}, {L"-h"}, {L"/?", L"frobnicate"}, {L"--version", L"--help"}}) {
    const Ran ran = RunCli(args);
    EXPECT_EQ(ran.exit, exit_code::kSuccess) << Narrow(args.front());
    EXPECT_EQ(ran.out, help) << Narrow(args.front());
    EXPECT_EQ(ran.err, L"");
  }
  // With a verb, the verb's own help, whatever else the line holds.
  for (const auto& args : std::vector<std::vector<std::wstring>>{
           {L"apply", L"/?"}, {L"apply", L"a.json", L"b.json", L"--dry-runn", L"-h"}}) {
    const Ran apply = RunCli(args);
    EXPECT_EQ(apply.exit, exit_code::kSuccess);
    EXPECT_NE(apply.out.find(L"Usage: marrowfen-cli apply"), std::wstring::npos)
        << Narrow(apply.out);
    EXPECT_NE(apply.out.find(L"--dry-run"), std::wstring::npos) << Narrow(apply.out);
  }
  // After "--" it is an operand like any other.
  EXPECT_NE(RunCli({L"get", L"--", L"/?"}).err.find(L"unknown setting \"/?\""), std::wstring::npos);
}

TEST_F(Usage, HelpAndVersionWithJsonAreDocumentsToo) {
  const auto version =
      nlohmann::json::parse(formats::ToUtf8(RunCli({L"--json", L"--version"}).out));
  // The version document holds only the exit code and the version.
  EXPECT_EQ(version, nlohmann::json::parse(R"({"exit_code": 0, "version": "9.8.7"})"));
  const auto help = nlohmann::json::parse(formats::ToUtf8(RunCli({L"/?", L"--json"}).out));
  EXPECT_EQ(help["exit_code"], 0);
  // The "help" field is the plain help minus its final newline.
  EXPECT_EQ(formats::FromUtf8(help["help"].get<std::string>()) + L"\n", RunCli({L"--help"}).out);
}

// A sound line read into its command: options before and after the verb, a value after "="
// or as the next word, and "--" making the rest operands, options or not.
TEST(CommandLine, ASoundLineIsReadIntoItsCommand) {
  // One sound line and what it must become; any option a case leaves out stays empty.
  struct Case {
    std::vector<std::wstring> line;
    cli::Verb verb;
    std::vector<std::wstring> operands;
    std::wstring flags;  // j json, q quiet, d dry run, s skip absent, l list
    std::wstring gpo, profile, admx;
  };
  // The cases cover a value given as the next word (even one holding a space) and after "=", and
  // "--" making later words operands, joined to those before it; "-" alone is an operand.
  const std::vector<Case> cases = {
      {{L"list"}, cli::Verb::List, {}, L"", L"", L"", L""},
      {{L"--json", L"get", L"a", L"b", L"-q"}, cli::Verb::Get, {L"a", L"b"}, L"jq", L"", L"", L""},
      {{L"set", L"--dry-run", L"x=on", L"--quiet"},
       cli::Verb::Set,
       {L"x=on"},
       L"dq",
       L"",
       L"",
       L""},
      {{L"export", L"--gpo", L"out dir", L"--profile=p.json"},
       cli::Verb::Export,
       {},
       L"",
       L"out dir",
       L"p.json",
       L""},
      {{L"export", L"--admx=d", L"--json"}, cli::Verb::Export, {}, L"j", L"", L"", L"d"},
      {{L"export", L"f.reg", L"--skip-absent"}, cli::Verb::Export, {L"f.reg"}, L"s", L"", L"", L""},
      {{L"undo", L"--list"}, cli::Verb::Undo, {}, L"l", L"", L"", L""},
      {{L"get", L"--", L"-x", L"--json"}, cli::Verb::Get, {L"-x", L"--json"}, L"", L"", L"", L""},
      {{L"get", L"a", L"--", L"b", L"--json"},
       cli::Verb::Get,
       {L"a", L"b", L"--json"},
       L"",
       L"",
       L"",
       L""},
      {{L"apply", L"-"}, cli::Verb::Apply, {L"-"}, L"", L"", L"", L""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& word : c.line) shown += Narrow(word) + " ";
    // The line is parsed directly, without running the program, so only the command it yields is
    // checked.
    const cli::ParsedLine parsed = cli::ParseCommandLine(c.line, L"1.0");
    ASSERT_TRUE(parsed.command.has_value()) << shown;
    const cli::Command& command = *parsed.command;
    EXPECT_EQ(command.verb, c.verb) << shown;
    EXPECT_EQ(command.operands, c.operands) << shown;
    std::wstring flags;
    // Each true flag adds its letter, and both strings are sorted so the order in which a case
    // lists them does not matter.
    for (const auto& [on, letter] : {std::pair{command.json, L'j'},
                                     {command.quiet, L'q'},
                                     {command.dry_run, L'd'},
                                     {command.skip_absent, L's'},
                                     {command.list, L'l'}}) {
      if (on) flags += letter;
    }
    std::wstring wanted = c.flags;
    std::sort(wanted.begin(), wanted.end());
    std::sort(flags.begin(), flags.end());
    EXPECT_EQ(flags, wanted) << shown;
    EXPECT_EQ(command.gpo_dir, c.gpo) << shown;
    EXPECT_EQ(command.profile, c.profile) << shown;
    EXPECT_EQ(command.admx_dir, c.admx) << shown;
  }
}

// Each verb's help says how it is used, by the kind of operand it takes.
TEST_F(Usage, EachVerbsHelpShowsItsOperands) {
  // Each usage line shows the verb's operand: ID... for several, ID for one, and [RUN|FILE] for an
  // optional one.
  const std::vector<std::pair<std::wstring, std::wstring>> usages = {
      {L"list", L"Usage: marrowfen-cli list [OPTIONS]\n\nOptions:\n"},
      {L"get", L"Usage: marrowfen-cli get [OPTIONS] ID...\n\nPositionals:\n  ID TEXT ... REQUIRED"},
      {L"describe",
       L"Usage: marrowfen-cli describe [OPTIONS] ID\n\nPositionals:\n  ID TEXT REQUIRED"},
      {L"undo",
       L"Usage: marrowfen-cli undo [OPTIONS] [RUN|FILE]\n\nPositionals:\n  RUN|FILE TEXT "},
  };
  for (const auto& [verb, usage] : usages) {
    const Ran ran = RunCli({verb, L"--help"});
    EXPECT_NE(ran.out.find(usage), std::wstring::npos) << Narrow(ran.out);
    EXPECT_NE(ran.out.find(L"Exit codes:"), std::wstring::npos) << Narrow(verb);
    // Every verb's help ends with the word restart and a newline.
    EXPECT_TRUE(ran.out.ends_with(L"restart\n")) << Narrow(verb);
  }
  // The program's own help lays out its options and subcommands in aligned columns.
  const std::wstring program = RunCli({L"--help"}).out;
  EXPECT_NE(program.find(L"Usage: marrowfen-cli [OPTIONS] SUBCOMMAND\n\nOptions:\n  -h,--help  "),
            std::wstring::npos);
  EXPECT_NE(program.find(L"\n  -q,--quiet                  Print nothing"), std::wstring::npos);
  EXPECT_NE(program.find(L"\nSubcommands:\n  list                        Every setting"),
            std::wstring::npos);
}

// Every line of up to three words from these: a line is either a command or refused in the
// program's words; the parser never refuses one that the program's own check let through.
TEST(UsageSweep, NoLineReachesTheParsersOwnRefusal) {
  // Twenty words mixing verbs, operands, options and options that need values.
  const std::vector<std::wstring> words = {
      L"list",      L"get",    L"set", L"export",    L"apply",  L"undo", L"x.json",
      L"a=b",       L"--json", L"-q",  L"--dry-run", L"--gpo",  L"d",    L"--skip-absent",
      L"--profile", L"--",     L"-x",  L"--gpo=d",   L"--admx", L"-"};
  // Starts from the empty line; each pass extends only the lines of the current length by every
  // word, so each length is built exactly once.
  std::vector<std::vector<std::wstring>> lines{{}};
  for (std::size_t length = 0; length < 3; ++length) {
    const std::size_t shorter = lines.size();
    for (std::size_t i = 0; i < shorter; ++i) {
      if (lines[i].size() != length) continue;
      for (const std::wstring& word : words) {
        auto longer = lines[i];
        longer.push_back(word);
        lines.push_back(std::move(longer));
      }
    }
  }
  // 1 empty line, 20 of one word, 20 × 20 = 400 of two and 20 × 20 × 20 = 8,000 of three.
  ASSERT_EQ(lines.size(), 1u + 20u + 400u + 8000u);
  std::size_t commands = 0;
  for (const auto& line : lines) {
    const cli::ParsedLine parsed = cli::ParseCommandLine(line, L"1.0");
    std::string shown;
    for (const auto& word : line) shown += Narrow(word) + " ";
    // A line that yields a command carries no errors.
    if (parsed.command) {
      ++commands;
      EXPECT_TRUE(parsed.errors.empty()) << shown;
      continue;
    }
    // A refused line says why in the program's own sentences: never the generic fallback and none
    // of the parser's phrases below.
    ASSERT_EQ(parsed.exit_code, exit_code::kBadInput) << shown;
    ASSERT_FALSE(parsed.errors.empty()) << shown;
    for (const std::wstring& error : parsed.errors) {
      EXPECT_NE(error, L"the command line could not be read") << shown;
      for (const wchar_t* parser_words :
           {L"required", L"Expected", L"not expected", L"At Most", L"subcommand"}) {
        EXPECT_EQ(error.find(parser_words), std::wstring::npos) << shown << Narrow(error);
      }
    }
  }
  // More than 100 commands shows that the sweep reached sound lines too, not only refusals.
  EXPECT_GT(commands, 100u);  // the sweep met sound lines as well as bad ones
}

}  // namespace
}  // namespace mf::test
