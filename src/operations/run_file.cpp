/*
 * Writes and reads a run's journal as a UTF-16LE .reg file. After the byte-order mark and the .reg
 * header comes a chain of records, each opened by a ";mf" line that gives its type, its body
 * length in bytes and its CRC-32. RunFileStart writes the header and the run record, ValuesRecord
 * makes a record of key blocks holding earlier values, and EndRecord closes the run. ReadRunFile
 * walks the records in that order and stops at the first that is torn, fails its checksum or comes
 * out of place. It then rebuilds the earlier values from the values records read up to that point.
 */
#include "operations/run_file.h"

#include <array>
#include <unordered_set>

#include "base/ascii_case.h"
#include "formats/reg_file.h"
#include "operations/reg_values.h"
#include "registry/read_back.h"

namespace mf::operations {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::wstring_view kRegHeader = L"Windows Registry Editor Version 5.00\r\n";
// Two bytes of mark, plus two bytes for each character of the header.
constexpr std::size_t kStartBytes = 2 + kRegHeader.size() * 2;  // with the byte-order mark
// This bound keeps a torn or foreign file from making Line scan on to the end.
constexpr std::size_t kLongestRecordLine = 64;                  // in UTF-16 units
// Run numbers are padded with zeros to six digits in file names; a larger number simply has more
// digits.
constexpr std::size_t kNumberDigits = 6;

// CRC-32 (IEEE 802.3, as zip and PNG use it).
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// ASCII text as UTF-16LE.
void AppendText(Bytes& out, std::wstring_view text) {
  for (const wchar_t c : text) {
    // Low byte first, as UTF-16LE wants: L'A' gives 0x41 then 0x00.
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>((static_cast<std::uint32_t>(c) >> 8) & 0xFF));
  }
}

std::wstring Hex8(std::uint32_t n) {
  constexpr std::wstring_view kDigits = L"0123456789abcdef";
  std::wstring text(8, L'0');
  // Fills from the last digit, so 255 gives "000000ff": always eight lowercase digits, which is
  // what HexNumber accepts.
  for (int i = 7; i >= 0; --i, n >>= 4) text[static_cast<std::size_t>(i)] = kDigits[n & 0xF];
  return text;
}

