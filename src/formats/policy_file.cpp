// Reads and writes Registry.pol: the header, then records read in a loop, each length checked
// against what is left of the file before it is used.
#include "formats/policy_file.h"

#include <array>

#include "base/ascii_case.h"
#include "formats/text_units.h"
#include "registry/escaped_text.h"
#include "registry/value_text.h"

namespace mf::formats {
namespace {

// The file must begin with these four bytes, compared one by one.
constexpr std::array<std::uint8_t, 4> kSignature{0x50, 0x52, 0x65, 0x67};  // "PReg"
// Read as a little-endian 32-bit number after the signature; any other value is refused.
constexpr std::uint32_t kVersion = 1;
// A value name starting with this prefix marks a deletion record; it is matched ignoring case when
// read.
constexpr std::wstring_view kDeletePrefix = L"**del.";

// Walks the bytes with the cursor pos_. On failure, a step saves the offset and message in error_
// through Fail and returns false, so steps chain with && and ||.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  base::Result<std::vector<PolicyRecord>, PolicyError> Run() {
    // The size limit is checked before anything else is read.
    if (bytes_.size() > kMaxPolicyFileBytes) {
      return PolicyError{0, L"the file is larger than 8 MiB, more than any policy file needs"};
    }
    if (bytes_.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes_.begin())) {
      return PolicyError{0, L"no \"PReg\" signature: this is not a Registry.pol file"};
    }
    pos_ = kSignature.size();
    std::uint32_t version = 0;
    if (!ReadNumber(version, L"the version")) return error_;
    if (version != kVersion) {
      // Offset 4 is where the version starts, just after the four-byte signature.
      return PolicyError{4, L"version " + std::to_wstring(version) + L": only version 1 is known"};
    }
    std::vector<PolicyRecord> records;
    // Records are read until the bytes run out exactly; a file with only a header gives no
    // records, and a record cut short fails.
    while (pos_ < bytes_.size()) {
      PolicyRecord record;
      if (!ReadRecord(record)) return error_;
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  bool Fail(std::size_t offset, std::wstring message) {
    error_ = PolicyError{offset, std::move(message)};
    return false;
  }

  [[nodiscard]] std::size_t Left() const { return bytes_.size() - pos_; }

  bool ReadUnit(char16_t& unit) {
    // Fails without a message; Expect and ReadText report the error themselves.
    if (Left() < 2) return false;
    // Little-endian: bytes 0x5B 0x00 give u'['.
    unit = static_cast<char16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }

  bool Expect(char16_t wanted) {
    const std::size_t at = pos_;
    char16_t unit = 0;
    const std::wstring what = L"'" + std::wstring(1, static_cast<wchar_t>(wanted)) + L"'";
    if (!ReadUnit(unit)) return Fail(at, L"the record is cut short where " + what + L" is due");
    if (unit != wanted) return Fail(at, L"expected " + what);
    return true;
  }

  bool ReadNumber(std::uint32_t& out, const wchar_t* what) {
    if (Left() < 4) return Fail(pos_, std::wstring(L"the file is cut short in ") + what);
    out = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      // Least significant byte first: 01 00 00 00 gives 1.
      out |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 4;
    return true;
  }

  // Consumes the closing NUL too, so the next Expect sees the ';'. An error points at where the
  // text began.
  bool ReadText(std::wstring& out, const wchar_t* what) {
    const std::size_t start = pos_;
    std::u16string units;
    char16_t unit = 0;
    while (ReadUnit(unit)) {
      if (unit == u'\0') {
        out = FromUnits(units);
        return true;
      }
      units.push_back(unit);
    }
    return Fail(start, std::wstring(what) + L" has no terminating NUL before the end of the file");
  }

  bool ReadRecord(PolicyRecord& record) {
    // The layout is '[' key NUL ';' value NUL ';' type ';' size ';' data ']'.
    if (!Expect(u'[') || !ReadText(record.key, L"the key") || !Expect(u';') ||
        !ReadText(record.value, L"the value name") || !Expect(u';') ||
        !ReadNumber(record.type, L"the type") || !Expect(u';')) {
      return false;
    }
    // Kept so that an oversized size is reported at its own offset.
    const std::size_t size_at = pos_;
    std::uint32_t size = 0;
    if (!ReadNumber(size, L"the size") || !Expect(u';')) return false;
    // Checked against the bytes left after the ';', before subspan: size 10 with 6 bytes left is
    // refused.
    if (size > Left()) {
      return Fail(size_at, L"the size " + std::to_wstring(size) +
                               L" runs past the end of the file (" + std::to_wstring(Left()) +
                               L" bytes left)");
    }
    const auto data = bytes_.subspan(pos_, size);
    record.data.assign(data.begin(), data.end());
    pos_ += size;
    // The ']' must follow the data directly.
    return Expect(u']');
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  PolicyError error_;
};

void AppendNumber(std::vector<std::uint8_t>& out, std::uint32_t n) {
  // Least significant byte first, matching ReadNumber.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
}

}  // namespace

base::Result<std::vector<PolicyRecord>, PolicyError> ParsePolicyFile(
    std::span<const std::uint8_t> bytes) {
  return Reader(bytes).Run();
}

base::Result<std::vector<std::uint8_t>, PolicyWriteError> WritePolicyFile(
    std::span<const PolicyRecord> records) {
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  AppendNumber(out, kVersion);
  for (const PolicyRecord& r : records) {
    // The file ends each text at a NUL, so a NUL inside one cannot be written. The message shows
    // the value name only up to its first NUL.
    if (r.key.find(L'\0') != std::wstring::npos || r.value.find(L'\0') != std::wstring::npos) {
      return PolicyWriteError{L"a NUL within the key or value name of " +
                              registry::EscapedText(r.key) + L"\\" +
                              registry::EscapedText(r.value.substr(0, r.value.find(L'\0')))};
    }
    // One record's data is checked first; the whole file is checked again after each record.
    if (r.data.size() > kMaxPolicyFileBytes) {
      return PolicyWriteError{L"the file would be larger than 8 MiB, more than a reader accepts"};
    }
    AppendLittleEndian(out, u"[");
    AppendLittleEndian(out, ToUnits(r.key));
    // The length 2 is given so that the view holds both the NUL and the ';'.
    AppendLittleEndian(out, std::u16string_view(u"\0;", 2));
    AppendLittleEndian(out, ToUnits(r.value));
    AppendLittleEndian(out, std::u16string_view(u"\0;", 2));
    AppendNumber(out, r.type);
    AppendLittleEndian(out, u";");
    // The cast keeps the size, since the data was limited to 8 MiB above.
    AppendNumber(out, static_cast<std::uint32_t>(r.data.size()));
    AppendLittleEndian(out, u";");
    out.insert(out.end(), r.data.begin(), r.data.end());
    AppendLittleEndian(out, u"]");
    if (out.size() > kMaxPolicyFileBytes) {
      return PolicyWriteError{L"the file would be larger than 8 MiB, more than a reader accepts"};
    }
  }
  return out;
}

// The type and data are copied from the raw value.
PolicyRecord ValueRecord(std::wstring key, std::wstring name, const registry::RawValue& value) {
  return PolicyRecord{std::move(key), std::move(name), value.type, value.data};
}

PolicyRecord DeletionRecord(std::wstring key, std::wstring_view name) {
  // "Foo" becomes "**del.Foo": a string record whose data is StringValueBytes of a single blank.
  return PolicyRecord{std::move(key), std::wstring(kDeletePrefix) + std::wstring(name),
                      static_cast<std::uint32_t>(registry::ValueType::String),
                      registry::StringValueBytes(L" ")};
}

std::optional<std::wstring> DeletedValueName(const PolicyRecord& record) {
  const std::wstring_view value = record.value;
  // The prefix is matched ignoring case, so "**DEL.Foo" also gives "Foo"; any other record gives
  // nullopt.
  if (!base::StartsWithIgnoringCase(value, kDeletePrefix)) return std::nullopt;
  return std::wstring(value.substr(kDeletePrefix.size()));
}

}  // namespace mf::formats
