// Writes a .reg file in the version 5 format, line for line as Registry Editor does.
#include <optional>

#include "formats/reg_file.h"
#include "formats/text_units.h"
#include "registry/escaped_text.h"

namespace mf::formats {
namespace {

using registry::ValueType;

constexpr std::u16string_view kHexDigits = u"0123456789abcdef";
// A hex list line breaks once it holds this many characters: with the trailing backslash
// no line is wider than 80 columns.
constexpr std::size_t kHexLineBreak = 77;

void AppendHexByte(std::u16string& text, std::uint8_t byte) {
  text.push_back(kHexDigits[byte >> 4]);
  text.push_back(kHexDigits[byte & 0xF]);
}

void AppendHexNumber(std::u16string& text, std::uint32_t n, int min_digits) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kHexDigits[n & 0xF]);
    n >>= 4;
  } while (n != 0);
  if (digits.size() < static_cast<std::size_t>(min_digits)) {
    digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), u'0');
  }
  text += digits;
}

// Between quotes: backslash and quote escaped; CR and LF, which only a name can bring here,
// as \r and \n.
void AppendQuoted(std::u16string& text, std::u16string_view units) {
  text.push_back(u'"');
  for (const char16_t c : units) {
    if (TakesRegEscape(c)) text.push_back(u'\\');
    switch (c) {
      case u'\r':
        text += u"\\r";
        break;
      case u'\n':
        text += u"\\n";
        break;
      default:
        text.push_back(c);
    }
  }
  text.push_back(u'"');
}

// The text of a REG_SZ when a quoted string gives its bytes back exactly: whole UTF-16 units
// ending in the one NUL, and no CR or LF (a file line cannot hold them, and only Wine reads
// the \r and \n escapes).
std::optional<std::u16string> QuotableText(const std::vector<std::uint8_t>& data) {
  if (data.size() < 2) return std::nullopt;
  auto decoded = UnitsFromLittleEndian(data);
  if (!decoded) return std::nullopt;
  std::u16string units = std::move(*decoded);
  if (units.back() != u'\0') return std::nullopt;
  units.pop_back();
  if (units.find_first_of(std::u16string_view(u"\0\r\n", 3)) != std::u16string::npos) {
    return std::nullopt;
  }
  return units;
}

// `line_length` is the length of the line so far, name and type included.
void AppendHexList(std::u16string& text, const std::vector<std::uint8_t>& data,
                   std::size_t line_length) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    AppendHexByte(text, data[i]);
    if (i + 1 == data.size()) break;
    text.push_back(u',');
    line_length += 3;
    if (line_length >= kHexLineBreak) {
      text += u"\\\r\n  ";
      line_length = 2;
    }
  }
}

void AppendValue(std::u16string& text, const RegValue& value) {
  const std::size_t line_start = text.size();
  if (value.name.empty()) {
    text.push_back(u'@');
  } else {
    AppendQuoted(text, ToUnits(value.name));
  }
  text.push_back(u'=');
  const auto& raw = value.value;
  if (value.remove) {
    text.push_back(u'-');
  } else if (const auto quotable = raw.type == static_cast<std::uint32_t>(ValueType::String)
                                       ? QuotableText(raw.data)
                                       : std::nullopt) {
    AppendQuoted(text, *quotable);
  } else if (raw.type == static_cast<std::uint32_t>(ValueType::Dword) && raw.data.size() == 4) {
    text += u"dword:";
    AppendHexNumber(text,
                    raw.data[0] | (raw.data[1] << 8) | (raw.data[2] << 16) |
                        (static_cast<std::uint32_t>(raw.data[3]) << 24),
                    8);
  } else {
    if (raw.type == static_cast<std::uint32_t>(ValueType::Binary)) {
      text += u"hex:";
    } else {
      text += u"hex(";
      AppendHexNumber(text, raw.type, 1);
      text += u"):";
    }
    AppendHexList(text, raw.data, text.size() - line_start);
  }
  text += u"\r\n";
}

}  // namespace

base::Result<std::vector<std::uint8_t>, RegWriteError> WriteRegFile(const RegFile& file) {
  std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n";
  for (const RegKey& key : file.keys) {
    const std::wstring path = KeyPath(key);
    const auto shown = [&path] { return registry::EscapedText(path); };
    if (key.key.find(L'\n') != std::wstring::npos) {
      return RegWriteError{L"the key name holds a line feed, which a .reg file cannot: " + shown()};
    }
    if (!registry::IsValidSubkey(key.key)) {
      return RegWriteError{L"the key path has an empty component: " + shown()};
    }
    if (key.remove && !key.values.empty()) {
      return RegWriteError{L"values are given under a key that the file deletes: " + shown()};
    }
    text += key.remove ? u"[-" : u"[";
    text += ToUnits(path);
    text += u"]\r\n";
    for (const RegValue& value : key.values) AppendValue(text, value);
    text += u"\r\n";
  }
  std::vector<std::uint8_t> bytes{0xFF, 0xFE};
  AppendLittleEndian(bytes, text);
  // What is written must read back.
  if (bytes.size() > kMaxRegFileBytes) {
    return RegWriteError{L"the file would be larger than 8 MiB, more than a reader accepts"};
  }
  return bytes;
}

}  // namespace mf::formats
