/*
 * Builds the console program's help texts from the verb and option tables. ProgramHelp lists the
 * options that go with any verb, then every verb. VerbHelp gives one verb's usage line, its
 * operand, and the options whose verb mask includes that verb. Both lay out their rows through
 * AddRow in a fixed name column and end with the same footer, which describes the profile format
 * and the exit codes.
 */
#include "cli/command_help.h"

#include <string_view>

namespace mf::cli {
namespace {

constexpr std::string_view kDescription =
    "Marrowfen's settings from the command line: every check box, text and list item of the "
    "window's five pages, by id.";

// Shared by ProgramHelp and VerbHelp, so every help text ends with the profile format and the full
// list of exit codes.
constexpr std::string_view kFooter =
    "Profiles are JSON: {\"marrowfen\": 1, \"settings\": {\"ID\": \"on\", ...}}, a check box "
    "or list item \"on\" or \"off\" (or true or false), a text, a number, or null to remove "
    "the setting's values (ID=absent with set). "
    "Every change is a numbered run with a backup of the earlier values: `undo` puts back the "
    "newest run not undone yet (a second `undo` the one before it), `undo RUN` that run (an "
    "undo's number takes the undo back), `undo --list` lists them.\n"
    "\n"
    "Exit codes:\n"
    "  0     success\n"
    "  1     check: some settings differ from the profile; find: no setting found\n"
    "  2     bad usage or a bad file; nothing was changed\n"
    "  3     a change was refused, or no backup could be written; what had been written was\n"
    "        put back (export --gpo/--admx: a file could not be put in place; those changed\n"
    "        already are named)\n"
    "  4     administrator rights are needed for a machine-wide setting, another user's hive\n"
    "        or the default profile's; nothing was changed\n"
    "  5     run as SYSTEM or a service without --user, the command would change per-user\n"
    "        settings in that account's own hive; nothing was changed\n"
    "  70    the program stopped on a fault of its own; the run did not finish\n"
    "  3010  done; a change takes effect after a restart\n";

// The names a row starts with stand in a column this wide; a longer one has its text on the
// next line, under the column.
constexpr std::size_t kNameColumn = 28;

// Rows are indented two spaces and the name is padded to kNameColumn. For example, "--json" (6
// characters) gets 22 spaces, so its text starts at column 30. A name of 28 characters or more
// ends its line instead, and the text goes on the next line after 30 spaces, in the same column.
void AddRow(std::string& out, std::string_view names, std::string_view text) {
  out += "  ";
  out += names;
  if (names.size() < kNameColumn) {
    out.append(kNameColumn - names.size(), ' ');
  } else {
    out += '\n';
    out.append(kNameColumn + 2, ' ');
  }
  out += text;
  out += '\n';
}

// "-q,--quiet", "--gpo DIR".
std::string Names(const OptionSpec& option) {
  std::string names;
  // The short form comes first and is joined by a comma, and a value word follows after a space.
  // That gives "-q,--quiet" and "--gpo DIR".
  if (!option.short_name.empty()) names.append(option.short_name).append(",");
  names += option.name;
  if (!option.value.empty()) names.append(" ").append(option.value);
  return names;
}

}  // namespace

std::string ProgramHelp() {
  std::string out(kDescription);
  out += "\nUsage: marrowfen-cli [OPTIONS] SUBCOMMAND\n\nOptions:\n";
  for (const OptionSpec& option : kOptions) {
    // Only options with a verb mask of 0 (help, version, json, quiet) belong to the whole program;
    // the others appear only in their verbs' help.
    if (option.verbs == 0) AddRow(out, Names(option), option.help);
  }
  out += "\nSubcommands:\n";
  for (const VerbSpec& verb : kVerbs) AddRow(out, verb.name, verb.description);
  out += '\n';
  out += kFooter;
  return out;
}

std::string VerbHelp(const VerbSpec& verb) {
  // These flags shape the usage line and the operand row. For set (OneOrMore) the usage ends
  // "ID=VALUE..." and the row reads "ID=VALUE TEXT ... REQUIRED". For export (NoneOrOne) the usage
  // ends "[FILE]" and the row is "FILE TEXT".
  const bool required = verb.operands == Operands::One || verb.operands == Operands::OneOrMore;
  const bool many = verb.operands == Operands::OneOrMore;
  std::string out(verb.description);
  out.append("\nUsage: marrowfen-cli ").append(verb.name).append(" [OPTIONS]");
  if (verb.operands != Operands::None) {
    out.append(required ? " " : " [").append(verb.operand);
    out += many ? "..." : required ? "" : "]";
  }
  out += "\n\n";
  if (verb.operands != Operands::None) {
    std::string names(verb.operand);
    names += " TEXT";
    if (many) names += " ...";
    if (required) names += " REQUIRED";
    out += "Positionals:\n";
    AddRow(out, names, verb.operand_help);
    out += '\n';
  }
  out += "Options:\n";
  // --help is listed first by hand. Its mask is 0, and the loop below keeps only options carrying
  // this verb's bit, so no option with a mask of 0 would otherwise appear here.
  AddRow(out, Names(SpecOf(OptionId::Help)), SpecOf(OptionId::Help).help);
  for (const OptionSpec& option : kOptions) {
    if ((option.verbs & VerbBit(verb.verb)) != 0) AddRow(out, Names(option), option.help);
  }
  out += '\n';
  out += kFooter;
  return out;
}

}  // namespace mf::cli
