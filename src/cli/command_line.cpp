#include "cli/command_line.h"

#include <array>
#include <initializer_list>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli/command_grammar.h"
#include "cli/exit_code.h"
#include "cli/usage.h"
#include "formats/utf8.h"

namespace mf::cli {
namespace {

using formats::FromUtf8;
using formats::ToUtf8;

constexpr const char* kDescription =
    "Marrowfen's settings from the command line: every check box, text and list item of the "
    "window's five pages, by id.";

constexpr const char* kFooter =
    "Profiles are JSON: {\"marrowfen\": 1, \"settings\": {\"ID\": \"on\", ...}}, a check box "
    "or list item \"on\" or \"off\" (or true or false), a text, a number, or null to remove "
    "the setting's values (ID=absent with set). "
    "Every change is a numbered run with a backup of the earlier values: `undo` puts back the "
    "newest run not undone yet (a second `undo` the one before it), `undo RUN` that run (an "
    "undo's number takes the undo back), `undo --list` lists them.\n"
    "\n"
    "Exit codes:\n"
    "  0     success\n"
    "  1     check: some settings differ from the profile\n"
    "  2     bad usage or a bad file; nothing was changed\n"
    "  3     a change was refused, or no backup could be written; what had been written was\n"
    "        put back (export --gpo/--admx: a file could not be put in place; those changed\n"
    "        already are named)\n"
    "  4     administrator rights are needed for a machine-wide setting; nothing was changed\n"
    "  70    the program stopped on a fault of its own; the run did not finish\n"
    "  3010  done; a change takes effect after a restart";

// The value of each option of the table: a flag's, or a text.
struct OptionValues {
  std::array<bool, kOptions.size()> flags{};
  std::array<std::string, kOptions.size()> texts;

  [[nodiscard]] bool Flag(OptionId id) const { return flags[static_cast<std::size_t>(id)]; }
  [[nodiscard]] std::wstring Text(OptionId id) const {
    return FromUtf8(texts[static_cast<std::size_t>(id)]);
  }
};

std::string Names(const OptionSpec& spec) {
  std::string names(spec.name);
  if (!spec.short_name.empty()) names = std::string(spec.short_name) + "," + names;
  return names;
}

void AddOption(CLI::App& app, const OptionSpec& spec, OptionValues& values) {
  const auto i = static_cast<std::size_t>(spec.id);
  if (spec.value.empty()) {
    app.add_flag(Names(spec), values.flags[i], std::string(spec.help));
  } else {
    app.add_option(Names(spec), values.texts[i], std::string(spec.help))
        ->type_name(std::string(spec.value));
  }
}

void AddVerb(CLI::App& app, const VerbSpec& spec, Command& command,
             std::vector<std::string>& operands, OptionValues& values) {
  CLI::App* sub = app.add_subcommand(std::string(spec.name), std::string(spec.description));
  sub->fallthrough();  // --json and --quiet may follow the verb
  sub->callback([&command, &spec] { command.verb = spec.verb; });
  if (spec.operands != Operands::None) {
    CLI::Option* option =
        sub->add_option(std::string(spec.operand), operands, std::string(spec.operand_help));
    if (spec.operands == Operands::One || spec.operands == Operands::OneOrMore) option->required();
    if (spec.operands == Operands::One || spec.operands == Operands::NoneOrOne) option->expected(1);
  }
  for (const OptionSpec& option : kOptions) {
    if ((option.verbs & VerbBit(spec.verb)) != 0) AddOption(*sub, option, values);
  }
}

// Whether one of these words is on the line before any "--".
bool Given(std::span<const std::wstring> args, std::initializer_list<std::wstring_view> words) {
  for (const std::wstring& arg : args) {
    if (arg == L"--") return false;
    for (const std::wstring_view word : words) {
      if (arg == word || (word.starts_with(L"--") && arg.starts_with(std::wstring(word) + L"="))) {
        return true;
      }
    }
  }
  return false;
}

// The help of the first verb on the line, or of the program; or the version.
void HelpOrVersion(CLI::App& app, std::span<const std::wstring> args, ParsedLine& parsed) {
  const bool help = Given(args, {L"-h", L"--help", L"/?"});
  std::vector<const char*> argv{"marrowfen-cli"};
  std::string verb;
  for (const std::wstring& arg : args) {
    if (arg == L"--") break;
    if (FindVerb(ToUtf8(arg)) != nullptr) {
      verb = ToUtf8(arg);
      break;
    }
  }
  if (help && !verb.empty()) argv.push_back(verb.c_str());
  argv.push_back(help ? "--help" : "--version");
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    (void)app.exit(e, out, err);
    (help ? parsed.help : parsed.version) = FromUtf8(out.str());
  }
}

}  // namespace

ParsedLine ParseCommandLine(std::span<const std::wstring> args, std::wstring_view version) {
  CLI::App app{kDescription, "marrowfen-cli"};
  app.footer(kFooter);
  const OptionSpec& help = SpecOf(OptionId::Help);
  app.set_help_flag(Names(help), std::string(help.help));
  app.set_version_flag(Names(SpecOf(OptionId::Version)), ToUtf8(version),
                       std::string(SpecOf(OptionId::Version).help));
  app.require_subcommand(1, 1);

  Command command;
  std::vector<std::string> operands;
  OptionValues values;
  for (const OptionSpec& option : kOptions) {
    if (option.verbs == 0 && option.id != OptionId::Help && option.id != OptionId::Version) {
      AddOption(app, option, values);
    }
  }
  for (const VerbSpec& spec : kVerbs) AddVerb(app, spec, command, operands, values);

  ParsedLine parsed;
  parsed.json = Given(args, {L"--json"});
  parsed.quiet = Given(args, {L"-q", L"--quiet"});
  if (AsksForHelpOrVersion(args)) {
    HelpOrVersion(app, args, parsed);
    return parsed;
  }
  parsed.errors = UsageFaults(args);
  if (!parsed.errors.empty()) {
    parsed.exit_code = exit_code::kBadInput;
    return parsed;
  }

  std::vector<std::string> utf8;
  utf8.reserve(args.size() + 1);
  utf8.emplace_back("marrowfen-cli");
  for (const std::wstring& arg : args) utf8.push_back(ToUtf8(arg));
  std::vector<const char*> argv;
  argv.reserve(utf8.size());
  for (const std::string& arg : utf8) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError&) {
    // UsageFaults knows the grammar the parser was given: a line it passes parses. Should
    // they ever disagree, the parser's own text still stays out.
    parsed.errors.emplace_back(L"the command line could not be read");
    parsed.exit_code = exit_code::kBadInput;
    return parsed;
  }
  for (const std::string& operand : operands) command.operands.push_back(FromUtf8(operand));
  command.json = values.Flag(OptionId::Json);
  command.quiet = values.Flag(OptionId::Quiet);
  command.dry_run = values.Flag(OptionId::DryRun);
  command.skip_absent = values.Flag(OptionId::SkipAbsent);
  command.list = values.Flag(OptionId::List);
  command.gpo_dir = values.Text(OptionId::Gpo);
  command.admx_dir = values.Text(OptionId::Admx);
  command.profile = values.Text(OptionId::Profile);
  parsed.command = std::move(command);
  return parsed;
}

}  // namespace mf::cli
