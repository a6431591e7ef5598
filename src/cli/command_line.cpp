#include "cli/command_line.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "cli/command_grammar.h"
#include "cli/command_help.h"
#include "cli/exit_code.h"
#include "cli/usage.h"
#include "formats/utf8.h"

namespace mf::cli {
namespace {

using formats::FromUtf8;
using formats::ToUtf8;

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
void HelpOrVersion(std::span<const std::wstring> args, std::wstring_view version,
                   ParsedLine& parsed) {
  if (!Given(args, {L"-h", L"--help", L"/?"})) {
    parsed.version = std::wstring(version) + L"\n";
    return;
  }
  for (const std::wstring& arg : args) {
    if (arg == L"--") break;
    if (const VerbSpec* verb = FindVerb(ToUtf8(arg))) {
      parsed.help = FromUtf8(VerbHelp(*verb));
      return;
    }
  }
  parsed.help = FromUtf8(ProgramHelp());
}

// Where each option of the table goes in the command: a flag is set, a value kept.
constexpr auto kFlags = std::to_array<std::pair<OptionId, bool Command::*>>({
    {OptionId::Json, &Command::json},
    {OptionId::Quiet, &Command::quiet},
    {OptionId::DryRun, &Command::dry_run},
    {OptionId::SkipAbsent, &Command::skip_absent},
    {OptionId::List, &Command::list},
    {OptionId::All, &Command::all},
});
constexpr auto kTexts = std::to_array<std::pair<OptionId, std::wstring Command::*>>({
    {OptionId::Gpo, &Command::gpo_dir},
    {OptionId::Profile, &Command::profile},
    {OptionId::Admx, &Command::admx_dir},
    {OptionId::Page, &Command::page},
    {OptionId::Find, &Command::find},
    {OptionId::User, &Command::user},
});

// Sets the option's flag or keeps its value. --help and --version are answered before the
// line is read.
void Set(Command& command, OptionId option, const std::wstring& value) {
  for (const auto& [id, flag] : kFlags) {
    if (option == id) command.*flag = true;
  }
  for (const auto& [id, text] : kTexts) {
    if (option == id) command.*text = value;
  }
}

// Reads a line that UsageFaults found sound: the verb is the first word that is not an
// option, the words after it are its operands (all of them after "--"), and an option's value
// follows it as the next word or after "=".
Command Read(std::span<const std::wstring> args) {
  Command command;
  bool verb_read = false;
  bool only_operands = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    const bool option = !only_operands && arg.size() > 1 && arg.front() == L'-';
    if (!option) {
      if (verb_read) {
        command.operands.push_back(arg);
      } else if (const VerbSpec* verb = FindVerb(ToUtf8(arg))) {
        command.verb = verb->verb;
        verb_read = true;
      }
      continue;
    }
    if (arg == L"--") {
      only_operands = true;
      continue;
    }
    const auto equals = arg.starts_with(L"--") ? arg.find(L'=') : std::wstring::npos;
    const OptionSpec* spec = FindOption(ToUtf8(arg.substr(0, equals)));
    if (spec == nullptr) continue;
    std::wstring value;
    if (!spec->value.empty()) {
      if (equals != std::wstring::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      }
    }
    Set(command, spec->id, value);
  }
  return command;
}

}  // namespace

ParsedLine ParseCommandLine(std::span<const std::wstring> args, std::wstring_view version) {
  ParsedLine parsed;
  parsed.json = Given(args, {L"--json"});
  parsed.quiet = Given(args, {L"-q", L"--quiet"});
  if (AsksForHelpOrVersion(args)) {
    HelpOrVersion(args, version, parsed);
    return parsed;
  }
  parsed.errors = UsageFaults(args);
  if (!parsed.errors.empty()) {
    parsed.exit_code = exit_code::kBadInput;
    return parsed;
  }
  parsed.command = Read(args);
  return parsed;
}

}  // namespace mf::cli
