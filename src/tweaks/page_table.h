// The five settings pages, in one table: what the pages' ids, frames, captions, console words
// and makers are. The window's navigation, the settings index, the console program and the
// exports all take the pages from here, so a page is added by one row (and its enumerator),
// next to its own files; nothing else counts the pages.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace mf::tweaks {

class Page;
struct PageContext;

// In the table's order, which is the order the window cycles through the pages and the
// order of every list of settings.
enum class PageId { ComputerSettings, ComputerMisc, UserAccess, IESettings, IEControlPanel };

struct PageInfo {
  std::wstring_view frame;    // fraCompSettings
  std::wstring_view caption;  // "Computer Settings"
  std::wstring_view key;      // the page key navigation uses: "COMPSET"
};

using MakePageFn = std::unique_ptr<Page> (*)(PageContext& context);

// Each page's maker is defined beside the page.
[[nodiscard]] std::unique_ptr<Page> MakeComputerSettingsPage(PageContext& context);
[[nodiscard]] std::unique_ptr<Page> MakeComputerMiscPage(PageContext& context);
[[nodiscard]] std::unique_ptr<Page> MakeUserAccessPage(PageContext& context);
[[nodiscard]] std::unique_ptr<Page> MakeIESettingsPage(PageContext& context);
[[nodiscard]] std::unique_ptr<Page> MakeIEControlPanelPage(PageContext& context);

struct PageRow {
  PageId id{};
  PageInfo info;
  // The console program's word for the page, and the start of its settings' ids before
  // their dot: "computer" for "computer.disable-shutdown".
  std::wstring_view word;
  MakePageFn make = nullptr;
};

inline constexpr std::array kPageTable{
    PageRow{PageId::ComputerSettings,
            {L"fraCompSettings", L"Computer Settings", L"COMPSET"},
            L"computer",
            &MakeComputerSettingsPage},
    PageRow{PageId::ComputerMisc,
            {L"FraCompMisc", L"Computer Miscellaneous", L"COMPMISC"},
            L"misc",
            &MakeComputerMiscPage},
    PageRow{PageId::UserAccess,
            {L"FraUserAccessSetup", L"User Access", L"FraUserAccessSetup"},
            L"user",
            &MakeUserAccessPage},
    PageRow{PageId::IESettings, {L"fraIE", L"IE Settings", L"IE"}, L"ie", &MakeIESettingsPage},
    PageRow{PageId::IEControlPanel,
            {L"fraIECP", L"IE Control Panel", L"IECP"},
            L"iecp",
            &MakeIEControlPanelPage},
};

inline constexpr std::size_t kPageCount = kPageTable.size();

// Every row sits at its id's place, and no two pages share a frame, key, caption or word.
[[nodiscard]] constexpr bool PageTableIsSound() {
  for (std::size_t i = 0; i < kPageCount; ++i) {
    const PageRow& row = kPageTable[i];
    // A missing maker is left to the tests: comparing a function's address is no constant
    // expression under AddressSanitizer.
    if (static_cast<std::size_t>(row.id) != i || row.word.empty() || row.info.frame.empty() ||
        row.info.caption.empty() || row.info.key.empty()) {
      return false;
    }
    for (std::size_t j = i + 1; j < kPageCount; ++j) {
      const PageRow& other = kPageTable[j];
      if (row.info.frame == other.info.frame || row.info.key == other.info.key ||
          row.info.caption == other.info.caption || row.word == other.word) {
        return false;
      }
    }
  }
  return true;
}
static_assert(PageTableIsSound(), "one row per page, in the order of PageId, nothing shared");
static_assert(static_cast<std::size_t>(PageId::IEControlPanel) + 1 == kPageCount,
              "every PageId has its row");

[[nodiscard]] constexpr const PageRow& PageRowOf(PageId page) noexcept {
  return kPageTable[static_cast<std::size_t>(page)];
}

}  // namespace mf::tweaks
