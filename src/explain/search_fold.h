// Text made comparable for finding a setting: letter case and accents taken away, so that
// "regedit", "RegEdit" and "régédit" are one word. Latin letters with diacritics (Latin-1
// and Latin Extended-A, the letters of the European languages a translation would use) give
// their base letters, combining marks are dropped, ß gives "ss"; the other characters stay as
// they are, in lower case where they are capitals of those ranges or of Greek and Cyrillic.
#pragma once

#include <string>
#include <string_view>

namespace mf::explain {

[[nodiscard]] std::wstring FoldForSearch(std::wstring_view text);

}  // namespace mf::explain
