// Reading the small part of XML that policy definition files (ADMX and ADML) use into a tree
// of elements: what the tests and the fuzz target read the programs' files back with. Not a
// general XML library: it reads what a well-formed document without a document type
// declaration holds.
//
// Reading accepts UTF-8 with or without its byte-order mark; an XML declaration at the
// start; comments; elements with attributes in single or double quotes; character data;
// the references &lt; &gt; &amp; &quot; &apos; and &#N; &#xN;. Refused, with the line and
// column of the fault: bytes that are not UTF-8, a document type declaration, CDATA
// sections and processing instructions (none of which policy files use), a name that is
// not an XML name, an attribute given twice, an end tag that does not match, an unknown
// reference, a character XML does not allow, text outside the root element, elements
// nested deeper than kMaxXmlDepth, a file over kMaxXmlBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace mf::formats {

inline constexpr std::size_t kMaxXmlBytes = std::size_t{8} << 20;
inline constexpr std::size_t kMaxXmlDepth = 64;

struct XmlElement {
  std::wstring name;  // with its prefix, if any: "xsd:schema"
  std::vector<std::pair<std::wstring, std::wstring>> attributes;  // in document order
  std::vector<XmlElement> children;
  std::wstring text;  // the character data directly inside, pieces joined
  std::size_t line = 0;

  // The attribute's value, or null when the element has none of that name.
  [[nodiscard]] const std::wstring* Attribute(std::wstring_view attribute) const noexcept;
};

struct XmlError {
  std::size_t line = 0;    // 1-based; 0 for the file as a whole
  std::size_t column = 0;  // 1-based, in characters
  std::wstring message;
};

// The root element.
[[nodiscard]] base::Result<XmlElement, XmlError> ParseXml(std::span<const std::uint8_t> bytes);

}  // namespace mf::formats
