// marrowfen-cli.exe: the console program. Wires the real registry, console and machine to the
// portable verbs, and shows nothing but text: no window, no error dialog, no prompt.
#include <windows.h>

#include <exception>
#include <span>
#include <string>
#include <vector>

#include "cli/fault_exit_win32.h"
#include "cli/run.h"
#include "cli/win32_accounts.h"
#include "cli/win32_console.h"
#include "cli/win32_environment.h"
#include "registry/win32_store.h"

namespace {

int RunWith(void* context) {
  const auto& args = *static_cast<const std::vector<std::wstring>*>(context);
  try {
    // One run lasts milliseconds and touches about a hundred values in a few dozen keys: each
    // key is opened once, not once for every value, and the rights check's open is the one
    // the changes then use.
    // A hive loaded for the run is unloaded only once the store has closed its keys in it.
    mf::cli::Win32Accounts accounts;
    mf::registry::Win32Store store(mf::registry::Win32Store::Keys::KeepOpen);
    mf::cli::Win32Console console;
    mf::cli::Win32Environment environment(store, accounts);
    mf::cli::Context run_context{store, console, environment};
    return mf::cli::Run(args, run_context);
  } catch (...) {
    // Run reports what it can catch; anything else is a fault of the program, ended as
    // RunGuarded ends every fault.
    std::terminate();
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // A missing drive or a crash must not wait for someone to click a dialog away.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  const std::span<wchar_t*> given(argv, static_cast<std::size_t>(argc > 0 ? argc : 0));
  std::vector<std::wstring> args(given.begin() + (given.empty() ? 0 : 1), given.end());
  return mf::cli::RunGuarded(&RunWith, &args);
}
