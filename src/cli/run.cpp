#include "cli/run.h"

#include <exception>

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
  }
  return exit_code::kBadInput;
}

}  // namespace

int Run(std::span<const std::wstring> args, Context& context) {
  const ParsedLine parsed = ParseCommandLine(args, context.env.Version());
  if (!parsed.command) {
    if (!parsed.out.empty()) context.console.Out(parsed.out);
    if (!parsed.err.empty()) context.console.Err(parsed.err);
    return parsed.exit_code;
  }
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
