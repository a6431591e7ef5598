// The console program: its command line in, its exit code out (see exit_code.h). Portable:
// the Win32 main only passes the real registry, console and machine.
#pragma once

#include <span>
#include <string>

#include "cli/context.h"

namespace mf::cli {

// `args` without the program's own name.
[[nodiscard]] int Run(std::span<const std::wstring> args, Context& context);

}  // namespace mf::cli
