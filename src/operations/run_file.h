// The file of one run that changed the registry: what every value it changed held before,
// recorded before the value changed, and how the run ended. It is a version 5 .reg file, so
// Registry Editor or `reg import` can put its values back, and an append-only log: each
// record is preceded by a comment line ";mf <type> <length> <crc32>" that gives the length in
// bytes and the CRC-32 of the record after it. A record cut short by a crash or a power cut
// fails its length or checksum: it and everything after it are not taken, so a file is read
// as exactly the records that were complete, and a file without a complete first record is
// no run at all.
//
//   FF FE "Windows Registry Editor Version 5.00" CR LF    (the .reg header, UTF-16LE)
//   ;mf run 62 1a2b3c4d       ;kind=apply time=2026-03-04T05:06:07Z undoes=0
//   ;mf values 180 ...        key blocks of the earlier values, "name"=- for absent ones
//   ;mf values ...            (the window adds one record per value it first changes)
//   ;mf end 18 ...            ;end=finished | rolled-back | partial
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/reg_file.h"
#include "base/result.h"
#include "registry/earlier_values.h"

namespace mf::operations {

// What made a run.
enum class RunKind : std::uint8_t {
  Window,   // the window's changes between its start and its next command
  Set,      // marrowfen-cli set
  Apply,    // marrowfen-cli apply of a profile or a Group Policy file
  Import,   // a .reg file of settings, from the window or apply
  Restore,  // a backup file named by the user, put back
  Undo,     // the values as they were before another run, put back
  Reset,    // settings given what a clean Windows holds, by the window or marrowfen-cli reset
};

// "window", "set", "apply", "import", "restore", "undo", "reset".
[[nodiscard]] std::wstring_view RunKindName(RunKind kind) noexcept;

// How a run ended. A run without an end record was still going, or was cut off.
enum class RunEnd : std::uint8_t {
  Open,        // no end record
  Finished,    // every change was made
  RolledBack,  // a change was refused and every change made was put back: nothing changed
  Partial,     // a change was refused and some changes made could not be put back
};

// "interrupted", "finished", "rolled back", "partly rolled back".
[[nodiscard]] std::wstring_view RunEndName(RunEnd end) noexcept;

// A time in UTC, to the second: what the clock said when a run began. It only shows when;
// the order of runs is their numbers'.
struct UtcTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const UtcTime&, const UtcTime&) = default;
};

// "2026-03-04T05:06:07Z".
[[nodiscard]] std::wstring UtcText(const UtcTime& time);

struct RunHeader {
  RunKind kind = RunKind::Window;
  UtcTime began;
  std::uint32_t undoes = 0;  // the run an undo puts back; 0 for none
};

// The first bytes of a run's file: the .reg header and the run record.
[[nodiscard]] std::vector<std::uint8_t> RunFileStart(const RunHeader& header);
// A record of values as they were before the run changed them.
[[nodiscard]] base::Result<std::vector<std::uint8_t>, formats::RegWriteError> ValuesRecord(
    std::span<const registry::EarlierValue> values);
// The record that ends a run.
[[nodiscard]] std::vector<std::uint8_t> EndRecord(RunEnd end);

// "apply", or "undo of run 7".
[[nodiscard]] std::wstring KindText(const RunHeader& header);

struct RunFile {
  RunHeader header;
  // Each value as it was before the run first changed it, in the order recorded.
  std::vector<registry::EarlierValue> values;
  RunEnd end = RunEnd::Open;
  // Where the last complete record ends: bytes after it are a record cut short.
  std::size_t complete_bytes = 0;
};

// The run a file holds; nothing when it holds none (empty, not a run's file, cut short
// before its run record was complete, or giving a value more bytes than can be read back,
// which no run could have recorded).
[[nodiscard]] std::optional<RunFile> ReadRunFile(std::span<const std::uint8_t> bytes);

// A number written in decimal digits alone ("12"); nothing for any other text.
[[nodiscard]] std::optional<std::uint32_t> DecimalNumber(std::wstring_view text);

// "run-000012.reg", and back; nothing for a name that is not a run's.
[[nodiscard]] std::wstring RunFileName(std::uint32_t number);
[[nodiscard]] std::optional<std::uint32_t> RunNumberOf(std::wstring_view file_name);

}  // namespace mf::operations
