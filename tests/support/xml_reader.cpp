/*
 * Parses policy-definition XML into an XmlElement tree by recursive descent. ParseXml checks the
 * size and the UTF-8, widens the bytes and hands them to Parser::Document. Document checks every
 * character, skips an XML declaration and the comments around the root, then reads the root
 * element. The element, attribute, text and end-tag steps all advance one cursor pos_ over the
 * text s_. Each returns an optional XmlError at the first fault, which its caller passes straight
 * up, so nothing is read past a fault.
 */
#include "support/xml_reader.h"

#include <array>
#include <optional>

#include "formats/utf8.h"
#include "formats/xml.h"

namespace mf::formats {
namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

class Parser {
 public:
  explicit Parser(std::wstring text) : s_(std::move(text)) {}

  base::Result<XmlElement, XmlError> Document() {
    // After decoding, a byte-order mark is one wide character, so the cursor starts past it; Fault
    // still counts it as a column.
    if (s_.starts_with(L"\uFEFF")) pos_ = 1;
    // Every character is checked once up front, so the later steps never test for characters XML
    // does not allow.
    for (std::size_t i = pos_; i < s_.size(); ++i) {
      if (!IsXmlCharAt(s_, i)) return Fault(i, L"a character that XML does not allow");
    }
    // A declaration is taken only when "<?xml" is followed by a blank; "<?xml-stylesheet" is not
    // one and falls to Misc, which refuses it as a processing instruction.
    if (s_.compare(pos_, 5, L"<?xml") == 0 && pos_ + 5 < s_.size() && IsBlank(s_[pos_ + 5])) {
      // The declaration's contents are not checked; the cursor jumps past the first "?>".
      const std::size_t end = s_.find(L"?>", pos_);
      if (end == std::wstring::npos) return Fault(pos_, L"the XML declaration has no end");
      pos_ = end + 2;
    }
    if (auto fault = Misc()) return *fault;
    // An empty or all-blank document leaves pos_ at the end and fails here.
    if (pos_ >= s_.size() || s_[pos_] != L'<') return Fault(pos_, L"no root element");
    XmlElement root;
    if (auto fault = Element(root, 1)) return *fault;
    if (auto fault = Misc()) return *fault;
    if (pos_ < s_.size()) return Fault(pos_, L"text after the root element");
    return root;
  }

 private:
  // The faults are returned as a value that converts to the result.
  [[nodiscard]] XmlError Fault(std::size_t at, std::wstring message) const {
    XmlError e;
    e.line = 1;
    e.column = 1;
    for (std::size_t i = 0; i < at && i < s_.size(); ++i) {
      if (s_[i] == L'\n') {
        ++e.line;
        e.column = 1;
      } else {
        ++e.column;
      }
    }
    e.message = std::move(message);
    return e;
  }

  // Counts lines the same way Fault does, without the column; it gives each element's line.
  [[nodiscard]] std::size_t LineAt(std::size_t at) const {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) line += s_[i] == L'\n' ? 1 : 0;
    return line;
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
  }

  // Blanks and comments between the parts of the document; what else may not stand there.
  std::optional<XmlError> Misc() {
    for (;;) {
      SkipBlanks();
      if (s_.compare(pos_, 4, L"<!--") == 0) {
        if (auto fault = Comment()) return fault;
        continue;
      }
      if (s_.compare(pos_, 2, L"<!") == 0) {
        return Fault(pos_, L"a document type declaration, which policy files do not have");
      }
      if (s_.compare(pos_, 2, L"<?") == 0) return Fault(pos_, L"a processing instruction");
      return std::nullopt;
    }
  }

  std::optional<XmlError> Comment() {
    // The first "--" after "<!--" must begin "-->". In "<!-- a -- b -->" the fault is at the inner
    // "--".
    const std::size_t end = s_.find(L"--", pos_ + 4);
    if (end == std::wstring::npos) return Fault(pos_, L"a comment with no end");
    if (s_.compare(end, 3, L"-->") != 0) return Fault(end, L"\"--\" inside a comment");
    pos_ = end + 3;
    return std::nullopt;
  }

  std::optional<XmlError> Name(std::wstring& out) {
    const std::size_t start = pos_;
    if (pos_ >= s_.size() || !IsXmlNameStart(s_[pos_])) return Fault(pos_, L"a name was expected");
    while (pos_ < s_.size() && IsXmlNameChar(s_[pos_])) ++pos_;
    out.assign(s_, start, pos_ - start);
    return std::nullopt;
  }

