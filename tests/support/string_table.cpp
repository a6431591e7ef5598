/*
 * Reads resource-script string tables into a map from numeric id to wide text, resolving symbolic
 * ids through a header of #define lines. LoadStringTable reads the header first, because
 * ParseStringTable needs the IdNames that ParseIdHeader builds. TableReader then walks the script
 * block by block with a Cursor that skips blanks, comments and preprocessor lines. Texts are
 * gathered as UTF-8 bytes, checked, and converted to wide strings. Each failure becomes a
 * ScriptError with a line, or a LoadError that adds the file's path.
 */
#include "support/string_table.h"

#include <cstdint>
#include <optional>

#include "explain/file_bytes.h"
#include "formats/utf8.h"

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
  int base = 10;
  // The number is hexadecimal only when something follows the 0x: 0x alone stays decimal and then
  // fails on the x, while 0x1F gives 31.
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
    // The check runs after every digit, so 65536 is refused on its last digit and a long string
    // cannot overflow.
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
  // Take keeps the line count and notes whether only blanks have been seen since the last newline,
  // which SkipSpace uses to tell a directive's # from any other.
  char Take() noexcept {
    const char c = text_[pos_++];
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
        // A # counts as a directive only at the start of a line, with at most blanks before it.
        SkipLine();
      } else if (c == '/' && Peek(1) == '/') {
        while (!AtEnd() && Peek() != '\n') Take();
      } else if (c == '/' && Peek(1) == '*') {
        // The line is recorded before skipping, so an unclosed comment is reported where it opened
        // rather than at the end of the text.
        comment_line_ = line_;
        Take();
        Take();
        while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/')) Take();
        // Reaching the end inside the comment returns false, with the cursor left at the end.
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
      // For a backslash right before \n, the backslash is taken here and the newline by the Take
      // below, so the loop carries on into the next line.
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

// The character an escape stands for, after its backslash: \\, \", \n or \t.
std::optional<char> Escaped(char e) {
  switch (e) {
    case '\\':
    case '"':
      return e;
    case 'n':
      return '\n';
    case 't':
      return '\t';
    default:
      return std::nullopt;
  }
}

// One quoted piece at the cursor, L"..." or "...", appended to `bytes` as its UTF-8 bytes.
std::optional<ScriptError> ReadPiece(Cursor& cursor, std::string& bytes) {
  // The starting line is kept so that errors point at where the text began.
  const std::size_t line = cursor.line();
  if (cursor.Peek() == 'L' && cursor.Peek(1) == '"') cursor.Take();
  if (cursor.Peek() != '"') return ScriptError{line, "expected a quoted text"};
  cursor.Take();
  while (true) {
    if (cursor.AtEnd() || cursor.Peek() == '\n' || cursor.Peek() == '\r') {
      return ScriptError{line, "a text runs past the end of its line"};
    }
    const auto c = static_cast<unsigned char>(cursor.Take());
    // Two quotes in a row stand for one quote character, so "a""b" yields a"b; a single quote
    // followed by anything else closes the piece.
    if (c == '"' && cursor.Peek() != '"') return std::nullopt;
    if (c == '"') {
      cursor.Take();
      bytes += '"';
    } else if (c == '\\') {
      // At the end of the text the escape sees '\0', which Escaped refuses.
      const auto e = Escaped(cursor.AtEnd() ? '\0' : cursor.Take());
      if (!e) return ScriptError{line, "a backslash may only stand before \\, \", n or t"};
      bytes += *e;
    } else if (c < 0x20 && c != '\t') {
      return ScriptError{line, "a control character in a text"};
    } else {
      bytes += static_cast<char>(c);
    }
  }
}

void SkipBlanks(Cursor& cursor) {
  while (cursor.Peek() == ' ' || cursor.Peek() == '\t' || cursor.Peek() == '\r') cursor.Take();
}

// A text at the cursor: one quoted piece, or several on one line, which are joined.
base::Result<std::wstring, ScriptError> ReadText(Cursor& cursor) {
  const std::size_t line = cursor.line();
  std::string bytes;
  do {
    if (auto error = ReadPiece(cursor, bytes)) return *error;
    // Only blanks are skipped between pieces, not line breaks, so pieces join only on one line:
    // "ab" "cd" gives abcd.
    SkipBlanks(cursor);
  } while (cursor.Peek() == '"' || (cursor.Peek() == 'L' && cursor.Peek(1) == '"'));
  // UTF-8 is checked on the joined bytes, so a character split across two pieces is still
  // accepted.
  if (formats::InvalidUtf8At(bytes) != std::string::npos) {
    return ScriptError{line, "a text is not valid UTF-8"};
  }
  return formats::FromUtf8(bytes);
}

// One "#define NAME NUMBER" line: the pair; nothing for any other line and for a guard.
using Define = std::optional<std::pair<std::string, int>>;
base::Result<Define, ScriptError> ReadDefine(std::string_view row, std::size_t line) {
  Cursor cursor(row);
  SkipBlanks(cursor);
  // Lines that are not directives, and directives other than define, give no pair and no error.
  if (cursor.Peek() != '#') return Define();
  cursor.Take();
  SkipBlanks(cursor);
  if (cursor.Word() != "define") return Define();
  SkipBlanks(cursor);
  std::string name(cursor.Word());
  if (name.empty() || IsDigit(name[0])) return ScriptError{line, "#define without a name"};
  SkipBlanks(cursor);
  // A name with nothing after it, as in an include guard, gives no pair.
  if (cursor.AtEnd()) return Define();  // a guard
  const auto number = ParseNumber(cursor.Word());
  if (!number) return ScriptError{line, Quoted(name) + " is not defined as a number up to 65535"};
  // Only blanks or a comment may follow the number: #define A 5 // x passes, while #define A 5 6
  // is refused.
  if (!cursor.SkipSpace() || !cursor.AtEnd()) {
    return ScriptError{line, "more after the number of " + Quoted(name)};
  }
  return Define({std::move(name), *number});
}

// A script's STRINGTABLE blocks, read block by block and entry by entry.
class TableReader {
 public:
  TableReader(std::string_view script, const IdNames& names) : cursor_(script), names_(names) {}

  base::Result<StringMap, ScriptError> Run() {
    while (true) {
      // Each pass of the loop reads one STRINGTABLE block; anything else at the top level is
      // refused.
      if (!cursor_.SkipSpace()) return OpenComment();
      if (cursor_.AtEnd()) return std::move(strings_);
      if (cursor_.Word() != "STRINGTABLE") {
        return ScriptError{cursor_.line(), "only STRINGTABLE blocks are read"};
      }
      if (auto error = SkipToBlock()) return *error;
      while (true) {
        auto entry = ReadEntry();
        if (!entry) return entry.error();
        // ReadEntry returns false at END or '}', which closes the block.
        if (!*entry) break;
      }
    }
  }

 private:
  [[nodiscard]] ScriptError OpenComment() const {
    return {cursor_.comment_line(), "a comment left open"};
  }

  // Statements such as LANGUAGE, up to BEGIN or '{'.
  std::optional<ScriptError> SkipToBlock() {
    while (true) {
      if (!cursor_.SkipSpace()) return OpenComment();
      if (cursor_.AtEnd()) return ScriptError{cursor_.line(), "STRINGTABLE without BEGIN"};
      // Commas between LANGUAGE arguments are passed over; a '{' opens the block just as BEGIN
      // does.
      if (cursor_.Peek() == '{' || cursor_.Peek() == ',') {
        if (cursor_.Take() == '{') return std::nullopt;
        continue;
      }
      const auto word = cursor_.Word();
      if (word.empty()) return ScriptError{cursor_.line(), "unexpected character before BEGIN"};
      if (word == "BEGIN") return std::nullopt;
    }
  }

  base::Result<int, ScriptError> Resolve(std::string_view word, std::size_t line) const {
    // word is never empty here, because ReadEntry refuses an empty word first. A leading digit
    // means a number; anything else is a name looked up among the header's names.
    if (IsDigit(word[0])) {
      if (const auto id = ParseNumber(word)) return *id;
      return ScriptError{line, Quoted(word) + " is not a number up to 65535"};
    }
    if (const auto at = names_.find(word); at != names_.end()) return at->second;
    return ScriptError{line, "the id " + Quoted(word) + " is not defined"};
  }

  // One entry: true when read, false at the end of the block.
  base::Result<bool, ScriptError> ReadEntry() {
    if (!cursor_.SkipSpace()) return OpenComment();
    if (cursor_.AtEnd()) return ScriptError{cursor_.line(), "STRINGTABLE without END"};
    if (cursor_.Peek() == '}') {
      cursor_.Take();
      return false;
    }
    const std::size_t line = cursor_.line();
    const auto word = cursor_.Word();
    if (word.empty()) return ScriptError{line, "expected an id"};
    if (word == "END") return false;
    const auto id = Resolve(word, line);
    if (!id) return id.error();
    if (!cursor_.SkipSpace()) return OpenComment();
    // The comma between id and text is optional.
    if (cursor_.Peek() == ',') cursor_.Take();
    if (!cursor_.SkipSpace()) return OpenComment();
    auto text = ReadText(cursor_);
    if (!text) return text.error();
    // Ids are compared after they are resolved, so a second entry for the same id is refused
    // whether it is written as a number or a name.
    if (!strings_.emplace(*id, std::move(*text)).second) {
      return ScriptError{line, "the id " + Quoted(word) + " has a text already"};
    }
    return true;
  }

  Cursor cursor_;
  const IdNames& names_;
  StringMap strings_;
};

}  // namespace

