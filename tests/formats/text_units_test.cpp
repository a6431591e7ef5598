#include "formats/text_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mf::formats {
namespace {

TEST(TextUnits, Windows1252KeepsEveryByte) {
  const std::vector<std::pair<std::uint8_t, char16_t>> cases = {
      {0x00, u'\0'},     {0x41, u'A'},      {0x7F, u'\u007F'}, {0x80, u'\u20AC'}, {0x81, u'\u0081'},
      {0x8D, u'\u008D'}, {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'}, {0x9F, u'\u0178'},
      {0x99, u'\u2122'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
  };
  for (const auto& [byte, unit] : cases) EXPECT_EQ(FromWindows1252(byte), unit) << int{byte};
  // No two bytes give the same character.
  std::u16string all;
  for (int b = 0; b < 256; ++b) all.push_back(FromWindows1252(static_cast<std::uint8_t>(b)));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(TextUnits, WideTextAndUtf16UnitsConvertBothWays) {
  // Units -> wide -> units is exact for any units, unpaired surrogates included.
  const std::vector<std::u16string> units = {
      u"",
      u"plain",
      u"\u00e9\u65e5",
      u"\U0001F600",
      u"\U0010FFFF",
      std::u16string{u'\xD800'},
      std::u16string{u'\xDC00', u'\xD800'},
      std::u16string{u'\xD83D', u'x', u'\xDE00'},
      std::u16string(3, u'\0'),
  };
  for (const auto& u : units) EXPECT_EQ(ToUnits(FromUnits(u)), u);
  // A pair is one character where wchar_t holds code points, two units elsewhere.
  EXPECT_EQ(FromUnits(u"\U0001F600").size(), sizeof(wchar_t) == 4 ? 1u : 2u);
  if constexpr (sizeof(wchar_t) == 4) {
    EXPECT_EQ(ToUnits(std::wstring(1, static_cast<wchar_t>(0x110000))), u"\uFFFD");
  }
  std::vector<std::uint8_t> bytes;
  AppendLittleEndian(bytes, u"A\u20AC");
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x41, 0x00, 0xAC, 0x20}));
  EXPECT_EQ(UnitsFromLittleEndian(bytes), u"A\u20AC");
  bytes.push_back(0x7F);  // half a unit: no text at all, rather than one a byte short
  EXPECT_EQ(UnitsFromLittleEndian(bytes), std::nullopt);
}

}  // namespace
}  // namespace mf::formats
