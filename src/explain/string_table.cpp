/*
 * Reads a Windows resource script's STRINGTABLE blocks into a map from id to text, taking symbolic
 * ids from a header of #define lines. LoadStringTable reads and parses the header with
 * ParseIdHeader, then reads and parses the script with ParseStringTable against those names. A
 * Cursor walks the script, passing over blanks, comments and preprocessor lines, and ReadText
 * turns each quoted UTF-8 text into a wide string. Every error carries a line, and load errors
 * also carry the file.
 */
#include "explain/string_table.h"

#include <cstdint>
#include <fstream>
#include <optional>

#include "formats/text_units.h"

namespace mf::explain {
namespace {

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal or 0x hexadecimal number from 0 to 65535.
std::optional<int> ParseNumber(std::string_view word) {
  // The prefix switches to base 16 only when something follows it; "0x" alone stays decimal and
  // then fails on the x.
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty()) return std::nullopt;
  long value = 0;
  for (const char c : word) {
    int digit = 0;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
    // Stopping as soon as the value passes 0xFFFF keeps the long from overflowing: "70000" fails
    // at its fifth digit.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<int>(value);
}

std::string Quoted(std::string_view word) {
  std::string out(1, '\'');
  out.append(word);
  out.push_back('\'');
  return out;
}

// Walks a script: blanks, comments and preprocessor lines are passed over between tokens.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  [[nodiscard]] std::size_t line() const noexcept { return line_; }
  // Where the last block comment opened.
  [[nodiscard]] std::size_t comment_line() const noexcept { return comment_line_; }
  [[nodiscard]] bool AtEnd() const noexcept { return pos_ >= text_.size(); }
  [[nodiscard]] char Peek(std::size_t ahead = 0) const noexcept {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  char Take() noexcept {
    const char c = text_[pos_++];
    // After a newline, and through the blanks that follow it, line_start_ stays true, so a '#'
    // after indentation still starts a preprocessor line.
    if (c == '\n') {
      ++line_;
      line_start_ = true;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      line_start_ = false;
    }
    return c;
  }

  // Passes over blanks, comments and preprocessor lines; false for a comment left open.
  [[nodiscard]] bool SkipSpace() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Take();
      } else if (c == '#' && line_start_) {
        SkipLine();
      } else if (c == '/' && Peek(1) == '/') {
        while (!AtEnd() && Peek() != '\n') Take();
      } else if (c == '/' && Peek(1) == '*') {
        // Remembered so that an unclosed comment is reported where it opened, not at the end of
        // the text.
        comment_line_ = line_;
        Take();
        Take();
        while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/')) Take();
        if (AtEnd()) return false;
        Take();
        Take();
      } else {
        return true;
      }
    }
    return true;
  }

  // A run of letters, digits and underscores; empty when none starts here.
  std::string_view Word() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsWordChar(Peek())) Take();
    return text_.substr(start, pos_ - start);
  }

 private:
  // A preprocessor line, with its continuation lines.
  void SkipLine() {
    while (!AtEnd() && Peek() != '\n') {
      // When a backslash stands just before a line feed, both are taken here, so the skip goes on
      // into the next line.
      if (Peek() == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n'))) Take();
      Take();
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t comment_line_ = 0;
  bool line_start_ = true;
};

// One code point from UTF-8 bytes whose lead byte `lead` has been taken.
std::optional<char32_t> DecodeUtf8(Cursor& cursor, unsigned char lead) {
  int extra = 0;
  char32_t cp = 0;
  char32_t least = 0;
  // Lead bytes C0, C1 and F5 to FF, and continuation bytes 80 to BF, fall to the final branch and
  // are refused.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07u, least = 0x10000;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(cursor.Peek());
    // At the end of the text Peek gives '\0', which fails this test, so a cut-off sequence is
    // refused.
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    cursor.Take();
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // Refuses overlong forms through `least`, values past U+10FFFF and surrogate halves; E2 82 AC
  // gives 0x20AC, which is at least 0x800 and is kept.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

void AppendCodePoint(std::u16string& units, char32_t cp) {
  if (cp < 0x10000) {
    units.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    // A code point above U+FFFF becomes a surrogate pair: 0x1F600 minus 0x10000 is 0xF600, giving
    // 0xD83D and 0xDE00.
    units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FFu)));
  }
}