Bytes Record(std::wstring_view type, const Bytes& body) {
  Bytes out;
  AppendText(out, L";mf ");
  AppendText(out, type);
  // Example: a 12-byte values body gives the line ";mf values 12 " plus eight hex digits and CR
  // LF, and then the 12 bytes. The length counts bytes of the body, not characters.
  AppendText(out, L" " + std::to_wstring(body.size()) + L" " + Hex8(Crc32(body)) + L"\r\n");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes TextBody(std::wstring_view text) {
  Bytes body;
  AppendText(body, text);
  return body;
}

constexpr std::array<std::pair<RunKind, std::wstring_view>, 7> kKinds{{
    {RunKind::Window, L"window"},
    {RunKind::Set, L"set"},
    {RunKind::Apply, L"apply"},
    {RunKind::Import, L"import"},
    {RunKind::Restore, L"restore"},
    {RunKind::Undo, L"undo"},
    {RunKind::Reset, L"reset"},
}};

constexpr std::array<std::pair<RunEnd, std::wstring_view>, 3> kEnds{{
    {RunEnd::Finished, L"finished"},
    {RunEnd::RolledBack, L"rolled-back"},
    {RunEnd::Partial, L"partial"},
}};

// The first pair whose text matches; a linear search over a few entries.
template <typename T, std::size_t N>
std::optional<T> Lookup(const std::array<std::pair<T, std::wstring_view>, N>& table,
                        std::wstring_view name) {
  for (const auto& [value, text] : table) {
    if (text == name) return value;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> HexNumber(std::wstring_view text) {
  // Exactly eight lowercase hex digits, as Hex8 writes them; uppercase is refused.
  if (text.size() != 8) return std::nullopt;
  std::uint32_t n = 0;
  for (const wchar_t c : text) {
    const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                      : c >= L'a' && c <= L'f' ? c - L'a' + 10
                                               : -1;
    if (digit < 0) return std::nullopt;
    n = (n << 4) | static_cast<std::uint32_t>(digit);
  }
  return n;
}

// The UTF-16LE text of `bytes` from `at` up to its first CR LF (not included), with `at`
// moved past it; nothing when no CR LF comes within `longest` units.
std::optional<std::wstring> Line(std::span<const std::uint8_t> bytes, std::size_t& at,
                                 std::size_t longest) {
  std::wstring text;
  // When fewer than two bytes remain, or the text grows past `longest`, nothing is returned and
  // `at` is left unchanged. A lone LF, or a CR not followed by LF, stays in the text.
  for (std::size_t i = at; i + 1 < bytes.size() && text.size() <= longest; i += 2) {
    const auto unit = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == L'\n' && !text.empty() && text.back() == L'\r') {
      text.pop_back();
      at = i + 2;
      return text;
    }
    text.push_back(unit);
  }
  return std::nullopt;
}

std::vector<std::wstring_view> Words(std::wstring_view text) {
  std::vector<std::wstring_view> words;
  while (!text.empty()) {
    const auto blank = text.find(L' ');
    // Leading or doubled blanks make empty pieces, which are skipped; text with no blank is a
    // single word.
    if (blank != 0) words.push_back(text.substr(0, blank));
    if (blank == std::wstring_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return words;
}

// "key=value" out of a record's words.
std::optional<std::wstring_view> Field(const std::vector<std::wstring_view>& words,
                                       std::wstring_view key) {
  for (const std::wstring_view w : words) {
    // Example: for key "kind", "kind=set" gives "set", "kindred=x" does not match, and "kind="
    // gives an empty value. The first matching word wins.
    if (w.size() > key.size() && w.starts_with(key) && w[key.size()] == L'=') {
      return w.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

std::optional<UtcTime> ParseUtc(std::wstring_view text) {
  // 2026-03-04T05:06:07Z
  if (text.size() != 20 || text[4] != L'-' || text[7] != L'-' || text[10] != L'T' ||
      text[13] != L':' || text[16] != L':' || text[19] != L'Z') {
    return std::nullopt;
  }
  const auto part = [&text](std::size_t at, std::size_t n) {
    // Each part is read as a decimal number, and a part that is not one reads as 0.
    return DecimalNumber(text.substr(at, n)).value_or(0);
  };
  return UtcTime{static_cast<int>(part(0, 4)),  static_cast<int>(part(5, 2)),
                 static_cast<int>(part(8, 2)),  static_cast<int>(part(11, 2)),
                 static_cast<int>(part(14, 2)), static_cast<int>(part(17, 2))};
}

std::optional<RunHeader> ParseHeader(std::wstring_view text) {
  if (!text.starts_with(L";")) return std::nullopt;
  const auto words = Words(text.substr(1));
  const auto kind = Field(words, L"kind");
  const auto time = Field(words, L"time");
  const auto undoes = Field(words, L"undoes");
  // All three fields must be present, in any order; other words are ignored.
  if (!kind || !time || !undoes) return std::nullopt;
  RunHeader header;
  const auto k = Lookup(kKinds, *kind);
  const auto t = ParseUtc(*time);
  const auto u = DecimalNumber(*undoes);
  if (!k || !t || !u) return std::nullopt;
  return RunHeader{*k, *t, *u};
}

}  // namespace

std::optional<std::uint32_t> DecimalNumber(std::wstring_view text) {
  // At most ten digits, summed in 64 bits so the range check comes before any overflow. Example:
  // "4294967295" is accepted and "4294967296" refused.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t n = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  if (n > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

std::wstring_view RunKindName(RunKind kind) noexcept {
  for (const auto& [k, text] : kKinds) {
    if (k == kind) return text;
  }
  return L"?";
}

std::wstring_view RunEndName(RunEnd end) noexcept {
  // The display form, unlike the written form in kEnds: "rolled back" here, "rolled-back" in the
  // file. Open has no entry in kEnds and is named for a run with no end record.
  switch (end) {
    case RunEnd::Open:
      return L"interrupted";
    case RunEnd::Finished:
      return L"finished";
    case RunEnd::RolledBack:
      return L"rolled back";
    case RunEnd::Partial:
      return L"partly rolled back";
  }
  return L"?";
}

std::wstring KindText(const RunHeader& header) {
  std::wstring text(RunKindName(header.kind));
  // An undoes of 0 adds nothing. Example: kind Undo with undoes 7 gives "undo of run 7".
  if (header.undoes != 0) text += L" of run " + std::to_wstring(header.undoes);
  return text;
}

std::wstring UtcText(const UtcTime& t) {
  const auto digits = [](int n, std::size_t width) {
    // A negative field prints as zero, and padding only adds zeros, never cuts digits.
    std::wstring text = std::to_wstring(n < 0 ? 0 : n);
    if (text.size() < width) text.insert(0, width - text.size(), L'0');
    return text;
  };
  return digits(t.year, 4) + L"-" + digits(t.month, 2) + L"-" + digits(t.day, 2) + L"T" +
         digits(t.hour, 2) + L":" + digits(t.minute, 2) + L":" + digits(t.second, 2) + L"Z";
}

Bytes RunFileStart(const RunHeader& header) {
  Bytes out{0xFF, 0xFE};
  AppendText(out, kRegHeader);
  // The run record's body is one line that starts with ';' and holds the key=value words
  // ParseHeader reads back.
  const Bytes run = Record(L"run", TextBody(L";kind=" + std::wstring(RunKindName(header.kind)) +
                                            L" time=" + UtcText(header.began) + L" undoes=" +
                                            std::to_wstring(header.undoes) + L"\r\n"));
  out.insert(out.end(), run.begin(), run.end());
  return out;
}

base::Result<Bytes, formats::RegWriteError> ValuesRecord(
    std::span<const registry::EarlierValue> values) {
  std::vector<ValueState> states;
  states.reserve(values.size());
  for (const auto& v : values) {
    // A value that did not exist is recorded as absent, which the .reg text writes as "name"=-.
    states.push_back({v.path, v.existed ? std::optional(v.value) : std::nullopt});
  }
  auto file = formats::WriteRegFile(ToRegFile(states));
  if (!file) return file.error();
  // The key blocks, without the byte-order mark and header that the file has once.
  const Bytes body(file->begin() + static_cast<std::ptrdiff_t>(kStartBytes), file->end());
  return Record(L"values", body);
}

Bytes EndRecord(RunEnd end) {
  std::wstring_view name = L"finished";
  for (const auto& [e, text] : kEnds) {
    if (e == end) name = text;
  }
  return Record(L"end", TextBody(L";end=" + std::wstring(name) + L"\r\n"));
}

namespace {

// A record whose line is whole and whose body has the length and checksum that line gives.
struct CheckedRecord {
  std::wstring kind;
  std::span<const std::uint8_t> body;
  std::size_t next = 0;  // where the record after it starts
};

std::optional<CheckedRecord> RecordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::size_t body_at = at;
  const auto line = Line(bytes, body_at, kLongestRecordLine);
  // The line must start with ";mf " and then hold exactly three words: type, length and checksum.
  if (!line || !line->starts_with(L";mf ")) return std::nullopt;
  const auto words = Words(std::wstring_view(*line).substr(4));
  if (words.size() != 3) return std::nullopt;
  const auto length = DecimalNumber(words[1]);
  const auto crc = HexNumber(words[2]);
  // The length is checked against the bytes left after the line, so a body cut short by a torn
  // write is rejected rather than read past the end.
  if (!length || !crc || *length > bytes.size() - body_at) return std::nullopt;
  const auto body = bytes.subspan(body_at, *length);
  // A checksum that does not match rejects the record, and ReadRunFile stops there.
  if (Crc32(body) != *crc) return std::nullopt;
  return CheckedRecord{std::wstring(words[0]), body, body_at + *length};
}

// The values that the key blocks of `reg` record; of a value recorded twice (a run resumed), the
// first record, which is what it held before the run.
std::optional<std::vector<registry::EarlierValue>> RecordedValues(const Bytes& reg) {
  const auto parsed = formats::ParseRegFile(reg);
  if (!parsed) return std::nullopt;
  std::vector<registry::EarlierValue> values;
  std::unordered_set<std::wstring> seen;
  for (const formats::RegKey& key : parsed->keys) {
    const auto hive = key.hive();
    // A key deletion or an unknown root refuses the whole journal, since runs record values only.
    if (!hive || key.remove) return std::nullopt;
    for (const formats::RegValue& v : key.values) {
      // No run recorded a value larger than can be read back: it was never read.
      if (!v.remove && !registry::ReadsBack(v.value.data.size())) return std::nullopt;
      registry::EarlierValue earlier{{*hive, key.key, v.name}, !v.remove, v.value};
      // The folded path treats names that differ only in case as one value.
      if (!seen.insert(FoldedPath(earlier.path)).second) continue;
      values.push_back(std::move(earlier));
    }
  }
  return values;
}

}  // namespace

std::optional<RunFile> ReadRunFile(std::span<const std::uint8_t> bytes) {
  const Bytes start{0xFF, 0xFE};
  Bytes expected = start;
  AppendText(expected, kRegHeader);
  // A file shorter than the start, or one that begins any other way, is not a run file.
  if (bytes.size() < kStartBytes || !std::equal(expected.begin(), expected.end(), bytes.begin())) {
    return std::nullopt;
  }
  RunFile run;
  // The header comes first, so that the appended key blocks form one whole .reg text for
  // ParseRegFile.
  Bytes reg = expected;  // the header and every complete values record's key blocks
  bool have_header = false;
  std::size_t at = kStartBytes;
  // The loop also stops once an end record is read; anything after it is ignored.
  while (at < bytes.size() && run.end == RunEnd::Open) {
    const auto record = RecordAt(bytes, at);
    if (!record) break;
    std::size_t text_at = 0;
    const auto text = Line(record->body, text_at, kLongestRecordLine);
    // The order is enforced: one run record first, then values records, then an end. A record out
    // of place ends the reading, just as a torn one does.
    if (record->kind == L"run" && !have_header) {
      const auto header = text ? ParseHeader(*text) : std::nullopt;
      if (!header) break;
      run.header = *header;
      have_header = true;
    } else if (record->kind == L"values" && have_header) {
      reg.insert(reg.end(), record->body.begin(), record->body.end());
    } else if (record->kind == L"end" && have_header && text && text->starts_with(L";end=")) {
      const auto end = Lookup(kEnds, std::wstring_view(*text).substr(5));
      if (!end) break;
      run.end = *end;
    } else {
      break;
    }
    at = record->next;
    // The offset just past the last accepted record; bytes after it are torn or were never read.
    run.complete_bytes = at;
  }
  // Without a valid run record nothing is usable. A run with no end record is still returned.
  if (!have_header) return std::nullopt;
  // Key blocks that fail to parse, or that fail RecordedValues' checks, refuse the whole file even
  // though their checksums matched.
  auto values = RecordedValues(reg);
  if (!values) return std::nullopt;
  run.values = std::move(*values);
  return run;
}

std::wstring RunFileName(std::uint32_t number) {
  std::wstring digits = std::to_wstring(number);
  // Example: 42 gives "run-000042.reg".
  if (digits.size() < kNumberDigits) digits.insert(0, kNumberDigits - digits.size(), L'0');
  return L"run-" + digits + L".reg";
}

std::optional<std::uint32_t> RunNumberOf(std::wstring_view name) {
  // Nine characters is the shortest name, "run-" plus one digit plus ".reg". Case is ignored, so
  // "RUN-000042.REG" gives 42, while run 0 and names with non-digits are refused.
  if (name.size() < 9) return std::nullopt;
  const std::wstring folded = base::FoldedAscii(name);
  if (!folded.starts_with(L"run-") || !folded.ends_with(L".reg")) return std::nullopt;
  const auto number = DecimalNumber(std::wstring_view(folded).substr(4, folded.size() - 8));
  if (!number || *number == 0) return std::nullopt;
  return number;
}

}  // namespace mf::operations
