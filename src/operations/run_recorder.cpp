/*
 * Keeps one open run at a time and writes its backup records. Begin or Resume opens a run; Record,
 * and Keeping as the journal's hook, write the values not yet recorded before they change; Finish
 * appends the end record. The run's file is made lazily by the first Record through Create, which
 * writes the start and the first values under a temporary name and then publishes the file under
 * the next free number. Later records go through Append. size_ tracks the bytes of complete
 * records, so a failed write is cut back by reopening the file there.
 */
#include "operations/run_recorder.h"

#include "operations/reg_values.h"

namespace mf::operations {
namespace {

// Numbers taken by other runs while this one was being written are passed over; this many
// in a row means something else is wrong.
constexpr int kMostNumbersTaken = 1000;

}  // namespace

RunRecorder::RunRecorder(Files& files, RunStore store, std::function<UtcTime()> clock)
    : files_(files), store_(std::move(store)), clock_(std::move(clock)) {}

RunRecorder::RunRecorder(Files& files, std::function<RunStore()> where,
                         std::function<UtcTime()> clock)
    : files_(files), where_(std::move(where)), clock_(std::move(clock)) {}

const RunStore& RunRecorder::store() const {
  // The store is resolved once. With neither a store nor where_, an empty RunStore is used.
  if (!store_) store_ = where_ ? where_() : RunStore{};
  return *store_;
}

RunRecorder::~RunRecorder() = default;

void RunRecorder::Begin(RunKind kind, std::uint32_t undoes) noexcept {
  // An open run is closed as finished before the state is reset. number_ at 0 makes the next
  // Record create a new file.
  if (begun_) Finish(RunEnd::Finished);
  begun_ = true;
  header_ = {kind, {}, undoes};
  file_.reset();
  size_ = 0;
  recorded_.clear();
  told_failure_ = false;
  number_ = 0;
  path_.clear();
}

void RunRecorder::Resume(const RunEntry& run) {
  if (begun_) Finish(RunEnd::Finished);
  // Begin resets everything, and the fields that follow point the recorder at the existing file,
  // so Record appends instead of creating. The stored header is kept, so its began time stays.
  // size_ from complete_bytes makes Append's reopen start right after the last complete record.
  Begin(run.file.header.kind, run.file.header.undoes);
  header_ = run.file.header;
  number_ = run.number;
  path_ = run.path;
  size_ = run.file.complete_bytes;
  // Values the cut-off run already recorded are not written again.
  for (const auto& v : run.file.values) recorded_.insert(FoldedPath(v.path));
}

std::uint32_t RunRecorder::Create(const std::vector<std::uint8_t>& values_record) {
  if (const auto e = PrepareStore(files_, store(), true); e != file_error::kSuccess) return e;
  // The sweep runs once per recorder, at its first file made, and removal failures are ignored.
  if (!swept_) {
    // Temporary files of runs that were cut off. One that another run still has open cannot be
    // removed, and stays.
    swept_ = true;
    for (const std::wstring& name : files_.List(store().folder)) {
      if (name.starts_with(L"~mf-") && name.ends_with(L".tmp")) {
        (void)files_.Remove(store().folder + L"\\" + name);
      }
    }
  }
  // The began time is taken when the file is made, not when Begin was called.
  header_.began = clock_();
  std::vector<std::uint8_t> bytes = RunFileStart(header_);
  bytes.insert(bytes.end(), values_record.begin(), values_record.end());
  std::unique_ptr<NewFile> file;
  if (const auto e = files_.CreateTemporary(store().folder, file); e != file_error::kSuccess) {
    return e;
  }
  // The write is flushed before publishing, so a file under a run's name already holds its
  // complete first record.
  if (const auto e = file->Append(bytes, true); e != file_error::kSuccess) return e;
  std::uint32_t number = NextRunNumber(files_, store().folder);
  for (int tries = 0;; ++tries, ++number) {
    const std::wstring path = store().folder + L"\\" + RunFileName(number);
    // Publish does not overwrite: when another run has taken the number since NextRunNumber, the
    // next number is tried. Any other error ends the run's creation at once.
    const auto e = file->Publish(path, false);
    if (e == file_error::kSuccess) break;
    if (e != file_error::kFileExists || tries == kMostNumbersTaken) return e;
  }
  file_ = std::move(file);
  size_ = bytes.size();
  number_ = number;
  path_ = file_->path();
  made_.push_back(number_);
  Tell({true, header_.kind, number_, path_, 0,
        L"The values this run changes are backed up in " + path_});
  return file_error::kSuccess;
}

std::uint32_t RunRecorder::Append(std::span<const std::uint8_t> bytes, bool flush) {
  if (!file_) {
    if (const auto e = files_.OpenToAppend(path_, size_, file_); e != file_error::kSuccess) {
      return e;
    }
  }
  const auto e = file_->Append(bytes, flush);
  if (e != file_error::kSuccess) {
    // Part of the record may have been written: the file is cut back before the next one.
    file_.reset();
    return e;
  }
  size_ += bytes.size();
  return file_error::kSuccess;
}

std::uint32_t RunRecorder::Record(std::span<const registry::EarlierValue> values) noexcept {
  try {
    if (!begun_) {
      // Outside a run and with no default kind, the change is refused.
      if (!default_kind_) return file_error::kPathNotFound;
      Begin(*default_kind_);
    }
    std::vector<registry::EarlierValue> fresh;
    std::vector<std::wstring> keys;
    for (const auto& v : values) {
      std::wstring key = FoldedPath(v.path);
      // Duplicates within this call and values already recorded in this run are dropped, compared
      // by folded path.
      if (recorded_.contains(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) {
        continue;
      }
      keys.push_back(std::move(key));
      fresh.push_back(v);
    }
    std::uint32_t error = file_error::kSuccess;
    // A run with no file yet creates it even for no values, so its run record exists. A run that
    // has a file writes only when there is something new.
    if (number_ == 0 || !fresh.empty()) {
      std::vector<std::uint8_t> record;
      if (!fresh.empty()) {
        auto made = ValuesRecord(fresh);
        // This failure is returned without telling on_news.
        if (!made) return file_error::kFileTooLarge;
        record = std::move(*made);
      }
      error = number_ == 0 ? Create(record) : Append(record, true);
    }
    if (error != file_error::kSuccess) {
      // The user is told of a failure once per run, but every failure is still returned.
      if (!told_failure_) {
        told_failure_ = true;
        Tell({false, header_.kind, number_, path_, error, StoreRefusal(store(), error)});
      }
      return error;
    }
    // Keys are marked recorded only after the write succeeds, so a value whose write failed is
    // written again before its next change.
    for (std::wstring& key : keys) recorded_.insert(std::move(key));
    return file_error::kSuccess;
  } catch (...) {
    // An exception, such as a failed allocation, is reported as an error because the method is
    // noexcept.
    return file_error::kNotEnoughMemory;
  }
}

registry::Outcome RunRecorder::Keeping(const registry::EarlierValue& earlier) noexcept {
  // A failure maps to kNoBackup, which refuses the change.
  return Record({&earlier, 1}) == file_error::kSuccess
             ? registry::Outcome{}
             : registry::Outcome{registry::error::kNoBackup};
}

void RunRecorder::Finish(RunEnd end) noexcept {
  if (!begun_) return;
  begun_ = false;
  // A run that never made a file writes nothing.
  if (number_ != 0) {
    try {
      // Not flushed: a lost end record leaves the run interrupted, and undoing an interrupted
      // run puts back the same values.
      (void)Append(EndRecord(end), false);
    } catch (...) {
    }
    // A resumed run is added to made_ here, since Create never ran for it. A run made by Create is
    // already last, so it is not added twice.
    if (made_.empty() || made_.back() != number_) made_.push_back(number_);
  }
  // number_ and path_ are kept, so number() and path() report the last run.
  file_.reset();
  recorded_.clear();
}

void RunRecorder::Tell(const RunNews& news) const noexcept {
  try {
    // Exceptions from the callback are swallowed so that news never breaks a noexcept caller.
    if (on_news) on_news(news);
  } catch (...) {
  }
}

}  // namespace mf::operations
