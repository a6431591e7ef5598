// The whole story of an undo, an export or an import, for the status line's tool tip: the
// one-line message first, then every value or key the line could only count or name the
// first of (refused restores, values left out, what a refused file named), one a line.
#pragma once

#include <string>

#include "operations/export_settings.h"
#include "operations/import_settings.h"
#include "operations/undo_run.h"

namespace mf::operations {

[[nodiscard]] std::wstring Details(const UndoReport& report);
[[nodiscard]] std::wstring Details(const ExportResult& result);
[[nodiscard]] std::wstring Details(const ImportResult& result);

}  // namespace mf::operations
