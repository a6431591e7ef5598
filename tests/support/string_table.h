// Reading the string table of a resource script without the resource compiler, so that
// native tests see the strings the Windows build compiles into the programs: the #define
// lines of its id header, then its STRINGTABLE blocks. What it reads is what the settings'
// script uses:
//   - `// ...` and `/* ... */` comments; lines starting with `#` are preprocessor lines
//     and skipped (the ids come from the header instead);
//   - `STRINGTABLE`, any statements up to `BEGIN` or `{` (LANGUAGE, CHARACTERISTICS), then
//     entries `ID, "text"` (the comma may be left out, the text may be L"..."), up to `END`
//     or `}`; ID is a number or a name the header defines;
//   - in a text, `""` and `\"` are a quotation mark, `\\` a backslash, `\n` and `\t` a new
//     line and a tab; several quoted pieces on one line are one text; the bytes are UTF-8.
// A script that holds its own #define lines is read by giving it as the header too.
// Anything else is refused with its line, so that a text never silently goes missing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "base/result.h"
#include "explain/texts.h"

namespace mf::explain {

// Larger scripts or headers are refused unread.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

struct ScriptError {
  std::size_t line = 0;  // from 1; 0 when the error is about the whole file
  std::string message;
};

using IdNames = std::map<std::string, int, std::less<>>;
using StringMap = std::map<int, std::wstring>;

// `#define NAME NUMBER` lines (decimal or 0x hexadecimal, 0 to 65535); `#define NAME` alone
// (a guard) and every other line are passed over. A name or a number defined twice is an
// error.
[[nodiscard]] base::Result<IdNames, ScriptError> ParseIdHeader(std::string_view text);

// Every entry of every STRINGTABLE block. An id given twice is an error.
[[nodiscard]] base::Result<StringMap, ScriptError> ParseStringTable(std::string_view script,
                                                                    const IdNames& names);

// Texts held in memory, as a parsed script gives them.
class TableTexts final : public Texts {
 public:
  explicit TableTexts(StringMap strings) : strings_(std::move(strings)) {}
  [[nodiscard]] std::wstring Text(int id) const override;
  [[nodiscard]] const StringMap& strings() const noexcept { return strings_; }

 private:
  StringMap strings_;
};

struct LoadError {
  std::filesystem::path file;
  ScriptError error;
};

// Reads and parses a script and its id header from files.
[[nodiscard]] base::Result<StringMap, LoadError> LoadStringTable(
    const std::filesystem::path& script, const std::filesystem::path& header);

}  // namespace mf::explain
