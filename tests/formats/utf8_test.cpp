// UTF-8 to and from wide text: well-formed text both ways, and each malformed byte replaced.
#include "formats/utf8.h"

#include <gtest/gtest.h>

namespace mf::formats {
namespace {

TEST(Utf8, WellFormedTextGoesBothWaysUnchanged) {
  using namespace std::string_literals;
  // Mixes 1-, 2-, 3- and 4-byte encodings with an embedded NUL; the `s` literal keeps the NUL and
  // the z after it, which a plain wide-pointer constructor would drop.
  const std::wstring text = L"a\u00e9\u20ac\u65e5\U0001F600\u0000z"s;
  const std::string bytes = ToUtf8(text);
  // Byte count: a 1, é 2, € 3, 日 3, the emoji 4, NUL 1, z 1, which makes 15; the explicit length
  // keeps the NUL inside.
  EXPECT_EQ(bytes, std::string("a\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5\xF0\x9F\x98\x80\0z", 15));
  EXPECT_EQ(FromUtf8(bytes), text);
  EXPECT_TRUE(IsUtf8(bytes));
}

struct Malformed {
  std::string bytes;
  std::wstring text;
};

class Utf8Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(Utf8Malformed, EachBadByteBecomesOneReplacementCharacter) {
  EXPECT_EQ(FromUtf8(GetParam().bytes), GetParam().text);
  EXPECT_FALSE(IsUtf8(GetParam().bytes));
}

// Each byte of an ill-formed sequence gets its own replacement, not one per sequence: the overlong
// pair gives two, the encoded surrogate three, the four-byte value past U+10FFFF four, and a
// cut-short lead keeps the following 'a' intact.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Malformed,
    ::testing::Values(Malformed{"a\x80"
                                "b",
                                L"a\uFFFDb"},        // stray continuation
                      Malformed{"\xC3", L"\uFFFD"},  // cut short at the end
                      Malformed{"\xE6\x97"
                                "a",
                                L"\uFFFD\uFFFDa"},                       // cut short before a
                      Malformed{"\xC0\xAF", L"\uFFFD\uFFFD"},            // overlong '/'
                      Malformed{"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // a surrogate
                      Malformed{"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // > U+10FFFF
                      Malformed{"\xFF", L"\uFFFD"}));

TEST(Utf8, UnpairedSurrogatesBecomeReplacementCharacters) {
  std::wstring text = L"a";
  // A lone high surrogate between letters encodes as EF BF BD (U+FFFD) rather than as a three-byte
  // encoding of the surrogate itself.
  text.push_back(static_cast<wchar_t>(0xD800));
  text += L"b";
  EXPECT_EQ(ToUtf8(text),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace mf::formats
