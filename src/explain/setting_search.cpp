/*
 * Builds, for each setting, a folded caption and a folded text made of the caption, explanation,
 * declared value paths and id. Find splits a query into folded words and keeps the settings whose
 * text holds every word as a substring, so "reg" finds "regedit".
 */
#include "explain/setting_search.h"

#include "explain/describe.h"
#include "explain/search_fold.h"

namespace mf::explain {
namespace {

bool IsBlank(wchar_t c) {
  // No-break space and ideographic space count as blanks too, so a query containing them still
  // splits into words.
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x00A0 || c == 0x3000;
}

std::vector<std::wstring> Words(std::wstring_view query) {
  std::vector<std::wstring> words;
  const std::wstring folded = FoldForSearch(query);
  std::size_t i = 0;
  while (i < folded.size()) {
    while (i < folded.size() && IsBlank(folded[i])) ++i;
    std::size_t end = i;
    while (end < folded.size() && !IsBlank(folded[end])) ++end;
    if (end > i) words.push_back(folded.substr(i, end - i));
    i = end;
  }
  return words;
}

bool HoldsAll(const std::wstring& text, const std::vector<std::wstring>& words) {
  for (const std::wstring& word : words) {
    if (text.find(word) == std::wstring::npos) return false;
  }
  return true;
}

}  // namespace

SettingSearch::SettingSearch(const Texts& texts, std::span<const tweaks::Setting> settings) {
  entries_.reserve(settings.size());
  for (const tweaks::Setting& s : settings) {
    std::wstring all(s.caption);
    // Parts are joined with newlines, which are blanks, so no query word can match across two
    // parts.
    all += L'\n';
    all += Describe(s, texts).explanation;
    for (const registry::ValuePath& path : tweaks::DeclaredValues(s)) {
      all += L'\n';
      all += registry::ValuePathText(path);
    }
    all += L'\n';
    all += s.id;
    // Keeps a pointer to each element of `settings`, which must therefore outlive the search.
    entries_.push_back({&s, FoldForSearch(s.caption), FoldForSearch(all)});
  }
}

std::vector<const tweaks::Setting*> SettingSearch::Find(std::wstring_view query) const {
  std::vector<const tweaks::Setting*> found;
  const std::vector<std::wstring> words = Words(query);
  if (words.empty()) return found;
  // Collecting the other matches apart in the same single pass puts caption matches first without
  // any sorting.
  std::vector<const tweaks::Setting*> elsewhere;
  for (const Entry& e : entries_) {
    if (HoldsAll(e.caption, words)) {
      found.push_back(e.setting);
    } else if (HoldsAll(e.all, words)) {
      elsewhere.push_back(e.setting);
    }
  }
  found.insert(found.end(), elsewhere.begin(), elsewhere.end());
  return found;
}

}  // namespace mf::explain