  // A reference at '&': appends its character.
  std::optional<XmlError> Reference(std::wstring& out) {
    const std::size_t start = pos_;
    const std::size_t end = s_.find(L';', pos_);
    // The ';' must come within 12 characters of the '&' (for "&amp;" the distance is 4). So a
    // stray '&' far from any ';' is refused, not read as a long name.
    if (end == std::wstring::npos || end - pos_ > 12) {
      return Fault(start, L"a '&' that starts no reference");
    }
    const std::wstring_view ref = std::wstring_view(s_).substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    static constexpr std::array<std::pair<std::wstring_view, wchar_t>, 5> kNamed{
        {{L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}}};
    for (const auto& [name, c] : kNamed) {
      if (ref == name) {
        out += c;
        return std::nullopt;
      }
    }
    // Past the five named references, only "#" followed by at least one character can be valid,
    // which keeps number[0] in range in CharacterCode.
    if (ref.size() < 2 || ref[0] != L'#') return Fault(start, L"an unknown reference");
    std::wstring fault;
    const std::uint32_t code = CharacterCode(ref.substr(1), fault);
    // CharacterCode may still return a code when it sets a fault, so the fault is tested first and
    // the code is then dropped.
    if (!fault.empty()) return Fault(start, std::move(fault));
    AppendCode(out, code);
    return std::nullopt;
  }

  // The code of "N" or "xN" in a character reference; `fault` says why there is none.
  static std::uint32_t CharacterCode(std::wstring_view number, std::wstring& fault) {
    const bool hex = number[0] == L'x';
    const std::wstring_view digits = number.substr(hex ? 1 : 0);
    if (digits.empty()) {
      fault = L"a character reference without digits";
      return 0;
    }
    std::uint32_t code = 0;
    for (const wchar_t c : digits) {
      const int digit = DigitOf(c, hex);
      if (digit < 0) {
        fault = L"a character reference with a wrong digit";
        return 0;
      }
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
      // The check runs after each digit, so code never exceeds 0x10FFFF times 16 plus 15 and
      // cannot wrap in 32 bits.
      if (code > 0x10FFFF) {
        fault = L"a character reference past U+10FFFF";
        return 0;
      }
    }
    // Refused here: control characters other than tab, LF and CR, the surrogates D800 to DFFF, and
    // FFFE and FFFF.
    const bool allowed = code == 0x09 || code == 0x0A || code == 0x0D ||
                         (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
                         code >= 0x10000;
    if (!allowed) fault = L"a character reference to a character XML does not allow";
    return code;
  }

  static int DigitOf(wchar_t c, bool hex) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (hex && c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (hex && c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  }

  // A code point as one unit, or as a surrogate pair where wchar_t has 16 bits.
  static void AppendCode(std::wstring& out, std::uint32_t code) {
    // For U+1F600, 0xF600 remains after the subtraction; 0xF600 >> 10 is 0x3D, giving 0xD83D, and
    // 0xF600 & 0x3FF is 0x200, giving 0xDE00.
    if (code >= 0x10000 && sizeof(wchar_t) == 2) {
      code -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (code >> 10));
      out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<wchar_t>(code);
    }
  }

  std::optional<XmlError> Attributes(XmlElement& element) {
    for (;;) {
      // The cursor position before the blanks are skipped shows whether any blank was read, so `<a
      // b="1"c="2">` is refused at c.
      const std::size_t before = pos_;
      SkipBlanks();
      if (pos_ >= s_.size()) return Fault(pos_, L"a start tag with no end");
      // Returns with the cursor still on '>' or '/', which Element reads next.
      if (s_[pos_] == L'>' || s_[pos_] == L'/') return std::nullopt;
      if (pos_ == before) return Fault(pos_, L"a blank was expected before the attribute");
      const std::size_t at = pos_;
      std::wstring name;
      if (auto fault = Name(name)) return fault;
      // A linear search over the attributes read so far; a name given twice is refused at the
      // second one.
      if (element.Attribute(name) != nullptr) {
        return Fault(at, L"the attribute " + name + L" twice");
      }
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != L'=') return Fault(pos_, L"'=' was expected");
      ++pos_;
      SkipBlanks();
      std::wstring value;
      if (auto fault = AttributeValue(at, value)) return fault;
      element.attributes.emplace_back(std::move(name), std::move(value));
    }
  }

  // A quoted value, of the attribute that starts at `at`.
  std::optional<XmlError> AttributeValue(std::size_t at, std::wstring& value) {
    if (pos_ >= s_.size() || (s_[pos_] != L'"' && s_[pos_] != L'\'')) {
      return Fault(pos_, L"a quoted value was expected");
    }
    const wchar_t quote = s_[pos_++];
    for (;;) {
      // An unterminated value is reported at its attribute's name, not at the end of the text.
      if (pos_ >= s_.size()) return Fault(at, L"an attribute value with no end");
      const wchar_t c = s_[pos_];
      if (c == quote) break;
      if (c == L'<') return Fault(pos_, L"'<' in an attribute value");
      if (c == L'&') {
        // Reference moves the cursor past the ';' itself, so the loop continues without stepping.
        if (auto fault = Reference(value)) return fault;
        continue;
      }
      // Blanks in an attribute value read as spaces.
      value += (c == L'\t' || c == L'\n' || c == L'\r') ? L' ' : c;
      ++pos_;
    }
    // Steps over the closing quote.
    ++pos_;
    return std::nullopt;
  }

