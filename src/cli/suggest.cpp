/*
 * Finds the known setting ids closest to an unknown one, for "did you mean" hints. EditDistance
 * gives a case-insensitive optimal string alignment distance. ClosestIds scores each id both whole
 * and without its page prefix, keeps those within an allowance that grows with the id's length,
 * and adds ids that merely contain the unknown text as a last tier. Holds is the case-insensitive
 * substring test that this last tier uses.
 */
#include "cli/suggest.h"

#include <algorithm>
#include <utility>

#include "base/ascii_case.h"

namespace mf::cli {
namespace {

// A plain scan at each start position, comparing with ASCII case folded. An empty part matches at
// once.
bool Holds(std::wstring_view text, std::wstring_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < part.size() && same; ++k)
      same = base::FoldAscii(text[i + k]) == base::FoldAscii(part[k]);
    if (same) return true;
  }
  return false;
}

}  // namespace

// Uses three rows that rotate after each row of a: before holds row i-2 (needed for swaps),
// previous holds row i-1, and current is overwritten. The answer ends up in previous, which also
// covers an empty a (row 0 gives b.size()). For example, "ab" against "BA" gives 1 through one
// swap.
std::size_t EditDistance(std::wstring_view a, std::wstring_view b) {
  // Optimal string alignment distance over three rolling rows.
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = base::FoldAscii(a[i - 1]) == base::FoldAscii(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // A swap of neighbours costs one edit counted from row i-2. Without this, "ab" and "ba"
      // would score 2.
      if (i > 1 && j > 1 && base::FoldAscii(a[i - 1]) == base::FoldAscii(b[j - 2]) &&
          base::FoldAscii(a[i - 2]) == base::FoldAscii(b[j - 1])) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::vector<std::wstring_view> ClosestIds(std::wstring_view unknown,
                                          std::span<const tweaks::Setting> settings,
                                          std::size_t most) {
  // The largest size_t, so ids that match only as substrings sort after every id that matches by
  // distance.
  constexpr auto kNotClose = static_cast<std::size_t>(-1);
  std::vector<std::pair<std::size_t, std::wstring_view>> ranked;
  for (const tweaks::Setting& s : settings) {
    std::wstring_view slug = s.id;
    // The slug is the part after the first dot. An id with no dot is compared as itself twice.
    if (const auto dot = slug.find(L'.'); dot != std::wstring_view::npos)
      slug.remove_prefix(dot + 1);
    const std::size_t distance = std::min(EditDistance(unknown, s.id), EditDistance(unknown, slug));
    // The allowance is a third of the slug's length, but never less than 2. For example, a
    // 16-character slug allows 5 edits, and a 6-character slug allows 2.
    const std::size_t allowed = std::max<std::size_t>(2, slug.size() / 3);
    if (distance <= allowed) {
      ranked.emplace_back(distance, s.id);
    } else if (unknown.size() >= 3 && Holds(s.id, unknown)) {
      ranked.emplace_back(kNotClose, s.id);
    }
  }
  // The sort is stable, so ids at the same distance keep the order of the settings table.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::wstring_view> ids;
  for (std::size_t i = 0; i < ranked.size() && i < most; ++i) ids.push_back(ranked[i].second);
  return ids;
}

}  // namespace mf::cli
