// Opens a web address in the user's default web browser: the program named by the registry's
// open command for web addresses, or iexplore.exe when none can be taken from it.
#pragma once

#include <string>
#include <string_view>

#include "registry/gateway.h"

namespace mf::browser {

// The default value of the open command for web addresses.
inline constexpr std::wstring_view kHandlerPath =
    L"HKEY_CLASSES_ROOT\\http\\shell\\open\\command\\";

// Whether a program was started; when not, one short line for the window's status line.
struct LaunchResult {
  bool ok = false;
  std::wstring reason;  // empty when ok
};

// Starts a program from a command line, its window maximised and activated, without waiting
// for it and without keeping any handle to it.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // `program` is the path at the head of `command_line`, for the failure reason.
  virtual LaunchResult Start(const std::wstring& program,
                             const std::wstring& command_line) noexcept = 0;
};

// Reads the handler through `gateway`, builds `"program" address` (see command_line.h) and
// starts it through `starter`. Returns once the program has been started or refused; a
// program refused here, an address refused here, and a start that failed all come back as a
// result that is not ok, with the reason. Shows nothing.
[[nodiscard]] LaunchResult OpenUrlInDefaultBrowser(registry::Gateway& gateway,
                                                   ProcessStarter& starter,
                                                   std::wstring_view address) noexcept;

}  // namespace mf::browser
