// The backup of a run: a .reg file (version 5) holding what every value the run changed held
// before, so that Registry Editor, `reg import` or this program can put it back. It starts at
// the run's first real change and is replaced, atomically, each time the journal keeps
// another value. A backup that cannot be written is told once and changes nothing else.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "operations/files.h"
#include "registry/earlier_values.h"
#include "registry/journal.h"

namespace mf::operations {

// A local date and time to the second.
struct Stamp {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// "2026-12-12-214655": backups sort by name in the order in which they were started.
[[nodiscard]] std::wstring BackupBaseName(const Stamp& stamp);

// What the caller tells the user about the backup.
struct BackupNews {
  enum class Kind {
    Started,  // the first time the backup was written: `path` says where
    Failed,   // the first time it could not be: `error` says why
  };
  Kind kind{};
  std::wstring path;
  std::uint32_t error = 0;
  std::wstring message;  // one plain line for the status line
};

class Backup final : public registry::JournalListener {
 public:
  // Backups go into `folder` (created when needed), named by the clock's time at the run's
  // first change; a second backup started in the same second gets "_2", and so on.
  Backup(Files& files, std::wstring folder, std::function<Stamp()> clock);

  // Called at most once per kind.
  std::function<void(const BackupNews&)> on_news;

  void Kept(std::span<const registry::EarlierValue> earlier) noexcept override;

  // This run's backup file once it has been written; empty before.
  [[nodiscard]] const std::wstring& path() const noexcept { return path_; }

 private:
  std::uint32_t Claim(std::span<const std::uint8_t> bytes);
  void Tell(const BackupNews& news) const noexcept;

  Files& files_;
  std::wstring folder_;
  std::function<Stamp()> clock_;
  std::wstring path_;  // named once the file is made, with its first content
  bool told_started_ = false;
  bool told_failed_ = false;
};

// The newest backup in `folder` by name (see BackupBaseName), as a full path; empty when
// there is none.
[[nodiscard]] std::wstring LatestBackup(Files& files, std::wstring_view folder);

}  // namespace mf::operations
