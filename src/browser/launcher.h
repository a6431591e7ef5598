// Opens a web address in the user's default web browser: the program named by the registry's
// open command for web addresses; when no program can be taken from it, Internet Explorer by
// its full path; failing that, the system's own handling of web addresses. Nothing is ever
// started by a bare file name, so a program planted beside this one or in the current folder
// cannot be started in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registry/gateway.h"

namespace mf::browser {

// The default value of the open command for web addresses.
inline constexpr registry::ValueLocation kHandlerPath =
    L"HKEY_CLASSES_ROOT\\http\\shell\\open\\command\\";

// Where Internet Explorer is registered, and where it is installed when it is not.
inline constexpr registry::ValueLocation kIexploreRegistration =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
    L"IEXPLORE.EXE\\";
inline constexpr std::wstring_view kIexploreInProgramFiles =
    L"%ProgramFiles%\\Internet Explorer\\iexplore.exe";

// Whether a program was started; when not, one short line for the window's status line.
struct LaunchResult {
  bool ok = false;
  std::wstring reason;  // empty when ok
};

// What the launcher asks of the system.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts a program from a command line, its window maximised and activated, without
  // waiting for it and without keeping any handle to it. `program` is the full path at the
  // head of `command_line`, for the failure reason.
  virtual LaunchResult Start(const std::wstring& program,
                             const std::wstring& command_line) noexcept = 0;
  // Hands a web address to the system's own handling of web addresses (the "open" verb),
  // asking for a maximised window, without waiting for the program it starts.
  virtual LaunchResult OpenWebAddress(const std::wstring& address) noexcept = 0;
  // `text` with each %NAME% replaced by the environment variable's value (unknown names
  // stay as they are); nullopt when it cannot be expanded.
  virtual std::optional<std::wstring> ExpandEnvironment(std::wstring_view text) noexcept = 0;
  // Whether `path` names an existing file (not a folder).
  virtual bool IsFile(const std::wstring& path) noexcept = 0;
};

// The text of a registry value that holds a command or a program path: ReadValueText's
// text, with the environment variables expanded when the value is a REG_EXPAND_SZ. The empty
// text when the value is missing, unreadable, or cannot be expanded.
[[nodiscard]] std::wstring ReadCommandValue(registry::Gateway& gateway, ProcessStarter& system,
                                            const registry::ValueLocation& at) noexcept;

// Opens `address`, in this order:
// 1. the program of the handler value (see command_line.h), when it is a full path: started
//    as `"program" address`. A program refused by WhyProgramIsRefused (a batch script, quoted
//    or not) stops here with the reason, and so does an address refused by EncodeAddress;
// 2. otherwise (no value, a value of another type, no program in it, or a program that is
//    not a full path) Internet Explorer, started the same way: the program of its App Paths
//    registration, then %ProgramFiles%\Internet Explorer\iexplore.exe, each taken only when
//    it is a full path to an existing file that WhyProgramIsRefused accepts;
// 3. otherwise, when the address is a web address (IsWebAddress), the system's own handling
//    of web addresses, given the encoded address; any other address is refused.
// Returns once a program has been started or refused; a refusal and a start that failed
// come back as a result that is not ok, with the reason. Shows nothing.
[[nodiscard]] LaunchResult OpenUrlInDefaultBrowser(registry::Gateway& gateway,
                                                   ProcessStarter& system,
                                                   std::wstring_view address) noexcept;

}  // namespace mf::browser
