/*
 * Sorts a SID into a kind of account from its text alone. SidParts splits the numbers after
 * "S-1-", IsSidText checks that each part is 1 to 10 decimal digits, and KindOfAccount reads the
 * authority and the first number after it to pick Person, System, Service or Other. Both public
 * functions catch any exception, such as one from the vector's growth, and answer false or Other.
 */
#include "cli/accounts.h"

#include <array>

namespace mf::cli {
namespace {

// The numbers of a SID's text after "S-1-": "5-21-1-2" gives 5, 21, 1, 2. Nothing past a
// number that is not one.
std::vector<std::wstring_view> SidParts(std::wstring_view sid) {
  std::vector<std::wstring_view> parts;
  if (!sid.starts_with(L"S-1-")) return parts;
  sid.remove_prefix(4);
  while (true) {
    const auto dash = sid.find(L'-');
    // With no dash left, substr(0, npos) takes the rest, so "S-1-" alone gives one empty part and
    // "S-1-5-" ends with an empty one; IsNumber refuses both.
    parts.push_back(sid.substr(0, dash));
    if (dash == std::wstring_view::npos) break;
    sid.remove_prefix(dash + 1);
  }
  return parts;
}

bool IsNumber(std::wstring_view text) noexcept {
  // At most 10 digits: "S-1-12345678901" is not SID text.
  if (text.empty() || text.size() > 10) return false;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
  }
  return true;
}

}  // namespace

bool IsSidText(std::wstring_view text) noexcept {
  try {
    const std::vector<std::wstring_view> parts = SidParts(text);
    if (parts.empty()) return false;
    for (const std::wstring_view part : parts) {
      if (!IsNumber(part)) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

AccountKind KindOfAccount(std::wstring_view sid) noexcept {
  // Past this check parts holds at least one part, so parts[0] is always there.
  if (!IsSidText(sid)) return AccountKind::Other;
  try {
    const std::vector<std::wstring_view> parts = SidParts(sid);
    const std::wstring_view authority = parts[0];
    const std::wstring_view first = parts.size() > 1 ? parts[1] : std::wstring_view();
    // S-1-12-1-...: an account of Microsoft Entra ID (formerly Azure AD).
    if (authority == L"12" && first == L"1" && parts.size() > 2) return AccountKind::Person;
    if (authority != L"5") return AccountKind::Other;
    if (first == L"21" && parts.size() > 2) return AccountKind::Person;
    // Only exactly two parts: "S-1-5-18" is System, while "S-1-5-18-7" falls through to Other.
    if (first == L"18" && parts.size() == 2) return AccountKind::System;
    if ((first == L"19" || first == L"20") && parts.size() == 2) return AccountKind::Service;
    constexpr std::array<std::wstring_view, 5> kServiceAuthorities{L"80", L"82", L"83", L"90",
                                                                   L"96"};
    for (const std::wstring_view service : kServiceAuthorities) {
      // Each of these needs a number after it: "S-1-5-80-1" is Service, but "S-1-5-80" alone is
      // Other.
      if (first == service && parts.size() > 2) return AccountKind::Service;
    }
  } catch (...) {
  }
  return AccountKind::Other;
}

}  // namespace mf::cli
