// The checks every store runs for one odd value on every path the loaders read.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "odd_values.h"
#include "page_sweep.h"
#include "tweaks/toggle.h"

namespace mf::test {

// The toggle catalogues of every page.
std::vector<std::span<const tweaks::ToggleRow>> Catalogues();

// The value changes a load must make when every box was checked first over data that reads
// like `reads_like`: Content Advisor is always set; when the data reads as no value, each box
// whose unchecking text is the empty text unchecks and stores it; when it reads as an empty
// string, the installer-logging box unchecks and stores it. Taken from the catalogues and the
// handlers, in sorted order.
std::vector<std::wstring> RequiredWriteBacks(const std::optional<registry::RawValue>& reads_like);

// Seeds every path with what `odd` reads like and loads every page, then seeds the odd
// value itself and loads again, once as first shown and once with every box checked first.
// The loaders must read the same paths and ask for the same changes both times; on the
// first showing they create keys only; with every box checked they make exactly the
// required write-backs; no seeded value that was not written back changes.
void ExpectLoadsLikeItsTextForm(Seeder& seeder, const OddValue& odd, const Paths& paths);

}  // namespace mf::test
