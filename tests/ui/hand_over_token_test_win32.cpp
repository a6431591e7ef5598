// The one-time token of a hand-over against real named objects: only a token that a copy made
// and still holds is taken, and only once.
#include "ui/hand_over_token_win32.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/hand_over.h"

namespace mf::ui {
namespace {

TEST(HandOverToken, OnlyTheLiveTokenIsTakenAndOnlyOnce) {
  HandOverToken token;
  ASSERT_TRUE(token.Make()) << GetLastError();
  const std::wstring text = token.text();
  ASSERT_EQ(text.size(), kHandOverTokenDigits);
  // Well formed: the argument made with it reads back as itself.
  const std::vector<std::wstring> arguments{HandOverArgument(Frame::IECP, text)};
  ASSERT_EQ(ParseHandOver(arguments), (HandOver{Frame::IECP, text}));

  EXPECT_FALSE(ClaimHandOver(L"0123456789abcdef0123456789abcdef"));  // nobody made it
  EXPECT_TRUE(ClaimHandOver(text));
  EXPECT_FALSE(ClaimHandOver(text));  // used

  // A new token is another, and once dropped it serves no more.
  ASSERT_TRUE(token.Make());
  EXPECT_NE(token.text(), text);
  const std::wstring second = token.text();
  token.Drop();
  EXPECT_TRUE(token.text().empty());
  EXPECT_FALSE(ClaimHandOver(second));
}

}  // namespace
}  // namespace mf::ui
