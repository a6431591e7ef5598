#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli/exit_code.h"
#include "formats/utf8.h"

namespace mf::cli {
namespace {

using formats::FromUtf8;
using formats::ToUtf8;

constexpr const char* kDescription =
    "Marrowfen's settings from the command line: every check box, text and list item of the "
    "window's five pages, by id.";

constexpr const char* kFooter =
    "Profiles are JSON: {\"marrowfen\": 1, \"settings\": {\"ID\": \"on\", ...}}. "
    "Every change keeps a backup of the earlier values, which `undo` puts back.\n"
    "\n"
    "Exit codes:\n"
    "  0     success\n"
    "  1     check: some settings differ from the profile\n"
    "  2     bad usage or a bad file; nothing was changed\n"
    "  3     a change was refused; what had been written was put back (export --gpo: a file\n"
    "        could not be put in place; those changed already are named)\n"
    "  4     administrator rights are needed for a machine-wide setting; nothing was changed\n"
    "  70    the program stopped on a fault of its own; the run did not finish\n"
    "  3010  done; a change takes effect after a restart";

struct VerbSpec {
  const char* name;
  const char* description;
  const char* operand;  // nullptr: the verb takes none
  const char* operand_help;
  Verb verb;
  bool several;   // takes one or more operands
  bool optional;  // the operand may be left out
  bool dry_run;   // takes --dry-run
};

constexpr std::array<VerbSpec, 8> kVerbs{{
    {"list", "Every setting with its page, caption, scope and state. Writes nothing.", nullptr,
     nullptr, Verb::List, false, false, false},
    {"get", "The same for the settings named. Writes nothing.", "ID", "setting ids", Verb::Get,
     true, false, false},
    {"describe",
     "All that is known of one setting: the values it writes, its kind, its state and what it "
     "does. Writes nothing.",
     "ID", "a setting id", Verb::Describe, false, false, false},
    {"set",
     "Changes settings: on or off for a check box or list item, a text for a text setting, 0 "
     "to 100 for the recycle bin's size. All of them take effect, or none.",
     "ID=VALUE", "assignments", Verb::Set, true, false, true},
    {"export",
     "Writes the settings' current state to FILE: a profile (.json) or a registry file (.reg); "
     "with --gpo DIR, a profile's settings or the current ones as Group Policy files "
     "(DIR\\Machine\\Registry.pol, DIR\\User\\Registry.pol, DIR\\gpt.ini); with --admx DIR, "
     "the administrative template (DIR\\Marrowfen.admx, DIR\\en-US\\Marrowfen.adml). Writes "
     "nothing to the registry.",
     "FILE", "a .json or .reg file to write", Verb::Export, false, true, false},
    {"apply",
     "Gives the settings the state of a profile (.json) or of a registry file of Marrowfen's "
     "values (.reg). All of it takes effect, or none.",
     "FILE", "a .json or .reg file", Verb::Apply, false, false, true},
    {"check",
     "Compares the settings with a profile (.json) or registry file (.reg): exit 0 when all "
     "match, 1 with a line per difference. Writes nothing.",
     "FILE", "a .json or .reg file", Verb::Check, false, false, false},
    {"undo",
     "Puts back the values as they were before the latest run that changed any, or as the "
     "backup named holds them.",
     "BACKUP", "a backup .reg file", Verb::Undo, false, true, false},
}};

// export's options for Group Policy: --gpo DIR [--profile FILE] or --admx DIR, instead of FILE.
struct PolicyOptions {
  std::string gpo;
  std::string admx;
  std::string profile;
};

void AddPolicyOptions(CLI::App& export_verb, PolicyOptions& options) {
  export_verb.add_option("--gpo", options.gpo, "Write Group Policy files into DIR instead of FILE")
      ->type_name("DIR");
  export_verb
      .add_option("--profile", options.profile,
                  "With --gpo: the settings of this profile (.json) instead of the current "
                  "ones")
      ->type_name("FILE");
  export_verb
      .add_option("--admx", options.admx,
                  "Write the administrative template into DIR instead of FILE")
      ->type_name("DIR");
}

// Exactly one of FILE, --gpo and --admx; --profile only with --gpo. The fault, or empty.
std::wstring TakePolicyOptions(const PolicyOptions& options, Command& command) {
  const int given = (command.operands.empty() ? 0 : 1) + (options.gpo.empty() ? 0 : 1) +
                    (options.admx.empty() ? 0 : 1);
  if (given != 1) return L"give one of FILE, --gpo DIR and --admx DIR";
  if (!options.profile.empty() && options.gpo.empty()) return L"--profile goes with --gpo";
  command.gpo_dir = FromUtf8(options.gpo);
  command.admx_dir = FromUtf8(options.admx);
  command.profile = FromUtf8(options.profile);
  return {};
}

void AddVerb(CLI::App& app, const VerbSpec& spec, Command& command,
             std::vector<std::string>& operands, bool& dry_run, PolicyOptions& policy_options) {
  CLI::App* sub = app.add_subcommand(spec.name, spec.description);
  sub->fallthrough();  // --json and --quiet may follow the verb
  sub->callback([&command, &spec] { command.verb = spec.verb; });
  if (spec.operand != nullptr) {
    CLI::Option* option = sub->add_option(spec.operand, operands, spec.operand_help);
    if (!spec.optional) option->required();
    if (!spec.several) option->expected(1);
  }
  if (spec.verb == Verb::Export) AddPolicyOptions(*sub, policy_options);
  if (spec.dry_run) {
    sub->add_flag("--dry-run", dry_run,
                  "Print what would change, one line per value; change nothing");
  }
}

// The first word that is not a flag names the verb; CLI11 would only say that one is
// missing. The refusal of an unknown one, or nothing.
std::optional<ParsedLine> UnknownVerb(std::span<const std::wstring> args) {
  for (const std::wstring& arg : args) {
    if (arg.starts_with(L"-")) continue;
    const std::string word = ToUtf8(arg);
    if (std::any_of(kVerbs.begin(), kVerbs.end(),
                    [&word](const VerbSpec& spec) { return word == spec.name; })) {
      return std::nullopt;
    }
    ParsedLine unknown;
    unknown.exit_code = exit_code::kBadInput;
    unknown.err = L"unknown verb \"" + arg +
                  L"\"; the verbs are list, get, describe, set, export, apply, check and undo\n"
                  L"Run with --help for more information.\n";
    return unknown;
  }
  return std::nullopt;
}

}  // namespace

ParsedLine ParseCommandLine(std::span<const std::wstring> args, std::wstring_view version) {
  CLI::App app{kDescription, "marrowfen-cli"};
  app.footer(kFooter);
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", ToUtf8(version), "Print the program's version and exit");
  app.require_subcommand(1, 1);

  Command command;
  app.add_flag("--json", command.json, "Print one JSON document instead of text");
  app.add_flag("-q,--quiet", command.quiet,
               "Print nothing on standard output; errors still go to standard error");

  std::vector<std::string> operands;
  bool dry_run = false;
  PolicyOptions policy_options;
  for (const VerbSpec& spec : kVerbs)
    AddVerb(app, spec, command, operands, dry_run, policy_options);

  if (auto unknown = UnknownVerb(args)) return std::move(*unknown);

  std::vector<std::string> utf8;
  utf8.reserve(args.size() + 1);
  utf8.emplace_back("marrowfen-cli");
  for (const std::wstring& arg : args) utf8.push_back(ToUtf8(arg));
  std::vector<const char*> argv;
  argv.reserve(utf8.size());
  for (const std::string& arg : utf8) argv.push_back(arg.c_str());

  ParsedLine parsed;
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = app.exit(e, out, err);
    parsed.out = FromUtf8(out.str());
    parsed.err = FromUtf8(err.str());
    parsed.exit_code = code == 0 ? exit_code::kSuccess : exit_code::kBadInput;
    return parsed;
  }
  for (const std::string& operand : operands) command.operands.push_back(FromUtf8(operand));
  command.dry_run = dry_run;
  if (command.verb == Verb::Export) {
    const std::wstring fault = TakePolicyOptions(policy_options, command);
    if (!fault.empty()) {
      parsed.exit_code = exit_code::kBadInput;
      parsed.err = L"export: " + fault + L"\nRun with --help for more information.\n";
      return parsed;
    }
  }
  parsed.command = std::move(command);
  return parsed;
}

}  // namespace mf::cli
