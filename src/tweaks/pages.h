// Every settings page the window shows.
#pragma once

#include <memory>
#include <vector>

#include "tweaks/page.h"

namespace mf::tweaks {

// One of each page, in the order of PageId.
[[nodiscard]] std::vector<std::unique_ptr<Page>> MakePages(PageContext& context);

// Runs a page's loader. A loader that fails with an error of its own leaves the page as
// far as it got and the window usable; the status line says the page could not be read.
// Returns whether the loader completed.
bool LoadPage(Page& page, StatusSink* status) noexcept;

// Puts every check box of the page (1 or 0) and every item of its lists in one state, as code
// does: each change runs its handler. Text boxes, scroll bars and buttons stay as they are.
void SetEveryMark(Page& page, bool checked);

// Reads a page again as when it is first opened: its check boxes and list items start
// unchecked, then its loader runs, so that a box whose value is now absent is unchecked
// too. Putting the boxes back runs their handlers: call it only with writes held
// (registry::WriteHold), as the window does after an undo, a restore or an import.
bool ReloadPage(Page& page, StatusSink* status) noexcept;

}  // namespace mf::tweaks
