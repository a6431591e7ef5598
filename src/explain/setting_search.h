// Finding a setting by what a person remembers of it: words of its caption, of its
// explanation, of a registry path it writes or of its id, in any letter case and with or
// without accents (search_fold.h). The window's find box and the console program's find and
// list --find ask the same search. The texts are folded once, when the search is made, so
// that each keystroke only compares.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "explain/texts.h"
#include "tweaks/settings_index.h"

namespace mf::explain {

class SettingSearch {
 public:
  explicit SettingSearch(const Texts& texts,
                         std::span<const tweaks::Setting> settings = tweaks::AllSettings());

  // The settings that hold every word of `query` (words are parted by blanks) somewhere in
  // their texts: first those whose caption holds them all, then the others, each group in
  // the pages' order. A query without a word finds nothing.
  [[nodiscard]] std::vector<const tweaks::Setting*> Find(std::wstring_view query) const;

 private:
  struct Entry {
    const tweaks::Setting* setting = nullptr;
    std::wstring caption;  // folded
    std::wstring all;      // caption, explanation, paths and id, folded, one a line
  };
  std::vector<Entry> entries_;
};

}  // namespace mf::explain
