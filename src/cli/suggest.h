// The known ids closest to one that is not known, for "did you mean" hints.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "tweaks/settings_index.h"

namespace mf::cli {

// Edit distance (insertions, deletions, substitutions, and swaps of two neighbouring
// characters), ignoring ASCII letter case.
[[nodiscard]] std::size_t EditDistance(std::wstring_view a, std::wstring_view b);

// Up to `most` ids close to `unknown`, closest first: by the distance to the whole id or to
// the id without its page prefix ("disable-shutdown" finds "computer.disable-shutdown"),
// within about a third of the id's length. Ids that hold `unknown` whole come next.
[[nodiscard]] std::vector<std::wstring_view> ClosestIds(std::wstring_view unknown,
                                                        std::span<const tweaks::Setting> settings,
                                                        std::size_t most = 3);

}  // namespace mf::cli
