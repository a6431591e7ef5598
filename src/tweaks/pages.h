// Every settings page the window shows.
#pragma once

#include <memory>
#include <vector>

#include "tweaks/page.h"

namespace mf::tweaks {

[[nodiscard]] std::vector<std::unique_ptr<Page>> MakePages(PageContext& context);

// Runs a page's loader. A loader that fails with an error of its own leaves the page as
// far as it got and the window usable; the status line says the page could not be read.
// Returns whether the loader completed.
bool LoadPage(Page& page, StatusSink* status) noexcept;

}  // namespace mf::tweaks
