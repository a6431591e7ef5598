// The console program's help, made from the table of verbs and options (command_grammar.h):
// the program's, with every verb, and each verb's own, with its operand and options.
#pragma once

#include <string>

#include "cli/command_grammar.h"

namespace mf::cli {

// UTF-8 text, each line ending in a line break.
[[nodiscard]] std::string ProgramHelp();
[[nodiscard]] std::string VerbHelp(const VerbSpec& verb);

}  // namespace mf::cli
