// Names from outside as messages show them: whatever could end a line, move the cursor,
// reorder the line or pass for a key line's bracket is shown by its code; the rest as it is.
#include "registry/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

#include "registry/read_back.h"
#include "registry/registry_path.h"

namespace mf::registry {
namespace {

TEST(EscapedText, ControlsSeparatorsDirectionMarksAndBracketsAreShownByTheirCode) {
  const struct {
    std::wstring text;
    std::wstring escaped;
    std::wstring quoted;  // with Brackets::Keep
  } cases[] = {
      {L"Disable Task Manager", L"Disable Task Manager", L"Disable Task Manager"},
      {L"a\r\nb\tc", L"a<U+000D><U+000A>b<U+0009>c", L"a<U+000D><U+000A>b<U+0009>c"},
      {std::wstring(L"nul\0end", 7), L"nul<U+0000>end", L"nul<U+0000>end"},
      {L"\x1b[31mred", L"<U+001B><U+005B>31mred", L"<U+001B>[31mred"},
      {L"del\x7f c1\x85\x9f", L"del<U+007F> c1<U+0085><U+009F>", L"del<U+007F> c1<U+0085><U+009F>"},
      {L"line\x2028para\x2029", L"line<U+2028>para<U+2029>", L"line<U+2028>para<U+2029>"},
      {L"\x202egnp.exe", L"<U+202E>gnp.exe", L"<U+202E>gnp.exe"},
      {L"\x200e\x200f\x202a\x202d\x2066\x2069", L"<U+200E><U+200F><U+202A><U+202D><U+2066><U+2069>",
       L"<U+200E><U+200F><U+202A><U+202D><U+2066><U+2069>"},
      {L"x]\r\n[HKEY_LOCAL_MACHINE\\Fake]",
       L"x<U+005D><U+000D><U+000A><U+005B>HKEY_LOCAL_MACHINE\\Fake<U+005D>",
       L"x]<U+000D><U+000A>[HKEY_LOCAL_MACHINE\\Fake]"},
      // Letters beyond ASCII, quotes, backslashes and the other separators stay.
      {L"Caf\x00e9 \x4e2d \"q\" \\ <U+000A> \x00a0\x200b",
       L"Caf\x00e9 \x4e2d \"q\" \\ <U+000A> \x00a0\x200b",
       L"Caf\x00e9 \x4e2d \"q\" \\ <U+000A> \x00a0\x200b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapedText(c.text), c.escaped);
    EXPECT_EQ(EscapedText(c.text, Brackets::Keep), c.quoted);
  }
}

// A path in a message shows its names escaped; the hive and the separators as they are.
TEST(EscapedText, APathShowsItsNamesEscaped) {
  EXPECT_EQ(ValuePathText({Hive::CurrentUser, L"Software\\A]\nB", L"v\r"}),
            L"HKEY_CURRENT_USER\\Software\\A<U+005D><U+000A>B\\v<U+000D>");
  EXPECT_EQ(ValuePathText({Hive::LocalMachine, L"", L""}), L"HKEY_LOCAL_MACHINE\\");
}

// The read-back limit: a text of 32,768 UTF-16 units and its NUL, 65,538 bytes.
TEST(ReadBack, ATextOf32768UnitsIsTheLongestThatReadsBack) {
  EXPECT_TRUE(ReadsBack(kMaxValueBytes));
  EXPECT_FALSE(ReadsBack(kMaxValueBytes + 1));
  EXPECT_TRUE(TextReadsBack(std::wstring(32768, L'x')));
  EXPECT_FALSE(TextReadsBack(std::wstring(32769, L'x')));
  // A character beyond U+FFFF is two units, wherever wchar_t holds it whole.
  const std::wstring pair = sizeof(wchar_t) == 4 ? std::wstring(1, static_cast<wchar_t>(0x1F600))
                                                 : std::wstring(L"\xD83D\xDE00");
  EXPECT_TRUE(TextReadsBack(std::wstring(32766, L'x') + pair));
  EXPECT_FALSE(TextReadsBack(std::wstring(32767, L'x') + pair));
  EXPECT_EQ(TooLargeToReadBack(80002),
            L"80,002 bytes, more than the 65,538 bytes (a text of 32,768 characters) that can be "
            L"read back");
  EXPECT_EQ(TooLargeToReadBack(1234567).substr(0, 15), L"1,234,567 bytes");
}

}  // namespace
}  // namespace mf::registry
