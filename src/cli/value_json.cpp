/*
 * Builds the JSON for a stored registry value: the type's name, plus the data under one key chosen
 * by type and size. Bytes whose size does not fit their type fall back to hex. Numbers are read
 * little-endian, and strings and lists are decoded from UTF-16 units.
 */
#include "cli/value_json.h"

#include <cstdint>
#include <string>

#include "cli/setting_text.h"
#include "formats/text_units.h"
#include "registry/value_text.h"

namespace mf::cli {
namespace {

using registry::ValueType;

std::uint64_t LittleEndian(const std::vector<std::uint8_t>& data) {
  std::uint64_t n = 0;
  // Walks from the last byte to the first so the first byte ends up lowest: bytes 01 00 00 00 give
  // 1.
  for (std::size_t i = data.size(); i-- > 0;) n = (n << 8) | data[i];
  return n;
}

std::string Hex(const std::vector<std::uint8_t>& data) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (const std::uint8_t byte : data) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

// `data` is whole UTF-16 units.
Json List(const std::vector<std::uint8_t>& data) {
  // Undecodable data gives an empty unit string and so an empty list.
  const std::u16string units = formats::UnitsFromLittleEndian(data).value_or(std::u16string());
  Json list = Json::array();
  std::size_t start = 0;
  while (start < units.size()) {
    // find gives npos when no NUL is left; clamping it to the end still lists a last text that has
    // no terminator.
    const std::size_t end = std::min(units.find(u'\0', start), units.size());
    if (end == start) break;  // the empty text that ends the list
    list.push_back(
        JsonText(formats::FromUnits(std::u16string_view(units).substr(start, end - start))));
    // Texts after an empty one are never reached.
    start = end + 1;
  }
  return list;
}

}  // namespace

Json ValueJson(const registry::RawValue& value) {
  Json out = Json::object();
  out["type"] = JsonText(registry::TypeName(value.type));
  const auto type = static_cast<ValueType>(value.type);
  const std::size_t size = value.data.size();
  // Sizes are checked so that, say, a 3-byte DWORD goes to hex instead of being read as a number.
  if ((type == ValueType::Dword && size == 4) || (type == ValueType::Qword && size == 8)) {
    out["number"] = LittleEndian(value.data);
  } else if ((type == ValueType::String || type == ValueType::ExpandString) && size % 2 == 0) {
    out["text"] = JsonText(registry::ValueText(value));
  } else if (type == ValueType::MultiString && size % 2 == 0) {
    out["list"] = List(value.data);
  } else {
    out["hex"] = Hex(value.data);
  }
  return out;
}

Json ValueJson(const std::optional<registry::RawValue>& value) {
  return value ? ValueJson(*value) : Json(nullptr);
}

}  // namespace mf::cli