base::Result<IdNames, ScriptError> ParseIdHeader(std::string_view text) {
  if (text.size() > kMaxScriptBytes) return ScriptError{0, "the header is too large"};
  IdNames names;
  std::map<int, std::string> numbers;
  for (std::size_t line = 1; !text.empty(); ++line) {
    const std::size_t end = text.find('\n');
    const auto define = ReadDefine(text.substr(0, end), line);
    // When no newline remains, the rest is the last line and the whole text is consumed, which
    // ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!define) return define.error();
    if (!*define) continue;
    const auto& [name, number] = **define;
    if (!names.emplace(name, number).second) {
      return ScriptError{line, Quoted(name) + " is defined twice"};
    }
    // Numbers must be unique too, so two names for one id are refused, and the message names the
    // earlier name.
    if (const auto [at, added] = numbers.emplace(number, name); !added) {
      return ScriptError{line, Quoted(name) + " has the number of " + Quoted(at->second)};
    }
  }
  return names;
}

base::Result<StringMap, ScriptError> ParseStringTable(std::string_view script,
                                                      const IdNames& names) {
  if (script.size() > kMaxScriptBytes) return ScriptError{0, "the script is too large"};
  return TableReader(script, names).Run();
}

std::wstring TableTexts::Text(int id) const {
  const auto at = strings_.find(id);
  // An id with no text reads as an empty string.
  return at == strings_.end() ? std::wstring() : at->second;
}

namespace {

base::Result<std::string, LoadError> ReadFile(const std::filesystem::path& path) {
  FileBytes file = ReadFileBytes(path.native(), kMaxScriptBytes);
  if (file.status != FileStatus::Read) return LoadError{path, {0, FileProblem(file.status)}};
  return std::string(file.bytes.begin(), file.bytes.end());
}

}  // namespace

base::Result<StringMap, LoadError> LoadStringTable(const std::filesystem::path& script,
                                                   const std::filesystem::path& header) {
  // The header comes first because the script's symbolic ids can only be resolved with its names;
  // each error carries the path of the file it came from.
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
