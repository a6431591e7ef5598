// ASCII letter case: only A to Z fold, whatever the locale would fold onto them.
#include "base/ascii_case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mf::base {
namespace {

TEST(AsciiCase, OnlyTheLettersAToZFold) {
  EXPECT_EQ(FoldedAscii(L"HKEY_Current_USER\\Run-1.EXE"), L"hkey_current_user\\run-1.exe");
  // Letters beyond ASCII stay as they are: long s, dotless i, Kelvin sign, A with grave.
  EXPECT_EQ(FoldedAscii(L"\u017F\u0131\u212A\u00C0"), L"\u017F\u0131\u212A\u00C0");
  // The neighbours of the letters stay too.
  EXPECT_EQ(FoldedAscii(L"@[`{"), L"@[`{");
  static_assert(FoldAscii(u'Q') == u'q' && FoldAscii(u'q') == u'q');
}

TEST(AsciiCase, ComparesAndMatchesPrefixesInEitherCase) {
  struct Case {
    std::wstring_view text, other;
    bool equal, starts;
  };
  const Case cases[] = {
      {L"Machine", L"MACHINE", true, true},
      {L"Machines", L"machine", false, true},
      {L"Mach", L"machine", false, false},
      {L"HKEY_CLA\u017F\u017FES_ROOT", L"HKEY_CLASSES_ROOT", false, false},
      {L"", L"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " " << c.other.size());
    EXPECT_EQ(EqualsIgnoringCase(c.text, c.other), c.equal);
    EXPECT_EQ(StartsWithIgnoringCase(c.text, c.other), c.starts);
  }
  EXPECT_TRUE(StartsWithIgnoringCase(std::u16string_view(u"DWORD:1"), u"dword:"));
  EXPECT_FALSE(EqualsIgnoringCase(std::u16string_view(u"hex(2)"), u"HEX(7)"));
}

}  // namespace
}  // namespace mf::base
