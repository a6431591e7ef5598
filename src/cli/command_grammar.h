// What the console program's command line may hold: its verbs with their operands, and its
// options with the verbs they go with. One table read by the parser (command_line.cpp), by
// the check that words every usage fault (usage.cpp) and by the help.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cli/command_line.h"

namespace mf::cli {

// How many operand words a verb takes. VerbHelp shows One and OneOrMore as required (OneOrMore
// with "..."), and NoneOrOne and NoneOrMore in brackets.
enum class Operands : std::uint8_t { None, One, OneOrMore, NoneOrOne, NoneOrMore };

// One row of kVerbs per verb. name is the exact word FindVerb matches, and description appears in
// both the program's help and the verb's own help.
struct VerbSpec {
  std::string_view name;
  std::string_view description;
  std::string_view operand;       // as the help shows it; empty when the verb takes none
  std::string_view operand_help;  // as the help shows it
  std::string_view operand_noun;  // "a setting id", "a file": what a usage fault names
  // Must equal the row's index in kVerbs, which the static_assert at the end checks.
  Verb verb;
  Operands operands;
};

// Rows follow the order of enum Verb because SpecOf indexes this table by the enum value. Names
// are compared as typed, so "Check" or "chk" is not a verb.
inline constexpr auto kVerbs = std::to_array<VerbSpec>({
    {"list", "Every setting with its page, caption, scope and state. Writes nothing.", "", "", "",
     Verb::List, Operands::None},
    {"get", "The same for the settings named. Writes nothing.", "ID", "setting ids", "a setting id",
     Verb::Get, Operands::OneOrMore},
    {"describe",
     "All that is known of one setting: the values it writes, its kind, its state and what it "
     "does. Writes nothing.",
     "ID", "a setting id", "a setting id", Verb::Describe, Operands::One},
    {"set",
     "Changes settings: on or off for a check box or list item, a text for a text setting, 0 "
     "to 100 for the recycle bin's size, or absent to remove the setting's values. All of them "
     "take effect, or none.",
     "ID=VALUE", "assignments", "an assignment ID=VALUE", Verb::Set, Operands::OneOrMore},
    {"export",
     "Writes the settings' current state to FILE: a profile (.json) or a registry file (.reg), "
     "every setting, the absent ones as null (.json) or as deletions (.reg); with "
     "--skip-absent only those that hold a value; with --gpo DIR, a profile's settings or the "
     "current ones as Group Policy files (DIR\\Machine\\Registry.pol, "
     "DIR\\User\\Registry.pol, DIR\\gpt.ini); with --admx DIR, the administrative template "
     "(DIR\\Marrowfen.admx, DIR\\en-US\\Marrowfen.adml). Writes nothing to the registry.",
     "FILE", "a .json or .reg file to write", "a file to write", Verb::Export, Operands::NoneOrOne},
    {"apply",
     "Gives the settings the state of a profile (.json) or of a registry file of Marrowfen's "
     "values (.reg, Registry.pol). All of it takes effect, or none.",
     "FILE", "a .json, .reg or .pol file", "a file", Verb::Apply, Operands::One},
    {"check",
     "Compares the settings with a profile (.json) or registry file (.reg, Registry.pol): exit "
     "0 when all match, 1 with a line per difference. Writes nothing.",
     "FILE", "a .json, .reg or .pol file", "a file", Verb::Check, Operands::One},
    {"undo",
     "Puts back the values as they were before the newest run that changed any and is not "
     "undone yet (never an undo: a second undo goes one run further back), before the run "
     "numbered, or as a backup file holds them. With --list, lists the runs. All of it takes "
     "effect, or none.",
     "RUN|FILE", "a run's number, or a backup .reg file", "a run's number or a backup file",
     Verb::Undo, Operands::NoneOrOne},
    {"find",
     "The settings whose caption, explanation, registry path or id hold every word given, in "
     "any letter case and with or without accents, as list shows them: exit 0, or 1 when none "
     "does. Writes nothing.",
     "WORD", "words to look for", "a word to look for", Verb::Find, Operands::OneOrMore},
    {"reset",
     "Gives the settings named, those of a page (--page) or every setting (--all) back what a "
     "clean installation of Windows holds: for almost every policy, its values absent. A "
     "setting whose Windows default is not known is left as it is. All of it takes effect, or "
     "none.",
     "ID", "setting ids", "a setting id", Verb::Reset, Operands::NoneOrMore},
    {"dsc",
     "The resource Marrowfen/Settings of Windows' configuration engine (DSC): reads an instance, "
     "a JSON object of setting ids and states as a profile's \"settings\" holds them, on "
     "standard input, and prints JSON lines as DSC reads them. get: the settings' state; test: "
     "whether they have the states asked for (writes nothing); set: gives them those states, "
     "as apply does; export: every setting's state.",
     "OPERATION", "get, set, test or export", "get, set, test or export", Verb::Dsc, Operands::One},
});

// Listed in the same order as the rows of kOptions, so SpecOf can index kOptions by this value.
enum class OptionId : std::uint8_t {
  Help,
  Version,
  Json,
  Quiet,
  DryRun,
  SkipAbsent,
  Gpo,
  Profile,
  Admx,
  List,
  Page,
  All,
  Find,
  User
};

// One row of kOptions. name and short_name are matched by FindOption, and value decides whether
// Read in command_line.cpp takes the next word or the text after "=" as the option's value.
struct OptionSpec {
  OptionId id;
  std::string_view name;        // "--dry-run"
  std::string_view short_name;  // "-q", or empty
  std::string_view value;       // "DIR" for an option that takes one; empty for a flag
  std::string_view value_noun;  // "a folder": what a usage fault names
  std::string_view help;
  std::uint32_t verbs;  // the verbs it goes with (VerbBit); 0: any, before or after the verb
};

// One bit per verb, taken from its enum position: Verb::Check (6) gives 1 << 6 = 64. The eleven
// verbs fit well within 32 bits.
[[nodiscard]] constexpr std::uint32_t VerbBit(Verb verb) noexcept {
  return 1U << static_cast<unsigned>(verb);
}

// Rows with a mask of 0 may stand anywhere and appear in the program's help; every other row
// appears only in the help of the verbs its mask names. For example, --user's mask names eight
// verbs and leaves out describe, find and dsc.
inline constexpr auto kOptions = std::to_array<OptionSpec>({
    {OptionId::Help, "--help", "-h", "", "", "Print this help and exit (/? does the same)", 0},
    {OptionId::Version, "--version", "", "", "", "Print the program's version and exit", 0},
    {OptionId::Json, "--json", "", "", "", "Print one JSON document instead of text", 0},
    {OptionId::Quiet, "--quiet", "-q", "", "",
     "Print nothing on standard output; errors still go to standard error", 0},
    {OptionId::DryRun, "--dry-run", "", "", "",
     "Print what would change, one line per value; change nothing",
     VerbBit(Verb::Set) | VerbBit(Verb::Apply) | VerbBit(Verb::Reset)},
    {OptionId::SkipAbsent, "--skip-absent", "", "", "",
     "Leave out the settings that hold no value (a full export has them as null, so that "
     "applying it removes them)",
     VerbBit(Verb::Export)},
    {OptionId::Gpo, "--gpo", "", "DIR", "a folder",
     "Write Group Policy files into DIR instead of FILE", VerbBit(Verb::Export)},
    {OptionId::Profile, "--profile", "", "FILE", "a profile (.json)",
     "With --gpo: the settings of this profile (.json) instead of the current ones",
     VerbBit(Verb::Export)},
    {OptionId::Admx, "--admx", "", "DIR", "a folder",
     "Write the administrative template into DIR instead of FILE", VerbBit(Verb::Export)},
    {OptionId::List, "--list", "", "", "",
     "List the runs, newest first: number, time (UTC), kind, how it ended, whether it is in "
     "effect, and the settings it changed; change nothing",
     VerbBit(Verb::Undo)},
    {OptionId::Page, "--page", "", "PAGE", "a page",
     "Every setting of one page: computer, misc, user, ie or iecp, or the page's caption "
     "(\"Computer Settings\")",
     VerbBit(Verb::Reset)},
    {OptionId::All, "--all", "", "", "", "Every setting of every page", VerbBit(Verb::Reset)},
    {OptionId::Find, "--find", "", "WORDS", "words to look for",
     "Only the settings that hold every word, as find has them", VerbBit(Verb::List)},
    {OptionId::User, "--user", "", "USER", "a user",
     "Whose per-user settings: a user's SID, DOMAIN\\name or name, all (every user whose hive "
     "is loaded: those signed in), default (the default profile, which new accounts copy) or "
     "self (this account's own, as without --user). Machine-wide settings are everyone's. "
     "Run as SYSTEM or a service, a command that changes per-user settings needs it",
     VerbBit(Verb::List) | VerbBit(Verb::Get) | VerbBit(Verb::Set) | VerbBit(Verb::Apply) |
         VerbBit(Verb::Check) | VerbBit(Verb::Export) | VerbBit(Verb::Undo) | VerbBit(Verb::Reset)},
});

// A direct index rather than a search; it is correct only because the table order matches the
// enum, as the static_assert below proves.
[[nodiscard]] constexpr const VerbSpec& SpecOf(Verb verb) noexcept {
  return kVerbs[static_cast<std::size_t>(verb)];
}

// Same indexing for options, relying on kOptions following enum OptionId.
[[nodiscard]] constexpr const OptionSpec& SpecOf(OptionId id) noexcept {
  return kOptions[static_cast<std::size_t>(id)];
}

// The verb or option of this exact spelling (as typed: letter case counts), or nothing.
[[nodiscard]] constexpr const VerbSpec* FindVerb(std::string_view word) noexcept {
  // Compares whole words, so a prefix such as "li" finds nothing. The first row with that name is
  // returned.
  for (const VerbSpec& spec : kVerbs) {
    if (spec.name == word) return &spec;
  }
  return nullptr;
}

// A word matches by long name ("--quiet") or short name ("-q"); rows without a short form match
// only by the long name. A value after "=" must be cut off before the lookup, as Read in
// command_line.cpp does.
[[nodiscard]] constexpr const OptionSpec* FindOption(std::string_view word) noexcept {
  for (const OptionSpec& spec : kOptions) {
    if (spec.name == word || (!spec.short_name.empty() && spec.short_name == word)) return &spec;
  }
  return nullptr;
}

// The tables are in the enums' order, which SpecOf relies on.
static_assert([] {
  // If a row is moved or inserted out of order, the lambda returns false and compilation fails
  // here instead of SpecOf returning the wrong row.
  for (std::size_t i = 0; i < kVerbs.size(); ++i) {
    if (static_cast<std::size_t>(kVerbs[i].verb) != i) return false;
  }
  // The same check for options, against enum OptionId.
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
  }
  return true;
}());

}  // namespace mf::cli
