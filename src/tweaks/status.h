// What a handler's registry changes came to, and the one-line message the window shows
// when a change the user asked for could not be saved.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "registry/store.h"
#include "registry/value_location.h"

namespace mf::tweaks {

struct HandlerResult {
  registry::Outcome outcome;   // the first refused change, or success
  bool machine_wide = false;   // that change was under HKEY_LOCAL_MACHINE
  std::wstring_view reason;    // a fixed reason of the handler's own, instead of the outcome
  bool wrote_nothing = false;  // there was nothing to save: the status line stays as it is
  // The change was not started: what a value held before could not be read (`outcome`
  // says why), so it could not have been put back.
  bool earlier_unreadable = false;
  // How many changes made before the refusal could not be put back: not nothing was saved.
  std::size_t not_put_back = 0;

  [[nodiscard]] bool ok() const noexcept { return outcome.ok() && reason.empty(); }
};

// A handler's answer when the change gave it nothing to save (text that is no number).
inline constexpr HandlerResult kWroteNothing{{}, false, {}, true};

// The result of one change to `path`.
[[nodiscard]] HandlerResult ResultOf(registry::Outcome outcome,
                                     const registry::ValueLocation& at) noexcept;

// A change not started because what a value held before could not be read (`read` says
// why): it could not have been put back.
[[nodiscard]] HandlerResult UnreadableBefore(registry::Outcome read, bool machine_wide) noexcept;

// Why a text box the user left shows what is stored again instead of what was typed: the
// number box held no whole number from 0 to 100, or a text box held text that was not set
// or not taken.
inline constexpr std::wstring_view kNotAPercent =
    L"not a number from 0 to 100; it shows the stored one";
inline constexpr std::wstring_view kNotStored = L"it was not stored; the box shows what is";

// "Not saved: Disable Windows Shutdown needs administrator rights", and the like.
[[nodiscard]] std::wstring RefusalMessage(std::wstring_view setting, const HandlerResult& r);

// The window's status line.
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  virtual void Report(const std::wstring& message) = 0;
  virtual void Clear() = 0;
};

// Tells the status line how a change the user made ended: reported when refused,
// cleared when it took effect, left alone when there was nothing to save.
void Tell(StatusSink* status, std::wstring_view setting, const HandlerResult& r);

}  // namespace mf::tweaks
