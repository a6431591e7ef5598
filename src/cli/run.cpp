#include "cli/run.h"

#include <exception>
#include <utility>

#include "cli/exit_code.h"
#include "cli/verbs.h"
#include "formats/utf8.h"

namespace mf::cli {
namespace {

int Dispatch(const Command& command, Context& context, Report& report) {
  switch (command.verb) {
    case Verb::List:
      return List(command, context, report);
    case Verb::Get:
      return Get(command, context, report);
    case Verb::Describe:
      return Describe(command, context, report);
    case Verb::Export:
      return Export(command, context, report);
    case Verb::Check:
      return Check(command, context, report);
    case Verb::Set:
      return Set(command, context, report);
    case Verb::Apply:
      return Apply(command, context, report);
    case Verb::Undo:
      return Undo(command, context, report);
    case Verb::Find:
      return Find(command, context, report);
    case Verb::Reset:
      return Reset(command, context, report);
    case Verb::Dsc:
      return Dsc(command, context, report);
  }
  return exit_code::kBadInput;
}

// The help, the version or the faults of a bad line, in the form the line asked for: with
// --json, one JSON document too.
int Answer(const ParsedLine& parsed, Console& console) {
  Report report(console, parsed.json, parsed.quiet);
  for (const std::wstring& error : parsed.errors) report.Error(error);
  if (!parsed.errors.empty()) report.Note(L"Run marrowfen-cli --help for the verbs and options.");
  for (const auto& [key, text] : {std::pair{"help", &parsed.help}, {"version", &parsed.version}}) {
    if (text->empty()) continue;
    if (parsed.json) {
      std::wstring_view trimmed = *text;
      while (trimmed.ends_with(L'\n')) trimmed.remove_suffix(1);
      report.document()[key] = JsonText(trimmed);
    } else {
      console.Out(*text);
    }
  }
  return report.Finish(parsed.exit_code);
}

}  // namespace

int Run(std::span<const std::wstring> args, Context& context) {
  const ParsedLine parsed = ParseCommandLine(args, context.env.Version());
  if (!parsed.command) return Answer(parsed, context.console);
  const Command& command = *parsed.command;
  Report report(context.console, command.json, command.quiet);
  try {
    return report.Finish(Dispatch(command, context, report));
  } catch (const std::exception& e) {
    // Only running out of memory gets here: every registry and file operation reports its
    // failures through its result.
    report.Error(L"stopped: " + formats::FromUtf8(e.what()));
    return report.Finish(exit_code::kRefused);
  }
}

}  // namespace mf::cli
