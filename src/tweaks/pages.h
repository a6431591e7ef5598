// Every settings page the window shows.
#pragma once

#include <memory>
#include <vector>

#include "tweaks/page.h"

namespace mf::tweaks {

[[nodiscard]] std::vector<std::unique_ptr<Page>> MakePages(PageContext& context);

}  // namespace mf::tweaks
