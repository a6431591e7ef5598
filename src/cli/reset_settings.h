// What reset asks for: the settings named (reset ID...), those of one page (--page) or every
// setting (--all), each wanted in the state a clean Windows holds (tweaks::WindowsDefaultState).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/wanted_settings.h"
#include "base/result.h"
#include "tweaks/settings_index.h"

namespace mf::cli {

struct ResetWanted {
  std::vector<WantedSetting> wanted;              // in the pages' order, or as named
  std::vector<const tweaks::Setting*> not_known;  // of a page or all: left as they are
};

// The page a word names: its settings' id prefix without the dot ("computer", "misc", "user",
// "ie", "iecp") or its caption ("Computer Settings"), in any ASCII letter case.
[[nodiscard]] std::optional<tweaks::PageId> PageOfWord(std::wstring_view word);

// Faults: an unknown id or page, and an id named whose Windows default is not known (nothing
// would reset it).
[[nodiscard]] base::Result<ResetWanted, Faults> ResetOf(const Command& command,
                                                        std::span<const tweaks::Setting> settings);

}  // namespace mf::cli
