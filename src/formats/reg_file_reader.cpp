// Reads a .reg file: decodes it to UTF-16 units, splits the lines, then parses key and value
// lines one by one, a hex list running on over continuation lines.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "formats/reg_file.h"
#include "formats/text_units.h"
#include "formats/utf8.h"
#include "registry/escaped_text.h"

namespace mf::formats {
namespace {

using Units = std::u16string_view;

// Compared, after trailing blanks are trimmed, with the first line of the decoded text.
constexpr Units kVersion5Header = u"Windows Registry Editor Version 5.00";
constexpr Units kRegedit4Header = u"REGEDIT4";
// The same header as bytes. It tells a version 5 file in 8-bit text, which must be UTF-8, from
// REGEDIT4 text, before any decoding.
constexpr std::string_view kVersion5HeaderBytes = "Windows Registry Editor Version 5.00";

// Only space and tab count as blanks; SplitLines has already taken off the CR before each LF.
constexpr bool IsBlank(char16_t c) noexcept {
  return c == u' ' || c == u'\t';
}

Units TrimLeft(Units s) noexcept {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

Units TrimRight(Units s) noexcept {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Either letter case is accepted, e.g. 'B' and 'b' both give 11.
constexpr std::optional<unsigned> HexDigit(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return static_cast<unsigned>(c - u'0');
  if (c >= u'a' && c <= u'f') return static_cast<unsigned>(c - u'a' + 10);
  if (c >= u'A' && c <= u'F') return static_cast<unsigned>(c - u'A' + 10);
  return std::nullopt;
}

struct RootSpelling {
  Units name;
  RegRoot root;
};
// Spelled in lower case. FindRoot matches them ignoring ASCII case, so "HKEY_Current_User" is
// found.
constexpr std::array<RootSpelling, 5> kRoots{{
    {u"hkey_classes_root", RegRoot::ClassesRoot},
    {u"hkey_current_user", RegRoot::CurrentUser},
    {u"hkey_local_machine", RegRoot::LocalMachine},
    {u"hkey_users", RegRoot::Users},
    {u"hkey_current_config", RegRoot::CurrentConfig},
}};

std::optional<RegRoot> FindRoot(Units name) noexcept {
  for (const auto& r : kRoots) {
    if (base::EqualsIgnoringCase(name, r.name)) return r.root;
  }
  return std::nullopt;
}

RegError FileError(const wchar_t* message) {
  return RegError{0, message};
}

// The text of the file as UTF-16 units, or why it is not a registry script.
base::Result<std::u16string, RegError> Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxRegFileBytes) {
    return FileError(L"the file is larger than 8 MiB, more than any registry script needs");
  }
  const auto starts = [&bytes](std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
  };
  if (starts({0xEF, 0xBB, 0xBF})) {
    return FileError(
        L"the file is UTF-8 with a byte-order mark; save it as UTF-16 (\"Unicode\"), or as "
        L"UTF-8 without the mark");
  }
  if (starts({0xFE, 0xFF})) {
    return FileError(L"the file is big-endian UTF-16; registry scripts are little-endian");
  }
  const bool bom = starts({0xFF, 0xFE});
  // Without a byte-order mark, UTF-16LE shows as a first character whose high byte is zero.
  if (bom || (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)) {
    // The mark's two bytes are skipped when present. A file without the mark whose text starts
    // with "W", a nonzero byte then zero, takes this path too.
    auto units = UnitsFromLittleEndian(bytes.subspan(bom ? 2 : 0));
    if (!units) {
      return FileError(L"the UTF-16 text ends in half a character: the file is cut short");
    }
    return std::move(*units);
  }
  // 8-bit text. REGEDIT4 is ANSI text, read as Windows-1252. A version 5 file is Unicode: saved
  // as 8-bit text it is UTF-8, and one that is not well-formed UTF-8 is refused rather than
  // read as some code page into other characters than its writer meant.
  const std::string text(bytes.begin(), bytes.end());
  // An 8-bit file whose bytes do not start with the version 5 header, REGEDIT4 or not, is read
  // below as Windows-1252. A wrong header is then refused by Parser::Run.
  if (text.starts_with(kVersion5HeaderBytes)) {
    const std::size_t bad = InvalidUtf8At(text);
    if (bad != std::string_view::npos) {
      const auto line =
          std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n') + 1;
      return RegError{static_cast<std::size_t>(line),
                      L"a version 5 file is UTF-16 (\"Unicode\") or UTF-8, and byte " +
                          std::to_wstring(bad) + L" of the file is not UTF-8"};
    }
    return ToUnits(FromUtf8(text));
  }
  std::u16string units;
  units.reserve(bytes.size());
  // One UTF-16 unit per byte, so quoted strings in REGEDIT4 reach the parser already widened.
  for (const std::uint8_t b : bytes) units.push_back(FromWindows1252(b));
  return units;
}

// Lines split at LF, each without the CR before it.
std::vector<Units> SplitLines(Units text) {
  // Always gives at least one line, even for empty text, which Run relies on when it reads
  // lines_.front(). A final LF leaves an empty last line, which is skipped as blank.
  std::vector<Units> lines;
  while (true) {
    const auto end = text.find(u'\n');
    Units line = text.substr(0, end);
    // Only a CR just before the LF is dropped; a CR elsewhere stays in the line.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == Units::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::wstring Quoted(Units text) {
  return L"\"" + registry::EscapedText(FromUnits(text), registry::Brackets::Keep) + L"\"";
}

// Parses line by line over views into the decoded text, which must outlive it. index_ is the
// current line and rest_ what is left of it to parse. Run's loop and NextLine share index_, so
// after a hex list runs on over several lines the loop resumes after the last of them. Each step
// returns false once Fail has filled error_, and Run then returns error_ at once.
class Parser {
 public:
  explicit Parser(std::vector<Units> lines) : lines_(std::move(lines)) {}

  base::Result<RegFile, RegError> Run() {
    RegFile file;
    // Only trailing blanks are trimmed, so a header with leading blanks is refused.
    const Units header = TrimRight(lines_.front());
    if (header == kVersion5Header) {
      file.format = RegFormat::Version5;
    } else if (header == kRegedit4Header) {
      file.format = RegFormat::Regedit4;
    } else {
      Fail(L"unknown header " + Quoted(header) +
           L": expected \"Windows Registry Editor Version 5.00\" or \"REGEDIT4\"");
      return error_;
    }
    // Kept for ParseData, which widens hex string data only in REGEDIT4 files.
    format_ = file.format;
    for (index_ = 1; index_ < lines_.size(); ++index_) {
      rest_ = TrimLeft(lines_[index_]);
      if (rest_.empty() || rest_.front() == u';') continue;
      if (rest_.front() == u'[') {
        RegKey key;
        if (!ParseKeyLine(key)) return error_;
        file.keys.push_back(std::move(key));
      } else if (rest_.front() == u'"' || rest_.front() == u'@') {
        // Values attach to the key line read last. A key that appears twice in the file gives two
        // RegKey entries.
        if (file.keys.empty()) {
          Fail(L"a value before any key line");
          return error_;
        }
        if (file.keys.back().remove) {
          Fail(L"a value under a key that the file deletes");
          return error_;
        }
        RegValue value;
        if (!ParseValueLine(value)) return error_;
        file.keys.back().values.push_back(std::move(value));
      } else {
        Fail(L"the line is no key, value or comment: " + Quoted(rest_));
        return error_;
      }
    }
    return file;
  }

 private:
  // index_ is 0-based, so the error carries index_ + 1 as the 1-based line. Returning false lets
  // callers write return Fail(...).
  bool Fail(std::wstring message) {
    error_ = RegError{index_ + 1, std::move(message)};
    return false;
  }

  // Moves to the next line, for a hex list that continues there.
  bool NextLine() {
    // With no next line the caller reports that the list runs past the end of the file.
    if (index_ + 1 >= lines_.size()) return false;
    ++index_;
    rest_ = TrimLeft(lines_[index_]);
    return true;
  }

  bool ExpectLineEnd() {
    if (TrimLeft(rest_).empty()) return true;
    return Fail(L"unexpected text after the value: " + Quoted(rest_));
  }

  bool ParseKeyLine(RegKey& key) {
    const Units line = rest_;
    // The last ']' closes the key, so a ']' inside a key name is kept. Only blanks may follow it,
    // so even a ';' comment there is refused.
    const auto close = line.rfind(u']');
    if (close == Units::npos) return Fail(L"a key line without its closing ']'");
    if (!TrimLeft(line.substr(close + 1)).empty()) {
      return Fail(L"unexpected text after the key's ']'");
    }
    // The text between '[' and the closing ']'. "[-HKEY_CURRENT_USER\Software\X]" gives remove
    // true, root CurrentUser and key "Software\X".
    Units path = line.substr(1, close - 1);
    if (!path.empty() && path.front() == u'-') {
      key.remove = true;
      path.remove_prefix(1);
    }
    const auto slash = path.find(u'\\');
    const Units root_name = path.substr(0, slash);
    const auto root = FindRoot(root_name);
    if (!root) return Fail(L"unknown root key " + Quoted(root_name));
    key.root = *root;
    // Without a backslash the key stays empty, meaning the root itself. With one, what follows
    // must be non-empty and pass registry::IsValidSubkey, so "[HKEY_CURRENT_USER\]" is refused.
    if (slash != Units::npos) {
      key.key = FromUnits(path.substr(slash + 1));
      if (key.key.empty() || !registry::IsValidSubkey(key.key)) {
        return Fail(L"an empty key name in " + Quoted(path));
      }
    }
    return true;
  }

  // rest_ starts at the opening quote; leaves rest_ after the closing one.
  bool ParseQuoted(std::u16string& out) {
    rest_.remove_prefix(1);
    // i walks the units after the opening quote, unescaping as it goes. `"a\"b"=1` gives a"b and
    // leaves rest_ at "=1".
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      const char16_t c = rest_[i];
      if (c == u'"') {
        rest_.remove_prefix(i + 1);
        return true;
      }
      if (c != u'\\') {
        out.push_back(c);
        continue;
      }
      // A backslash as the last unit of the line leaves the string open, and it is reported as
      // missing its closing quote.
      if (++i == rest_.size()) break;
      switch (rest_[i]) {
        case u'\\':
          out.push_back(u'\\');
          break;
        case u'"':
          out.push_back(u'"');
          break;
        case u'n':
          out.push_back(u'\n');
          break;
        case u'r':
          out.push_back(u'\r');
          break;
        default:
          return Fail(L"unknown escape " + Quoted(rest_.substr(i - 1, 2)) +
                      L" in a quoted string (a backslash is written \\\\)");
      }
    }
    return Fail(L"a quoted string without its closing quote");
  }

  // Up to 8 hex digits at the start of rest_, consumed.
  bool ParseHexNumber(std::uint32_t& out, const wchar_t* what) {
    std::size_t n = 0;
    // Kept in 64 bits, so a ninth digit is read without overflow before it is refused; the cast
    // below then keeps all of at most eight digits. "1a2b" gives 0x1a2b. Reading stops at the
    // first unit that is not a hex digit, which is left in rest_ for the caller.
    std::uint64_t value = 0;
    while (n < rest_.size()) {
      const auto digit = HexDigit(rest_[n]);
      if (!digit) break;
      value = (value << 4) | *digit;
      if (++n > 8) return Fail(std::wstring(what) + L" has more than 8 hex digits");
    }
    if (n == 0) return Fail(std::wstring(what) + L" needs 1 to 8 hex digits");
    rest_.remove_prefix(n);
    out = static_cast<std::uint32_t>(value);
    return true;
  }

  bool ParseHexList(std::vector<std::uint8_t>& out) {
    bool byte_due = false;  // after a comma or a continuation
    while (true) {
      rest_ = TrimLeft(rest_);
      // A backslash followed only by blanks continues the list on the next line, whose leading
      // blanks NextLine skips.
      if (!rest_.empty() && rest_.front() == u'\\' && TrimLeft(rest_.substr(1)).empty()) {
        if (!NextLine()) return Fail(L"the hex list continues past the end of the file");
        byte_due = true;
        continue;
      }
      // An empty remainder ends the list unless a comma or continuation has asked for another
      // byte. "hex:" with nothing after it gives no bytes.
      if (rest_.empty()) {
        if (byte_due) return Fail(L"the hex list ends where a byte is due");
        return true;
      }
      const auto high = HexDigit(rest_.front());
      // A byte needs exactly two digits, so "1,02" fails at "1," because ',' is no hex digit.
      const auto low = rest_.size() >= 2 ? HexDigit(rest_[1]) : std::nullopt;
      if (!high || !low) {
        return Fail(L"expected a byte of two hex digits in the hex list at " + Quoted(rest_));
      }
      out.push_back(static_cast<std::uint8_t>((*high << 4) | *low));
      rest_ = TrimLeft(rest_.substr(2));
      // A byte ends the list at the end of the line, or else needs a comma after it. "hex:01,02,\"
      // followed by "  03" gives 01 02 03.
      if (rest_.empty()) return true;
      if (rest_.front() != u',') {
        return Fail(L"expected ',' after a byte of the hex list at " + Quoted(rest_));
      }
      rest_.remove_prefix(1);
      byte_due = true;
    }
  }

  bool ParseData(RegValue& value) {
    auto& data = value.value.data;
    // ParseValueLine has made sure rest_ is not empty. A deletion allows nothing but blanks after
    // the '-'.
    if (rest_.front() == u'-') {
      rest_.remove_prefix(1);
      value.remove = true;
      return ExpectLineEnd();
    }
    if (rest_.front() == u'"') {
      std::u16string text;
      if (!ParseQuoted(text)) return false;
      // The stored REG_SZ ends in one NUL unit, so "ab" gives the bytes 61 00 62 00 00 00.
      text.push_back(u'\0');
      value.value.type = static_cast<std::uint32_t>(registry::ValueType::String);
      AppendLittleEndian(data, text);
      return ExpectLineEnd();
    }
    if (base::StartsWithIgnoringCase(rest_, u"dword:")) {
      rest_.remove_prefix(6);
      std::uint32_t n = 0;
      if (!ParseHexNumber(n, L"a dword")) return false;
      value.value.type = static_cast<std::uint32_t>(registry::ValueType::Dword);
      // Written low byte first: dword:00001a2b gives 2b 1a 00 00.
      for (int shift = 0; shift < 32; shift += 8) {
        data.push_back(static_cast<std::uint8_t>((n >> shift) & 0xFF));
      }
      return ExpectLineEnd();
    }
    if (base::StartsWithIgnoringCase(rest_, u"hex:")) {
      rest_.remove_prefix(4);
      value.value.type = static_cast<std::uint32_t>(registry::ValueType::Binary);
      // No ExpectLineEnd is needed: ParseHexList either consumes the rest of the line or fails.
      return ParseHexList(data);
    }
    if (base::StartsWithIgnoringCase(rest_, u"hex(")) {
      rest_.remove_prefix(4);
      // The number goes straight into the value's type, so hex(b) gives type 11 whatever that type
      // is.
      if (!ParseHexNumber(value.value.type, L"the type in hex(...)")) return false;
      if (!base::StartsWithIgnoringCase(rest_, u"):"))
        return Fail(L"expected \"):\" after hex(type");
      rest_.remove_prefix(2);
      if (!ParseHexList(data)) return false;
      // Only hex data is widened here; quoted strings in a REGEDIT4 file were already widened in
      // Decode.
      if (format_ == RegFormat::Regedit4) WidenAnsiText(value.value);
      return true;
    }
    return Fail(L"unknown value data " + Quoted(rest_));
  }

  // REGEDIT4 holds the bytes of string types as ANSI text; the registry holds UTF-16.
  static void WidenAnsiText(registry::RawValue& value) {
    using registry::ValueType;
    // Any other type, REG_BINARY or REG_DWORD for instance, keeps its bytes as read.
    const auto type = static_cast<ValueType>(value.type);
    if (type != ValueType::String && type != ValueType::ExpandString &&
        type != ValueType::MultiString) {
      return;
    }
    std::u16string units;
    units.reserve(value.data.size());
    // Each byte becomes one unit, so the data doubles in size: hex(2):41,00 in a REGEDIT4 file
    // gives 41 00 00 00.
    for (const std::uint8_t b : value.data) units.push_back(FromWindows1252(b));
    value.data.clear();
    AppendLittleEndian(value.data, units);
  }

  bool ParseValueLine(RegValue& value) {
    // '@' leaves the name empty, the default value. A quoted name "" also gives an empty name.
    if (rest_.front() == u'@') {
      rest_.remove_prefix(1);
    } else {
      std::u16string name;
      if (!ParseQuoted(name)) return false;
      value.name = FromUnits(name);
    }
    // Blanks are allowed on both sides of '='.
    rest_ = TrimLeft(rest_);
    if (rest_.empty() || rest_.front() != u'=') return Fail(L"expected '=' after the value name");
    rest_ = TrimLeft(rest_.substr(1));
    if (rest_.empty()) return Fail(L"a value line without data after '='");
    return ParseData(value);
  }

  std::vector<Units> lines_;
  RegFormat format_ = RegFormat::Version5;
  std::size_t index_ = 0;
  Units rest_;
  RegError error_;
};

}  // namespace

base::Result<RegFile, RegError> ParseRegFile(std::span<const std::uint8_t> bytes) {
  auto text = Decode(bytes);
  if (!text) return text.error();
  // text lives until ParseRegFile returns, so the views SplitLines makes into it stay valid while
  // Run reads them.
  return Parser(SplitLines(*text)).Run();
}

}  // namespace mf::formats
