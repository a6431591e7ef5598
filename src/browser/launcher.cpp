#include "browser/launcher.h"

#include "browser/command_line.h"

namespace mf::browser {

LaunchResult OpenUrlInDefaultBrowser(registry::Gateway& gateway, ProcessStarter& starter,
                                     std::wstring_view address) noexcept {
  const std::wstring program = ProgramPathFromHandler(gateway.ReadValueText(kHandlerPath));
  const auto command_line = BuildCommandLine(program, address);
  if (!command_line) {
    const std::wstring why = WhyProgramIsRefused(program);
    if (!why.empty()) return {false, L"the browser " + program + L" was not started: " + why};
    return {false, L"the address " + std::wstring(address) +
                       L" was not opened: the browser would take it for an option"};
  }
  return starter.Start(program, *command_line);
}

}  // namespace mf::browser
