/*
 * Turns a handler's result into the status line. ResultOf and UnreadableBefore build results from
 * a registry outcome and mark whether the value is machine-wide. RefusalMessage picks one
 * explanation by priority and appends how many values stayed changed. Tell shows that message or
 * clears the line.
 */
#include "tweaks/status.h"

namespace mf::tweaks {

HandlerResult ResultOf(registry::Outcome outcome, const registry::ValueLocation& at) noexcept {
  return {outcome, at.hive == registry::Hive::LocalMachine, {}};
}

HandlerResult UnreadableBefore(registry::Outcome read, bool machine_wide) noexcept {
  HandlerResult r{read, machine_wide, L"a value it changes could not be read first"};
  r.earlier_unreadable = true;
  return r;
}

std::wstring RefusalMessage(std::wstring_view setting, const HandlerResult& r) {
  // A caption such as "Specific Buttons:" ends in its own colon.
  while (!setting.empty() && setting.back() == L':') setting.remove_suffix(1);
  // Any value left changed makes the message open with "Partly saved" instead of "Not saved".
  std::wstring text = r.not_put_back > 0 ? L"Partly saved: " : L"Not saved: ";
  text += setting;
  // The order decides which explanation wins: an unreadable earlier value, then a given reason,
  // then known error codes, then denied access, then the raw error number.
  if (r.earlier_unreadable) {
    text += L": ";
    text += r.reason;
    text += L" (error ";
    text += std::to_wstring(r.outcome.error);
    text += L"), so nothing was changed";
  } else if (!r.reason.empty()) {
    text += L": ";
    text += r.reason;
  } else if (r.outcome.error == registry::error::kNoBackup) {
    text += L": no backup could be written, so nothing was changed";
  } else if (r.outcome.error == registry::error::kMoreData) {
    text += L": the value it would replace is too large to be read and kept for undo";
  } else if (r.outcome.access_denied() && r.machine_wide) {
    text += L" needs administrator rights";
  } else if (r.outcome.access_denied()) {
    text += L": access to the registry key was denied";
  } else {
    text += L": the registry refused the change (error ";
    text += std::to_wstring(r.outcome.error);
    text += L")";
  }
  if (r.not_put_back > 0) {
    text += L", and ";
    text += std::to_wstring(r.not_put_back);
    // Example: a count of 2 appends ", and 2 values it had already changed could not be put back".
    text += r.not_put_back == 1 ? L" value it had" : L" values it had";
    text += L" already changed could not be put back";
  }
  return text;
}

void Tell(StatusSink* status, std::wstring_view setting, const HandlerResult& r) {
  // A result that wrote nothing leaves the status line as it was, even when it failed.
  if (status == nullptr || r.wrote_nothing) return;
  if (r.ok()) {
    status->Clear();
  } else {
    status->Report(RefusalMessage(setting, r));
  }
}

}  // namespace mf::tweaks
