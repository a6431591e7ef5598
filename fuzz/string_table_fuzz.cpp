// explain::ParseIdHeader and ParseStringTable: the input is an id header and a resource
// script, cut at the first 0xFF byte (a byte UTF-8 never has). Whatever the reader accepts,
// the same texts written back as a plain table (ids as numbers, quotes doubled, backslashes,
// new lines and tabs escaped, UTF-8) read to the same table. A refusal has a message and a
// line inside the script. Nothing crashes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/utf8.h"
#include "fuzz_support.h"
#include "support/string_table.h"

namespace {

// The table as a script of its own: wchar_t holds whole code points where this runs.
std::string Written(const mf::explain::StringMap& table) {
  std::string out = "STRINGTABLE\nBEGIN\n";
  for (const auto& [id, text] : table) {
    out += "  " + std::to_string(id) + ", \"";
    for (const wchar_t c : text) {
      switch (c) {
        case L'"':
          out += "\"\"";
          break;
        case L'\\':
          out += "\\\\";
          break;
        case L'\n':
          out += "\\n";
          break;
        case L'\t':
          out += "\\t";
          break;
        default:
          out += mf::formats::ToUtf8(std::wstring_view(&c, 1));
      }
    }
    out += "\"\n";
  }
  return out + "END\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const auto cut = all.find('\xFF');
  const std::string_view header =
      cut == std::string_view::npos ? std::string_view() : all.substr(0, cut);
  const std::string_view script = cut == std::string_view::npos ? all : all.substr(cut + 1);

  const auto names = mf::explain::ParseIdHeader(header);
  if (!names) MF_FUZZ_CHECK(!names.error().message.empty());
  const mf::explain::IdNames none;
  const auto table = mf::explain::ParseStringTable(script, names ? *names : none);
  if (!table) {
    MF_FUZZ_CHECK(!table.error().message.empty());
    MF_FUZZ_CHECK(table.error().line <=
                  1 + static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n')));
    return 0;
  }
  const auto again = mf::explain::ParseStringTable(Written(*table), none);
  MF_FUZZ_CHECK(again.ok());
  MF_FUZZ_CHECK(*again == *table);
  return 0;
}
