/*
 * Puts a value in place of the first "%1" of a text; any later "%1" stays as written.
 */
#include "explain/texts.h"

namespace mf::explain {

std::wstring FillIn(std::wstring_view text, std::wstring_view value) {
  std::wstring out(text);
  if (const auto at = out.find(L"%1"); at != std::wstring::npos) out.replace(at, 2, value);
  return out;
}

}  // namespace mf::explain
