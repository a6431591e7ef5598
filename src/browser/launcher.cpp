/*
 * Reads the registry's web-address command, takes a program from it or falls back to Internet
 * Explorer, and starts it through the ProcessStarter, else hands the address to the system. Each
 * public function catches every exception so its noexcept holds, giving an empty text or a failed
 * result instead.
 */
#include "browser/launcher.h"

#include <array>

#include "browser/command_line.h"
#include "registry/registry_path.h"
#include "registry/value_text.h"

namespace mf::browser {
namespace {

// The command line for a program that WhyProgramIsRefused accepts and an address that
// EncodeAddress accepts.
LaunchResult StartWith(ProcessStarter& system, const std::wstring& program,
                       std::wstring_view address) {
  const auto command_line = BuildCommandLine(program, address);
  // A pair that BuildCommandLine refuses gives a failure and nothing is started.
  if (!command_line) return {false, L"the browser " + program + L" was not started"};
  return system.Start(program, *command_line);
}

// Internet Explorer by a full path to an existing file: its registration, then its usual
// place. The empty text when neither is there.
std::wstring FindIexplore(registry::Gateway& gateway, ProcessStarter& system) {
  // A failed expansion or a missing value leaves an empty candidate, which IsFullPath rejects.
  std::array<std::wstring, 2> candidates = {
      ProgramPathFromHandler(ReadCommandValue(gateway, system, kIexploreRegistration)),
      system.ExpandEnvironment(kIexploreInProgramFiles).value_or(std::wstring{}),
  };
  for (auto& candidate : candidates) {
    if (IsFullPath(candidate) && WhyProgramIsRefused(candidate).empty() &&
        system.IsFile(candidate)) {
      return std::move(candidate);
    }
  }
  return {};
}

}  // namespace

std::wstring ReadCommandValue(registry::Gateway& gateway, ProcessStarter& system,
                              const registry::ValueLocation& at) noexcept {
  try {
    registry::RawValue raw;
    if (!gateway.ReadValue(at, raw).ok()) return {};
    std::wstring text = registry::ValueText(raw);
    // Only REG_EXPAND_SZ values are expanded; other types return their text as read.
    if (raw.type != static_cast<std::uint32_t>(registry::ValueType::ExpandString)) return text;
    return system.ExpandEnvironment(text).value_or(std::wstring{});
  } catch (...) {
    return {};
  }
}

LaunchResult OpenUrlInDefaultBrowser(registry::Gateway& gateway, ProcessStarter& system,
                                     std::wstring_view address) noexcept {
  try {
    const std::wstring program =
        ProgramPathFromHandler(ReadCommandValue(gateway, system, kHandlerPath));
    // An empty program skips the refusal test and goes on to the fallbacks; a refused one, full
    // path or not, stops here.
    if (!program.empty()) {
      const std::wstring why = WhyProgramIsRefused(program);
      if (!why.empty()) return {false, L"the browser " + program + L" was not started: " + why};
    }
    // Tested before any fallback, so an address that looks like an option is refused whichever
    // browser would get it.
    const auto argument = EncodeAddress(address);
    if (!argument) {
      return {false, L"the address " + std::wstring(address) +
                         L" was not opened: the browser would take it for an option"};
    }
    // The raw address is passed because BuildCommandLine encodes it itself.
    if (IsFullPath(program)) return StartWith(system, program, address);

    const std::wstring iexplore = FindIexplore(gateway, system);
    if (!iexplore.empty()) return StartWith(system, iexplore, address);

    if (!IsWebAddress(address)) {
      return {false, L"the address " + std::wstring(address) +
                         L" was not opened: no browser is registered, and it is no web address"};
    }
    return system.OpenWebAddress(*argument);
  } catch (...) {
    return {false, L"the browser could not be started: out of memory"};
  }
}

}  // namespace mf::browser
