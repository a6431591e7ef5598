// The string table of a resource script (.rc), read from its text, so that native tests see
// the strings the Windows build compiles into the programs. Understands STRINGTABLE blocks
// (BEGIN/END or braces) of `ID, "text"` lines, ids as numbers or as names #defined in the
// script or in the headers given, the escapes \n \t \\ \" and a doubled "" for a quote, and
// several quoted pieces on one line joined into one string.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mf::test {

// The strings by id; a line it cannot read is an error with its number.
struct RcStrings {
  std::map<int, std::wstring> strings;
  std::vector<std::string> errors;
};

[[nodiscard]] RcStrings ReadRcStrings(std::string_view rc_text,
                                      const std::vector<std::string>& header_texts = {});

}  // namespace mf::test
