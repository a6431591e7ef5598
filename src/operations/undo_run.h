// Undo of everything this run changed, with a plain line that says how it went.
#pragma once

#include <string>
#include <vector>

#include "registry/earlier_values.h"
#include "registry/journal.h"

namespace mf::operations {

struct UndoReport {
  [[nodiscard]] bool ok() const noexcept { return failures.empty(); }

  std::size_t restored = 0;
  std::vector<registry::RestoreFailure> failures;
  std::wstring message;
};

[[nodiscard]] UndoReport UndoRun(registry::Journal& journal);

}  // namespace mf::operations
