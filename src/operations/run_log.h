// The run log: the runs that changed the registry, read from their files in a store folder
// (see run_file.h) and ordered by their numbers, which only grow, whatever the clock says.
// From it follows what each run's changes have come to and which run `undo` takes.
//
// A run is in effect until an undo of it finishes; an undo that was cut off leaves its run
// being undone, and the next `undo` finishes that same undo. An undo is a run too: undoing
// it (by its number) puts back the values as they were before it, that is, it takes the undo
// back. `undo` without a number never takes an undo: a second `undo` goes one run further
// back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "operations/files.h"
#include "operations/run_file.h"

namespace mf::operations {

struct RunEntry {
  std::uint32_t number = 0;
  std::wstring path;
  RunFile file;
};

enum class RunState : std::uint8_t {
  InEffect,        // its changes stand
  Undoing,         // an undo of it was cut off: `undo` finishes it
  Undone,          // an undo of it finished
  NothingChanged,  // it recorded no value, or put back everything it changed
};

struct RunStatus {
  RunState state = RunState::NothingChanged;
  std::uint32_t by = 0;  // the undo, when Undoing or Undone
};

// What an undo puts back: the values as they were before `target`. With `resume`, by
// finishing that undo of it, which was cut off, instead of starting another.
struct UndoTarget {
  const RunEntry* target = nullptr;
  const RunEntry* resume = nullptr;
};

class RunLog {
 public:
  // Every run of the folder. A file named as a run's that holds no complete run (cut short
  // before its first record was complete, or empty) is no run; it is listed as unreadable.
  [[nodiscard]] static RunLog Read(Files& files, std::wstring_view folder);

  // Oldest first.
  [[nodiscard]] std::span<const RunEntry> runs() const noexcept { return runs_; }
  [[nodiscard]] const RunEntry* Find(std::uint32_t number) const;
  [[nodiscard]] RunStatus StatusOf(std::uint32_t number) const;

  // What `undo` without a number takes: the newest run that changed something and is in
  // effect (never an undo), or the newest undo that was cut off; with `among`, only runs of
  // those numbers. Nothing when there is none.
  [[nodiscard]] std::optional<UndoTarget> Newest(std::span<const std::uint32_t> among = {}) const;
  // What `undo NUMBER` takes, or why it cannot: there is no such run, it changed nothing, it is
  // undone already, or a newer run in effect changed one of its values since.
  [[nodiscard]] base::Result<UndoTarget, std::wstring> Numbered(std::uint32_t number) const;

  // The number the next run takes: one more than that of any file named as a run's.
  [[nodiscard]] std::uint32_t NextNumber() const noexcept { return highest_ + 1; }
  [[nodiscard]] const std::vector<std::wstring>& unreadable() const noexcept { return unreadable_; }

 private:
  void Settle();

  std::vector<RunEntry> runs_;
  std::vector<RunStatus> status_;  // by index in runs_
  std::uint32_t highest_ = 0;
  std::vector<std::wstring> unreadable_;
};

// "in effect", "being undone by run 14", "undone by run 14", "changed nothing".
[[nodiscard]] std::wstring StatusText(const RunStatus& status);

// The next run number in a folder, from the names of its files alone.
[[nodiscard]] std::uint32_t NextRunNumber(Files& files, std::wstring_view folder);

}  // namespace mf::operations
