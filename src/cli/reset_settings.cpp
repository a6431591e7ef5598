/*
 * Turns reset's command into the settings to set back to their Windows defaults: named ids, one
 * page picked by word or caption, or every setting.
 */
#include "cli/reset_settings.h"

#include "base/ascii_case.h"
#include "cli/setting_text.h"
#include "tweaks/page_table.h"
#include "tweaks/setting_access.h"

namespace mf::cli {
namespace {

std::wstring PageWords() {
  std::wstring out;
  for (const tweaks::PageRow& page : tweaks::kPageTable)
    out += (out.empty() ? L"" : L", ") + std::wstring(page.word);
  return out;
}

}  // namespace

std::optional<tweaks::PageId> PageOfWord(std::wstring_view word) {
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    if (base::EqualsIgnoringCase(word, page.word) ||
        base::EqualsIgnoringCase(word, page.info.caption)) {
      return page.id;
    }
  }
  return std::nullopt;
}

base::Result<ResetWanted, Faults> ResetOf(const Command& command,
                                          std::span<const tweaks::Setting> settings) {
  ResetWanted out;
  Faults faults;
  // Named ids are strict: every id with no known default is listed as a fault, and one such id
  // makes the whole command fail, so nothing is reset.
  if (!command.operands.empty()) {
    const auto found = FindAll(command.operands, settings);
    if (!found) return found.error();
    for (const tweaks::Setting* s : *found) {
      if (auto state = tweaks::WindowsDefaultState(*s)) {
        out.wanted.push_back({s, std::move(*state)});
      } else {
        faults.push_back(std::wstring(s->id) +
                         L": what a clean Windows holds for it is not known, so it has no reset");
      }
    }
    if (!faults.empty()) return faults;
    return out;
  }
  std::optional<tweaks::PageId> page;
  // With --all, page stays empty and the filter below lets every setting through.
  if (!command.all) {
    page = PageOfWord(command.page);
    if (!page) {
      return Faults{L"unknown page " + Quote(command.page) + L"; the pages are " + PageWords() +
                    L", or their captions"};
    }
  }
  for (const tweaks::Setting& s : settings) {
    if (page && s.page != *page) continue;
    if (auto state = tweaks::WindowsDefaultState(s)) {
      out.wanted.push_back({&s, std::move(*state)});
    } else {
      // On a page or with --all, a setting with no known default is set aside here instead of
      // failing the run.
      out.not_known.push_back(&s);
    }
  }
  return out;
}

}  // namespace mf::cli
