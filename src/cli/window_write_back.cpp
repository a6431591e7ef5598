/*
 * Works out, once per page, which values the page's first showing would write. It builds the page
 * against a PreviewStore over the real store and records the changes the preview catches. Writes
 * then tests each value a setting writes against that page's set.
 */
#include "cli/window_write_back.h"

#include <cstddef>

#include "cli/preview_store.h"
#include "cli/value_index.h"
#include "registry/gateway.h"
#include "tweaks/page.h"
#include "tweaks/page_table.h"
#include "tweaks/pages.h"

namespace mf::cli {

const std::set<std::wstring>& WindowWriteBack::Changed(tweaks::PageId page) {
  const auto index = static_cast<std::size_t>(page);
  // at() throws for a page index beyond kPageCount. An empty set is cached too, so each page is
  // loaded at most once.
  std::optional<std::set<std::wstring>>& known = changed_.at(index);
  if (known) return *known;
  PreviewStore preview(store_);
  registry::Gateway gateway(preview);
  tweaks::Probes probes;
  tweaks::PageContext context{gateway, nullptr, probes};
  // A fresh page shows every box unchecked, as on the window's first showing.
  const auto shown = tweaks::PageRowOf(page).make(context);
  (void)tweaks::LoadPage(*shown, nullptr);
  known.emplace();
  for (const ValueChange& change : preview.Changes()) {
    known->insert(ValueIndex(change.path.hive, change.path.key, change.path.value));
  }
  return *known;
}

bool WindowWriteBack::Writes(const tweaks::Setting& setting) {
  const std::set<std::wstring>& changed = Changed(setting.page);
  // A page that changes nothing spares working out the setting's values.
  if (changed.empty()) return false;
  registry::Gateway gateway(store_);
  for (const registry::ValuePath& v : tweaks::WrittenValues(setting, gateway)) {
    if (changed.contains(ValueIndex(v.hive, v.key, v.value))) return true;
  }
  return false;
}

}  // namespace mf::cli