// A quoted text at the cursor, L"..." or "...".
formats::Result<std::wstring, ScriptError> ReadText(Cursor& cursor) {
  const std::size_t line = cursor.line();
  if (cursor.Peek() == 'L' && cursor.Peek(1) == '"') cursor.Take();
  if (cursor.Peek() != '"') return ScriptError{line, "expected a quoted text"};
  cursor.Take();
  std::u16string units;
  while (true) {
    // A text must close on its own line; every error here gives the line where the text opened.
    if (cursor.AtEnd() || cursor.Peek() == '\n' || cursor.Peek() == '\r') {
      return ScriptError{line, "a text runs past the end of its line"};
    }
    const auto c = static_cast<unsigned char>(cursor.Take());
    if (c == '"') {
      // Two quotes in a row stand for one quote inside the text.
      if (cursor.Peek() != '"') break;
      cursor.Take();
      units.push_back(u'"');
    } else if (c == '\\') {
      const char e = cursor.AtEnd() ? '\0' : cursor.Take();
      if (e == '\\') {
        units.push_back(u'\\');
      } else if (e == 'n') {
        units.push_back(u'\n');
      } else if (e == 't') {
        units.push_back(u'\t');
      } else {
        return ScriptError{line, "a backslash may only stand before \\, n or t"};
      }
    } else if (c < 0x20 && c != '\t') {
      return ScriptError{line, "a control character in a text"};
    } else if (c < 0x80) {
      units.push_back(c);
    } else if (const auto cp = DecodeUtf8(cursor, c)) {
      AppendCodePoint(units, *cp);
    } else {
      return ScriptError{line, "a text is not valid UTF-8"};
    }
  }
  return formats::FromUnits(units);
}

}  // namespace

formats::Result<IdNames, ScriptError> ParseIdHeader(std::string_view text) {
  if (text.size() > kMaxScriptBytes) return ScriptError{0, "the header is too large"};
  IdNames names;
  std::map<int, std::string> numbers;
  std::size_t line = 0;
  while (!text.empty()) {
    ++line;
    // The header is taken row by row, and line counts rows from 1; a row without '\n' is the last
    // one.
    const std::size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    Cursor cursor(row);
    while (cursor.Peek() == ' ' || cursor.Peek() == '\t') cursor.Take();
    // A row that does not start with '#' after blanks is ignored, and so is any directive other
    // than define.
    if (cursor.Peek() != '#') continue;
    cursor.Take();
    while (cursor.Peek() == ' ' || cursor.Peek() == '\t') cursor.Take();
    if (cursor.Word() != "define") continue;
    while (cursor.Peek() == ' ' || cursor.Peek() == '\t') cursor.Take();
    const std::string name(cursor.Word());
    if (name.empty() || IsDigit(name[0])) return ScriptError{line, "#define without a name"};
    while (cursor.Peek() == ' ' || cursor.Peek() == '\t' || cursor.Peek() == '\r') cursor.Take();
    if (cursor.AtEnd()) continue;  // a guard
    const std::string_view value = cursor.Word();
    // A value that is not a bare number, such as an expression in parentheses or another name, is
    // an error rather than passed over.
    const auto number = ParseNumber(value);
    if (!number) return ScriptError{line, Quoted(name) + " is not defined as a number up to 65535"};
    // SkipSpace allows a trailing comment after the number; anything else after it is an error.
    if (!cursor.SkipSpace() || !cursor.AtEnd()) {
      return ScriptError{line, "more after the number of " + Quoted(name)};
    }
    // Names and numbers must both be unique, so each id maps back to one name: "A 1" followed by
    // "B 1" fails on B.
    if (!names.emplace(name, *number).second) {
      return ScriptError{line, Quoted(name) + " is defined twice"};
    }
    if (const auto [at, added] = numbers.emplace(*number, name); !added) {
      return ScriptError{line, Quoted(name) + " has the number of " + Quoted(at->second)};
    }
  }
  return names;
}

