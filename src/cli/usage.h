// The faults of a command line, in the program's own words: no verb or an unknown one, an
// option it does not know or that goes with another verb, an option without its value or
// given twice, a flag given a value, too few or too many operands, and export's choice of
// FILE, --gpo and --admx. Found before the line is parsed, so that the parser's own texts
// never reach the user.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace mf::cli {

// Every fault found, in the order of the line; empty when the line is sound. A line that
// asks for the help or the version has no faults: the help is printed whatever else it holds.
[[nodiscard]] std::vector<std::wstring> UsageFaults(std::span<const std::wstring> args);

// Whether the line asks for the help (-h, --help or /?) or the version, before any "--".
[[nodiscard]] bool AsksForHelpOrVersion(std::span<const std::wstring> args);

}  // namespace mf::cli
