/*
 * Collects #define names first, from each header in turn and then from the script, so a later
 * definition of a name replaces an earlier one. The script is then walked line by line with two
 * flags: outside a table it waits for a STRINGTABLE line, inside one it waits for BEGIN or an
 * opening brace, and each line in the block is an entry until END or a closing brace. An entry
 * splits at its first quote into an id, found by name or read as a number, and quoted text that
 * ReadQuoted unescapes and that is stored as wide text from UTF-8.
 */
#include "rc_string_table.h"

#include <cctype>
#include <sstream>

#include "formats/utf8.h"

namespace mf::test {
namespace {

// Takes only lines whose first three words are #define, a name and a value that stoi reads whole;
// base 0 reads 0x10 as 16 and 010 as 8, while (100) throws and 100L stops early, so both are
// skipped.
void ReadDefines(std::string_view text, std::map<std::string, int>& defines) {
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string directive, name, value;
    if (!(words >> directive >> name >> value) || directive != "#define") continue;
    try {
      std::size_t used = 0;
      const int n = std::stoi(value, &used, 0);
      if (used == value.size()) defines[name] = n;
    } catch (...) {
    }
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads the quoted strings at the start of `s` and joins them; false when there is none or
// one is not closed.
bool ReadQuoted(std::string_view s, std::string& out) {
  bool any = false;
  s = Trim(s);
  while (!s.empty() && s.front() == '"') {
    any = true;
    std::size_t i = 1;
    for (;; ++i) {
      // Running off the end before a closing quote makes the whole line unreadable.
      if (i >= s.size()) return false;
      const char c = s[i];
      if (c == '"') {
        if (i + 1 < s.size() && s[i + 1] == '"') {
          out += '"';
          ++i;
          continue;
        }
        break;
      }
      if (c == '\\' && i + 1 < s.size()) {
        const char e = s[++i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        continue;
      }
      out += c;
    }
    s = Trim(s.substr(i + 1));
  }
  // Text left after the last piece, such as a trailing comment, makes the line unreadable: "a" "b"
  // gives ab, while "a" x fails.
  return any && s.empty();
}

}  // namespace

RcStrings ReadRcStrings(std::string_view rc_text, const std::vector<std::string>& header_texts) {
  std::map<std::string, int> defines;
  for (const std::string& h : header_texts) ReadDefines(h, defines);
  ReadDefines(rc_text, defines);

  RcStrings result;
  std::istringstream lines{std::string(rc_text)};
  std::string raw;
  // Counts every line read, skipped ones too, so an error names the line's 1-based place in the
  // script.
  int number = 0;
  bool in_table = false, in_block = false;
  while (std::getline(lines, raw)) {
    ++number;
    std::string_view line = Trim(raw);
    if (line.empty() || line.starts_with("//") || line.starts_with("#")) continue;
    if (!in_table) {
      in_table = line == "STRINGTABLE" || line.starts_with("STRINGTABLE ");
      continue;
    }
    if (!in_block) {
      if (line == "BEGIN" || line == "{") in_block = true;
      continue;  // options such as LANGUAGE come before the block
    }
    if (line == "END" || line == "}") {
      in_table = in_block = false;
      continue;
    }
    const auto quote = line.find('"');
    std::string_view id = Trim(line.substr(0, quote));
    // Both ID, "text" and ID "text" leave just the id; with no quote the whole line becomes the
    // id, and the line is reported as an error below.
    if (id.ends_with(',')) id = Trim(id.substr(0, id.size() - 1));
    std::string text;
    int value = 0;
    bool known = false;
    if (const auto d = defines.find(std::string(id)); d != defines.end()) {
      value = d->second;
      known = true;
    } else {
      try {
        std::size_t used = 0;
        value = std::stoi(std::string(id), &used, 0);
        known = used == id.size();
      } catch (...) {
      }
    }
    if (quote == std::string_view::npos || !known || !ReadQuoted(line.substr(quote), text)) {
      result.errors.push_back("line " + std::to_string(number) + ": " + std::string(line));
      continue;
    }
    // A repeated id keeps the last text.
    result.strings[value] = formats::FromUtf8(text);
  }
  return result;
}

}  // namespace mf::test
