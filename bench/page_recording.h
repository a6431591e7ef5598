// What each page's loader asks of the registry, recorded call for call, so that the
// benchmarks can replay exactly the registry work a loader did.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "registry/gateway.h"
#include "registry/recording_store.h"
#include "registry/store.h"
#include "tweaks/page.h"
#include "tweaks/settings_index.h"

namespace mf::bench {

using registry::RecordedOp;

// Every page over one store, as the window builds them: fresh controls, nothing loaded yet.
class PageSet {
 public:
  explicit PageSet(registry::Store& store);
  PageSet(const PageSet&) = delete;
  PageSet& operator=(const PageSet&) = delete;

  [[nodiscard]] std::size_t size() const noexcept { return pages_.size(); }
  [[nodiscard]] tweaks::Page& page(std::size_t i) noexcept { return *pages_[i]; }

 private:
  registry::Gateway gateway_;
  tweaks::Probes probes_;
  tweaks::PageContext context_;
  std::vector<std::unique_ptr<tweaks::Page>> pages_;
};

struct PageRecording {
  std::wstring caption;
  std::vector<RecordedOp> ops;
};

// Runs each page's loader once on fresh pages over `store` and keeps what each one did.
// Loaders write back what they change, so callers run a load or two first to let the
// registry settle; the recording then shows the work of every later showing.
[[nodiscard]] std::vector<PageRecording> RecordPageLoads(registry::Store& store);

// Switches every setting of one page to the other state (On to Off, anything else to On)
// through the window's own handlers, writing through `via`.
void SwitchPage(registry::Store& via, tweaks::PageId page);

// The distinct values that any of the recorded loaders read, in first-read order.
[[nodiscard]] std::vector<RecordedOp> DistinctReads(const std::vector<PageRecording>& pages);

// The full textual path of a recorded value: "HKEY_CURRENT_USER\Key\Name".
[[nodiscard]] std::wstring TextPath(const RecordedOp& op);

// Counts of each kind of operation in a recording, for the report.
struct OpCounts {
  std::size_t creates = 0, reads = 0, writes = 0, deletes = 0;
};
[[nodiscard]] OpCounts Count(const std::vector<RecordedOp>& ops) noexcept;

// The median of a set of samples (the mean of the middle two for an even count).
[[nodiscard]] double Median(std::vector<double> samples);

// Narrow text for the console.
[[nodiscard]] std::string Narrow(std::wstring_view text);

}  // namespace mf::bench
