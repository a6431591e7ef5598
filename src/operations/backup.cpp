#include "operations/backup.h"

#include <algorithm>

#include "formats/reg_file.h"
#include "operations/reg_values.h"

namespace mf::operations {
namespace {

constexpr int kMaxSameSecond = 100;

}  // namespace

std::wstring BackupBaseName(const Stamp& s) {
  const auto digits = [](int n, std::size_t width) {
    std::wstring text = std::to_wstring(n < 0 ? 0 : n);
    if (text.size() < width) text.insert(0, width - text.size(), L'0');
    return text;
  };
  return digits(s.year, 4) + L"-" + digits(s.month, 2) + L"-" + digits(s.day, 2) + L"-" +
         digits(s.hour, 2) + digits(s.minute, 2) + digits(s.second, 2);
}

Backup::Backup(Files& files, std::wstring folder, std::function<Stamp()> clock)
    : files_(files), folder_(std::move(folder)), clock_(std::move(clock)) {}

// Takes a name of its own for this run's backup, with its first content: creating the file
// fails when another run took the name first. A new file replaces nothing, so it is written in
// place (a file it could not fill is removed); later versions replace it whole.
std::uint32_t Backup::Claim(std::span<const std::uint8_t> bytes) {
  if (folder_.empty()) return file_error::kNotFound;
  if (const auto e = files_.CreateFolders(folder_); e != file_error::kSuccess) return e;
  const std::wstring base = folder_ + L"\\" + BackupBaseName(clock_());
  for (int n = 1; n <= kMaxSameSecond; ++n) {
    std::wstring candidate = base + (n == 1 ? L"" : L"_" + std::to_wstring(n)) + L".reg";
    const auto e = files_.CreateNew(candidate, bytes);
    if (e == file_error::kSuccess) {
      path_ = std::move(candidate);
      return e;
    }
    if (e != file_error::kFileExists) return e;
  }
  return file_error::kFileExists;
}

void Backup::Kept(std::span<const registry::EarlierValue> earlier) noexcept {
  try {
    std::vector<ValueState> values;
    values.reserve(earlier.size());
    for (const auto& e : earlier) {
      values.push_back({e.path, e.existed ? std::optional(e.value) : std::nullopt});
    }
    const auto bytes = formats::WriteRegFile(ToRegFile(values));
    std::uint32_t error = file_error::kFileTooLarge;
    if (bytes.ok()) error = path_.empty() ? Claim(*bytes) : WriteAtomically(files_, path_, *bytes);
    if (error == file_error::kSuccess) {
      if (!told_started_) {
        told_started_ = true;
        Tell({BackupNews::Kind::Started, path_, 0,
              L"The values this run changes are backed up in " + path_});
      }
      return;
    }
    if (!told_failed_) {
      told_failed_ = true;
      const std::wstring where = folder_.empty() ? L"(no folder for application data)" : folder_;
      Tell({BackupNews::Kind::Failed, path_, error,
            L"No backup of this run's changes could be written in " + where + L" (error " +
                std::to_wstring(error) + L")"});
    }
  } catch (...) {
    // Out of memory: the change itself went ahead; nothing more can be said.
  }
}

void Backup::Tell(const BackupNews& news) const noexcept {
  try {
    if (on_news) on_news(news);
  } catch (...) {
  }
}

std::wstring LatestBackup(Files& files, std::wstring_view folder) {
  std::wstring latest;
  for (const std::wstring& name : files.List(folder)) {
    if (name.size() > 4 && name.ends_with(L".reg") && name > latest) latest = name;
  }
  return latest.empty() ? latest : std::wstring(folder) + L"\\" + latest;
}

}  // namespace mf::operations
