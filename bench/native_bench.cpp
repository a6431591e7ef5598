// The gateway and every page's loader against the in-memory store, with Google Benchmark,
// each beside the same store calls made directly (what the loader would cost with no
// gateway, pages or controls around it). Prints the ratios after the usual table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "page_recording.h"
#include "registry/gateway.h"
#include "registry/journal.h"
#include "registry/memory_store.h"
#include "registry/recording_store.h"

namespace {

using mf::bench::RecordedOp;

void Replay(mf::registry::Store& store, const std::vector<RecordedOp>& ops) {
  for (const auto& op : ops) {
    mf::registry::RawValue value;
    switch (op.kind) {
      case RecordedOp::Kind::CreateKey:
        benchmark::DoNotOptimize(store.CreateKey(op.hive, op.key));
        break;
      case RecordedOp::Kind::QueryValue:
        benchmark::DoNotOptimize(store.QueryValue(op.hive, op.key, op.name, value));
        break;
      case RecordedOp::Kind::SetValue:
        benchmark::DoNotOptimize(store.SetValue(op.hive, op.key, op.name,
                                                static_cast<mf::registry::ValueType>(op.type),
                                                op.data.data(), op.data.size()));
        break;
      case RecordedOp::Kind::DeleteValue:
        benchmark::DoNotOptimize(store.DeleteValue(op.hive, op.key, op.name));
        break;
    }
  }
}

// The in-memory store keeps a journal of every change. Left to grow over a million writes
// it would fill the timings with reallocations, so it is emptied now and then, untimed.
void TrimJournal(benchmark::State& state, mf::registry::MemoryStore& store) {
  if (store.journal().size() < 4096) return;
  state.PauseTiming();
  store.ClearJournal();
  state.ResumeTiming();
}

// Registry operations per iteration of each benchmark pair, by the pair's name.
std::map<std::string, std::size_t> g_ops;

// The console table as usual, and at the end each "<what>/ours" beside its "<what>/raw".
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
  }

  // The in-memory store costs next to nothing, so these ratios show the gateway's and the
  // pages' own work; the goal applies to the real registry (the Wine benchmark).
  void PrintRatios() const {
    std::printf(
        "\nCPU time over the direct store calls (in memory, so this is our own overhead):\n");
    std::printf("  %-30s %7s %6s %16s\n", "what", "ops", "ratio", "extra ns per op");
    for (const auto& [name, ours] : times_) {
      const auto slash = name.rfind("/ours");
      if (slash == std::string::npos) continue;
      const std::string what = name.substr(0, slash);
      const auto raw = times_.find(what + "/raw");
      const auto ops = g_ops.find(what);
      if (raw == times_.end() || raw->second <= 0 || ops == g_ops.end() || ops->second == 0) {
        continue;
      }
      std::printf("  %-30s %7zu %6.2f %16.0f\n", what.c_str(), ops->second, ours / raw->second,
                  (ours - raw->second) / static_cast<double>(ops->second));
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  mf::registry::MemoryStore store;
  mf::registry::Gateway gateway(store);

  // Every value any page reads, present as a DWORD; then the loaders settle and are recorded.
  const auto values = mf::bench::DistinctReads(mf::bench::RecordPageLoads(store));
  std::vector<mf::registry::ValuePath> paths;
  std::vector<RecordedOp> writes;
  for (const auto& v : values) {
    paths.push_back({v.hive, v.key, v.name});
    RecordedOp w = v;
    w.kind = RecordedOp::Kind::SetValue;
    w.type = static_cast<std::uint32_t>(mf::registry::ValueType::Dword);
    w.data = {1, 0, 0, 0};
    writes.push_back(std::move(w));
  }
  for (const auto& p : paths) (void)gateway.WriteDwordValue(p, 1);
  (void)mf::bench::RecordPageLoads(store);
  (void)mf::bench::RecordPageLoads(store);
  const auto pages = mf::bench::RecordPageLoads(store);

  g_ops["gateway_write"] = writes.size();
  g_ops["gateway_read"] = values.size();
  benchmark::RegisterBenchmark("gateway_write/ours", [&](benchmark::State& state) {
    for (auto _ : state) {
      for (const auto& p : paths) benchmark::DoNotOptimize(gateway.WriteDwordValue(p, 1));
      TrimJournal(state, store);
    }
  });
  benchmark::RegisterBenchmark("gateway_write/raw", [&](benchmark::State& state) {
    for (auto _ : state) {
      Replay(store, writes);
      TrimJournal(state, store);
    }
  });
  benchmark::RegisterBenchmark("gateway_read/ours", [&](benchmark::State& state) {
    for (auto _ : state) {
      for (const auto& p : paths) benchmark::DoNotOptimize(gateway.ReadValueText(p));
    }
  });
  benchmark::RegisterBenchmark("gateway_read/raw", [&](benchmark::State& state) {
    for (auto _ : state) Replay(store, values);
  });

  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string name = "load " + mf::bench::Narrow(pages[i].caption);
    g_ops[name] = pages[i].ops.size();
    // Fresh pages for every round, as on the window's first showing; building them is
    // not timed, and the raw side pauses the same way so both carry the same overhead.
    benchmark::RegisterBenchmark((name + "/ours").c_str(), [&store, i](benchmark::State& state) {
      for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<mf::bench::PageSet>(store);
        state.ResumeTiming();
        fresh->page(i).Load();
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
        TrimJournal(state, store);
      }
    });
    benchmark::RegisterBenchmark((name + "/raw").c_str(),
                                 [&store, &pages, i](benchmark::State& state) {
                                   for (auto _ : state) {
                                     state.PauseTiming();
                                     state.ResumeTiming();
                                     Replay(store, pages[i].ops);
                                     state.PauseTiming();
                                     state.ResumeTiming();
                                     TrimJournal(state, store);
                                   }
                                 });
  }

  // Undo of a whole page's changes: every setting of the IE Control Panel page switched
  // (untimed), then the journal's undo, beside the same writes and deletions made directly.
  std::vector<RecordedOp> undo_ops;
  {
    mf::registry::RecordingStore recorder(store);
    mf::registry::Journal journal(recorder);
    mf::bench::SwitchPage(journal, mf::tweaks::PageId::IEControlPanel);
    recorder.Clear();
    (void)journal.Undo();
    undo_ops = recorder.ops();
    g_ops["undo a page"] = undo_ops.size();
  }
  benchmark::RegisterBenchmark("undo a page/ours", [&store](benchmark::State& state) {
    for (auto _ : state) {
      state.PauseTiming();
      auto journal = std::make_unique<mf::registry::Journal>(store);
      mf::bench::SwitchPage(*journal, mf::tweaks::PageId::IEControlPanel);
      state.ResumeTiming();
      benchmark::DoNotOptimize(journal->Undo());
      state.PauseTiming();
      journal.reset();
      state.ResumeTiming();
      TrimJournal(state, store);
    }
  });
  benchmark::RegisterBenchmark("undo a page/raw", [&store, &undo_ops](benchmark::State& state) {
    for (auto _ : state) {
      state.PauseTiming();
      mf::bench::SwitchPage(store, mf::tweaks::PageId::IEControlPanel);
      state.ResumeTiming();
      Replay(store, undo_ops);
      state.PauseTiming();
      state.ResumeTiming();
      TrimJournal(state, store);
    }
  });

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