  // At '<' of a start tag. Elements nest at most kMaxXmlDepth deep, which bounds the recursion.
  std::optional<XmlError> Element(XmlElement& element,  // NOLINT(misc-no-recursion)
                                  std::size_t depth) {
    // The root is read at depth 1, so exactly kMaxXmlDepth levels are accepted.
    if (depth > kMaxXmlDepth) return Fault(pos_, L"elements nested too deep");
    element.line = LineAt(pos_);
    const std::size_t start = pos_;
    ++pos_;
    if (auto fault = Name(element.name)) return fault;
    if (auto fault = Attributes(element)) return fault;
    // Attributes returned with the cursor on '>' or '/', so this index is in range.
    if (s_[pos_] == L'/') {
      if (s_.compare(pos_, 2, L"/>") != 0) return Fault(pos_, L"'/>' was expected");
      pos_ += 2;
      return std::nullopt;
    }
    ++pos_;  // '>'
    // Character data is read one character per pass. The loop ends only at this element's end tag
    // or at a fault.
    for (;;) {
      if (pos_ >= s_.size()) {
        return Fault(start, L"the element " + element.name + L" has no end tag");
      }
      if (s_[pos_] != L'<') {
        if (auto fault = Text(element.text)) return fault;
      } else if (s_.compare(pos_, 2, L"</") == 0) {
        return EndTag(element);
      } else if (auto fault = Markup(element, depth)) {
        return fault;
      }
    }
  }

  // Character data or a reference, appended to `text`.
  std::optional<XmlError> Text(std::wstring& text) {
    const wchar_t c = s_[pos_];
    if (c == L'&') return Reference(text);
    // The two characters before '>' were already read as text, so "]]>" in character data is
    // caught when its '>' is reached.
    if (c == L'>' && pos_ >= 2 && s_.compare(pos_ - 2, 3, L"]]>") == 0) {
      return Fault(pos_, L"\"]]>\" in text");
    }
    if (c == L'\r') {
      // A CR LF or a lone CR reads as one LF.
      text += L'\n';
      // The LF of a CR LF pair is skipped here; the step below passes the CR.
      if (pos_ + 1 < s_.size() && s_[pos_ + 1] == L'\n') ++pos_;
    } else {
      text += c;
    }
    ++pos_;
    return std::nullopt;
  }

  // A comment or a child element at '<'.
  std::optional<XmlError> Markup(XmlElement& element,  // NOLINT(misc-no-recursion)
                                 std::size_t depth) {
    if (s_.compare(pos_, 4, L"<!--") == 0) return Comment();
    if (s_.compare(pos_, 2, L"<!") == 0) {
      return Fault(pos_, L"a CDATA section or declaration, which policy files do not have");
    }
    if (s_.compare(pos_, 2, L"<?") == 0) return Fault(pos_, L"a processing instruction");
    element.children.emplace_back();
    // The reference to back() stays valid during the recursion, because the child adds only to its
    // own children, never to element.children.
    return Element(element.children.back(), depth + 1);
  }

  // At "</": the end tag of `element`.
  std::optional<XmlError> EndTag(const XmlElement& element) {
    const std::size_t at = pos_;
    pos_ += 2;
    std::wstring name;
    if (auto fault = Name(name)) return fault;
    if (name != element.name) {
      return Fault(at, L"the end tag " + name + L" does not close " + element.name);
    }
    // Blanks are allowed between the end tag's name and its '>'.
    SkipBlanks();
    if (pos_ >= s_.size() || s_[pos_] != L'>') return Fault(pos_, L"'>' was expected");
    ++pos_;
    return std::nullopt;
  }

  std::wstring s_;
  std::size_t pos_ = 0;
};

}  // namespace

// Returns the first attribute of that name; the parser never stores a name twice.
const std::wstring* XmlElement::Attribute(std::wstring_view attribute) const noexcept {
  for (const auto& [key, value] : attributes) {
    if (key == attribute) return &value;
  }
  return nullptr;
}

base::Result<XmlElement, XmlError> ParseXml(std::span<const std::uint8_t> bytes) {
  // The size is checked before any copy, so a large file is refused without being widened.
  if (bytes.size() > kMaxXmlBytes) {
    return XmlError{0, 0, L"the file is larger than " + std::to_wstring(kMaxXmlBytes) + L" bytes"};
  }
  // The bytes are copied into a std::string, which IsUtf8 and FromUtf8 take.
  const std::string text(bytes.begin(), bytes.end());
  if (!IsUtf8(text)) return XmlError{0, 0, L"the file is not UTF-8"};
  return Parser(FromUtf8(text)).Document();
}

}  // namespace mf::formats
