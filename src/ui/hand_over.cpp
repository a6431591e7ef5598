/*
 * Builds and reads the single hand-over argument, accepting it only when the token is exactly
 * kHandOverTokenDigits lower-case hex digits and the name is a frame name from the page table.
 */
#include "ui/hand_over.h"

#include <algorithm>

#include "tweaks/page_table.h"

namespace mf::ui {
namespace {

bool IsToken(std::wstring_view token) {
  return token.size() == kHandOverTokenDigits &&
         std::all_of(token.begin(), token.end(), [](wchar_t c) {
           // Upper-case hex fails, so each token has one spelling and the event name made from it
           // matches.
           return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
         });
}

}  // namespace

std::wstring HandOverArgument(Frame page, std::wstring_view token) {
  if (!PageOfFrame(page) || !IsToken(token)) return {};
  return std::wstring(kHandOverPrefix) + std::wstring(FrameName(page)) + L":" + std::wstring(token);
}

std::optional<HandOver> ParseHandOver(std::span<const std::wstring> arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::wstring_view argument = arguments[0];
  if (!argument.starts_with(kHandOverPrefix)) return std::nullopt;
  const std::wstring_view rest = argument.substr(kHandOverPrefix.size());
  const auto colon = rest.find(L':');
  if (colon == std::wstring_view::npos) return std::nullopt;
  const std::wstring_view name = rest.substr(0, colon);
  // Everything after the first colon is the token, so a second colon fails IsToken, since ':' is
  // no hex digit.
  const std::wstring_view token = rest.substr(colon + 1);
  if (!IsToken(token)) return std::nullopt;
  // Names compare exactly, so a frame name in another letter case finds no page.
  for (const tweaks::PageRow& page : tweaks::kPageTable) {
    if (page.info.frame == name) return HandOver{FrameOfPage(page.id), std::wstring(token)};
  }
  return std::nullopt;
}

}  // namespace mf::ui
