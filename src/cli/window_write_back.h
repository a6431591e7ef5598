// Whether opening the window would write a setting's value back. A page's loader writes
// back what it changes in a box (the write-back rule of the check boxes and the number box),
// so a value the window shows otherwise than it is stored (a string "1" where a DWORD is
// written, a box that a second value checks) is rewritten on the page's first showing. The
// page's own loader is run over a preview of the registry: nothing is written.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>

#include "registry/store.h"
#include "tweaks/page_table.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

class WindowWriteBack {
 public:
  explicit WindowWriteBack(registry::Store& store) noexcept : store_(store) {}

  // Whether the first showing of the setting's page changes one of the values it writes.
  [[nodiscard]] bool Writes(const tweaks::Setting& setting);

 private:
  // The values a first showing of the page changes, by ValueIndex; found once per page.
  const std::set<std::wstring>& Changed(tweaks::PageId page);

  registry::Store& store_;
  std::array<std::optional<std::set<std::wstring>>, tweaks::kPageCount> changed_;
};

}  // namespace mf::cli
