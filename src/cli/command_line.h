// The console program's command line: a verb, its operands, and the flags.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mf::cli {

enum class Verb { List, Get, Describe, Set, Export, Apply, Check, Undo, Find, Reset, Dsc };

struct Command {
  Verb verb = Verb::List;
  std::vector<std::wstring> operands;  // ids, ID=VALUE assignments, words, one file, or a run
                                       // number
  bool json = false;
  bool quiet = false;
  bool dry_run = false;
  bool list = false;         // undo --list
  bool skip_absent = false;  // export FILE --skip-absent: only the settings that hold a value
  // export --gpo DIR [--profile FILE], export --admx DIR (see deploy_export.h)
  std::wstring gpo_dir;
  std::wstring admx_dir;
  std::wstring profile;
  // reset --page PAGE, reset --all; list --find WORDS
  std::wstring page;
  bool all = false;
  std::wstring find;
};

// A command to run, or what to print instead and the exit code: the help or the version
// (exit 0), or the faults of a bad command line in the program's own words (exit 2). `json`
// and `quiet` say whether the line asked for them, so that even a bad line is answered in
// the form asked for.
struct ParsedLine {
  std::optional<Command> command;
  int exit_code = 0;
  std::wstring help;
  std::wstring version;
  std::vector<std::wstring> errors;
  bool json = false;
  bool quiet = false;
};

// `args` without the program's own name. `version` is what --version prints.
[[nodiscard]] ParsedLine ParseCommandLine(std::span<const std::wstring> args,
                                          std::wstring_view version);

}  // namespace mf::cli
