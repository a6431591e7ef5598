// Writes runs to the run log (see run_file.h and run_log.h): the backup of each run, complete
// on disk before the first change it covers. The console program records every value of its
// plan at once, before its first write; the window, whose changes come one click at a time,
// adds one record per value the moment before that value first changes (it is the journal's
// listener), each flushed, so that a click costs one small write and no rewriting.
//
// A run's file is made under a temporary name, filled, flushed and only then given the run's
// number as its name; a number another run took meanwhile is passed over. When no backup can
// be written the change it was for is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "operations/files.h"
#include "operations/run_file.h"
#include "operations/run_log.h"
#include "operations/run_store.h"
#include "registry/journal.h"

namespace mf::operations {

// What the caller tells the user about a run's backup.
struct RunNews {
  bool started = false;  // the run's file was made (`path`); otherwise a backup failed
  RunKind kind = RunKind::Window;
  std::uint32_t number = 0;
  std::wstring path;
  std::uint32_t error = 0;
  std::wstring message;  // one plain line
};

class RunRecorder final : public registry::JournalListener {
 public:
  RunRecorder(Files& files, RunStore store, std::function<UtcTime()> clock);
  // The store named by `where` when it is first needed (a record, or store()): finding it
  // asks the system for rights, folders and the user's SID, which a window need not wait for
  // before its first paint.
  RunRecorder(Files& files, std::function<RunStore()> where, std::function<UtcTime()> clock);
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;
  ~RunRecorder() override;

  // The kind of run a change begins when no run is open (the window's: Window); without one,
  // a change outside a begun run is refused.
  void SetDefaultKind(std::optional<RunKind> kind) noexcept { default_kind_ = kind; }
  // Begins a run, ending any open one as finished. Its file is made at its first record.
  void Begin(RunKind kind, std::uint32_t undoes = 0) noexcept;
  // Continues a run that was cut off (an undo, to be finished): what follows its last complete
  // record is cut off, and its records are added to.
  void Resume(const RunEntry& run);
  // Records what these values hold now, before any of them changes: those the run has not
  // recorded yet, in one record, on disk before it returns. The run's file is made at its
  // first call, even for no values. Success, or why not (a file error).
  [[nodiscard]] std::uint32_t Record(std::span<const registry::EarlierValue> values) noexcept;
  // The journal's question before a value's first change: recorded, or refused with
  // error::kNoBackup.
  registry::Outcome Keeping(const registry::EarlierValue& earlier) noexcept override;
  // Ends the open run with its end record.
  void Finish(RunEnd end) noexcept;

  [[nodiscard]] bool open() const noexcept { return begun_; }
  // The open run's number and file, or the last run's; 0 and empty before any file was made.
  [[nodiscard]] std::uint32_t number() const noexcept { return number_; }
  [[nodiscard]] const std::wstring& path() const noexcept { return path_; }
  // The runs this recorder made or finished, oldest first.
  [[nodiscard]] const std::vector<std::uint32_t>& made() const noexcept { return made_; }
  [[nodiscard]] const RunStore& store() const;
  [[nodiscard]] Files& files() noexcept { return files_; }

  std::function<void(const RunNews&)> on_news;

 private:
  std::uint32_t Create(const std::vector<std::uint8_t>& values_record);
  std::uint32_t Append(std::span<const std::uint8_t> bytes, bool flush);
  void Tell(const RunNews& news) const noexcept;

  Files& files_;
  std::function<RunStore()> where_;
  mutable std::optional<RunStore> store_;  // from where_, at its first use
  std::function<UtcTime()> clock_;
  std::optional<RunKind> default_kind_;
  bool swept_ = false;  // the store's leftover temporary files removed

  bool begun_ = false;
  RunHeader header_;
  std::unique_ptr<NewFile> file_;  // closed after a failed write, reopened at `size_`
  std::uint64_t size_ = 0;         // the bytes of the run's complete records
  std::unordered_set<std::wstring> recorded_;
  bool told_failure_ = false;

  std::uint32_t number_ = 0;
  std::wstring path_;
  std::vector<std::uint32_t> made_;
};

}  // namespace mf::operations
