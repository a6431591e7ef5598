// A run of the console program that ends by a fault of its own never looks like success. Left
// alone, the ways a process can die end it with codes a script cannot tell from ours: under
// Wine 8 an unhandled stack overflow of the main thread ends a 64-bit process with 0 and a
// 32-bit one with 1, an unhandled access violation with 5, an uncaught C++ exception or
// abort() with 3 (the C runtime's, which is also our "refused"); on Windows the first two end
// it with the exception's code. Here each of them ends the process with exit_code::kFault and
// one line on standard error.
#pragma once

namespace mf::cli {

// Runs `work` on a thread of its own and returns what it returns. The process ends with
// exit_code::kFault instead when the work ends by an exception no code handles (any thread:
// the top-level exception filter), by std::terminate or abort(), or by a stack overflow after
// which Wine ends the thread without running any handler (the work's thread never finished).
// Installs the filter and the handlers for the life of the process.
[[nodiscard]] int RunGuarded(int (*work)(void* context), void* context) noexcept;

}  // namespace mf::cli
