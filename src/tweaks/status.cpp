#include "tweaks/status.h"

#include "registry/registry_path.h"

namespace mf::tweaks {

HandlerResult ResultOf(registry::Outcome outcome, std::wstring_view path) noexcept {
  const auto parsed = registry::ParseRegistryPath(path);
  return {outcome, parsed.has_value() && parsed->hive == registry::Hive::LocalMachine, {}};
}

std::wstring RefusalMessage(std::wstring_view setting, const HandlerResult& r) {
  // A caption such as "Specific Buttons:" ends in its own colon.
  while (!setting.empty() && setting.back() == L':') setting.remove_suffix(1);
  std::wstring text = L"Not saved: ";
  text += setting;
  if (!r.reason.empty()) {
    text += L": ";
    text += r.reason;
  } else if (r.outcome.access_denied() && r.machine_wide) {
    text += L" needs administrator rights";
  } else if (r.outcome.access_denied()) {
    text += L": access to the registry key was denied";
  } else {
    text += L": the registry refused the change (error ";
    text += std::to_wstring(r.outcome.error);
    text += L")";
  }
  return text;
}

void Tell(StatusSink* status, std::wstring_view setting, const HandlerResult& r) {
  if (status == nullptr || r.wrote_nothing) return;
  if (r.ok()) {
    status->Clear();
  } else {
    status->Report(RefusalMessage(setting, r));
  }
}

}  // namespace mf::tweaks
