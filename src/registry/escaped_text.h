// Text that came from outside (a key or value name, a setting's id, a line of a file) as a
// message or a listing shows it. Such text may hold characters that end the line, move the
// cursor, reorder the line's characters or close a key line's brackets: echoed as they are,
// a name holding "]\r\n[HKEY_LOCAL_MACHINE\..." prints as a key line of its own. Each such
// character is shown as <U+XXXX>, its code in four hex digits, so that every name stays on
// its line and reads as what it is. Backslashes are left alone: they separate a path's keys.
#pragma once

#include <string>
#include <string_view>

namespace mf::registry {

enum class Brackets {
  Escape,  // a name that a listing shows inside or beside [KEY] lines: '[' and ']' escaped too
  Keep,    // a text that the message quotes, whose brackets cannot be taken for a key line
};

// Escaped: the C0 controls (U+0000 to U+001F, tab, CR and LF among them), DEL and the C1
// controls (U+007F to U+009F), the line and paragraph separators (U+2028, U+2029), the marks
// and overrides of the writing direction (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069), and with Brackets::Escape '[' and ']'. Everything else is kept.
[[nodiscard]] std::wstring EscapedText(std::wstring_view text,
                                       Brackets brackets = Brackets::Escape);

}  // namespace mf::registry