formats::Result<StringMap, ScriptError> ParseStringTable(std::string_view script,
                                                         const IdNames& names) {
  if (script.size() > kMaxScriptBytes) return ScriptError{0, "the script is too large"};
  StringMap strings;
  Cursor cursor(script);
  // Reports the line where the open comment began, as kept by the Cursor.
  const auto open_comment = [&cursor] {
    return ScriptError{cursor.comment_line(), "a comment left open"};
  };
  while (true) {
    if (!cursor.SkipSpace()) return open_comment();
    if (cursor.AtEnd()) break;
    // Between blocks only the word STRINGTABLE is accepted; any other word or punctuation ends the
    // parse with an error.
    if (cursor.Word() != "STRINGTABLE") {
      return ScriptError{cursor.line(), "only STRINGTABLE blocks are read"};
    }
    // Statements such as LANGUAGE, up to the block.
    while (true) {
      if (!cursor.SkipSpace()) return open_comment();
      if (cursor.AtEnd()) return ScriptError{cursor.line(), "STRINGTABLE without BEGIN"};
      // Either '{' or the word BEGIN opens the block; words and commas before it, as in LANGUAGE
      // x, y, are passed over unread.
      if (cursor.Peek() == '{') {
        cursor.Take();
        break;
      }
      if (cursor.Peek() == ',') {
        cursor.Take();
        continue;
      }
      const auto word = cursor.Word();
      if (word.empty()) return ScriptError{cursor.line(), "unexpected character before BEGIN"};
      if (word == "BEGIN") break;
    }
    // Entries up to the end of the block.
    while (true) {
      if (!cursor.SkipSpace()) return open_comment();
      if (cursor.AtEnd()) return ScriptError{cursor.line(), "STRINGTABLE without END"};
      // Either '}' or END closes the block, whichever form opened it.
      if (cursor.Peek() == '}') {
        cursor.Take();
        break;
      }
      const std::size_t line = cursor.line();
      const auto word = cursor.Word();
      if (word.empty()) return ScriptError{line, "expected an id"};
      if (word == "END") break;
      std::optional<int> id;
      // An id that starts with a digit must be a number; any other word must be a name from the
      // header.
      if (IsDigit(word[0])) {
        id = ParseNumber(word);
        if (!id) return ScriptError{line, Quoted(word) + " is not a number up to 65535"};
      } else if (const auto at = names.find(word); at != names.end()) {
        id = at->second;
      } else {
        return ScriptError{line, "the id " + Quoted(word) + " is not defined"};
      }
      if (!cursor.SkipSpace()) return open_comment();
      if (cursor.Peek() == ',') {
        cursor.Take();
        if (!cursor.SkipSpace()) return open_comment();
      }
      auto text = ReadText(cursor);
      if (!text) return text.error();
      // Each id may have only one text across all blocks of the script.
      if (!strings.emplace(*id, std::move(*text)).second) {
        return ScriptError{line, "the id " + Quoted(word) + " has a text already"};
      }
    }
  }
  return strings;
}

std::wstring TableTexts::Text(int id) const {
  const auto at = strings_.find(id);
  return at == strings_.end() ? std::wstring() : at->second;
}

namespace {

formats::Result<std::string, LoadError> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return LoadError{path, {0, "cannot be opened"}};
  std::string bytes;
  char buffer[4096];
  // The loop also runs for the last partial buffer, because gcount still reports the bytes taken
  // even though read failed on it.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so a huge file is refused at most one chunk past the limit.
    if (bytes.size() > kMaxScriptBytes) return LoadError{path, {0, "the file is too large"}};
  }
  // Only bad() counts as a read failure, since eof and fail are the normal end of the loop.
  if (in.bad()) return LoadError{path, {0, "cannot be read"}};
  return bytes;
}

}  // namespace

formats::Result<StringMap, LoadError> LoadStringTable(const std::filesystem::path& script,
                                                      const std::filesystem::path& header) {
  // The header comes first because the script's ids are resolved against its names; each error is
  // wrapped with the path of the file it came from.
  auto header_text = ReadFile(header);
  if (!header_text) return header_text.error();
  auto names = ParseIdHeader(*header_text);
  if (!names) return LoadError{header, names.error()};
  auto script_text = ReadFile(script);
  if (!script_text) return script_text.error();
  auto strings = ParseStringTable(*script_text, *names);
  if (!strings) return LoadError{script, strings.error()};
  return std::move(*strings);
}

}  // namespace mf::explain
