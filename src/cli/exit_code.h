// The console program's exit codes: what a script tests after a run.
#pragma once

namespace mf::cli::exit_code {

inline constexpr int kSuccess = 0;
inline constexpr int kDifferences = 1;   // check: some settings differ from the profile
inline constexpr int kNothingFound = 1;  // find: no setting holds the words
inline constexpr int kBadInput = 2;      // bad usage or a bad file: nothing changed
inline constexpr int kRefused = 3;       // a change was refused: what had been written was put back
inline constexpr int kNeedsAdmin = 4;    // a machine-wide setting needs administrator rights
// Run by an account that is not a person's (SYSTEM, a service) without --user, the command
// would change per-user settings in that account's own hive: nothing changed.
inline constexpr int kNeedsUser = 5;
inline constexpr int kRestartNeeded = 3010;  // done; a change takes effect after a restart
// The run stopped on a fault of the program itself (a crash): it did not finish, and what it
// changed before is as the fault left it. Never 0, whatever ended the run.
inline constexpr int kFault = 70;

}  // namespace mf::cli::exit_code
