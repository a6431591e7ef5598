/*
 * Carries out the registry commands of a setting's menu: listing the paths a setting writes,
 * collecting what the run's journal kept for them, and writing those earlier values back.
 * RegistryPathsOf and EarlierValuesOf both walk the values WrittenValues reports for this machine,
 * so their paths come in the same order.
 */
#include "ui/setting_menu.h"

namespace mf::ui {
namespace {

std::wstring_view WithoutColon(std::wstring_view caption) {
  // A caption such as "Specific Buttons:" ends in its own colon.
  while (!caption.empty() && caption.back() == L':') caption.remove_suffix(1);
  return caption;
}

}  // namespace

std::wstring RegistryPathsOf(const tweaks::Setting& setting, registry::Gateway& gateway) {
  std::wstring text;
  for (const registry::ValuePath& path : tweaks::WrittenValues(setting, gateway)) {
    if (!text.empty()) text += L"\r\n";
    text += registry::ValuePathText(path);
  }
  return text;
}

std::vector<registry::EarlierValue> EarlierValuesOf(const tweaks::Setting& setting,
                                                    registry::Gateway& gateway,
                                                    const registry::Journal& journal) {
  std::vector<registry::EarlierValue> earlier;
  for (const registry::ValuePath& path : tweaks::WrittenValues(setting, gateway)) {
    // Values the journal has no earlier record of are skipped, so the result can be shorter than
    // the list of paths.
    if (const registry::EarlierValue* kept = journal.EarlierOf(path.hive, path.key, path.value)) {
      earlier.push_back(*kept);
    }
  }
  return earlier;
}

std::wstring RestoreEarlierValues(std::wstring_view caption,
                                  std::span<const registry::EarlierValue> earlier,
                                  registry::Store& store) {
  const std::wstring name(WithoutColon(caption));
  for (const registry::EarlierValue& value : earlier) {
    const registry::Outcome outcome = registry::Restore(store, value);
    if (outcome.ok()) continue;
    std::wstring text = L"Not restored: " + name;
    // Only a denial on HKEY_LOCAL_MACHINE is put down to missing rights; every other failure
    // reports the registry's error number.
    if (outcome.access_denied() && value.path.hive == registry::Hive::LocalMachine) {
      text += L" needs administrator rights";
    } else {
      text += L": the registry refused the change (error " + std::to_wstring(outcome.error) + L")";
    }
    return text;
  }
  // Also reached when earlier is empty.
  return L"Restored the value of " + name + L" from before this run";
}

}  // namespace mf::ui
