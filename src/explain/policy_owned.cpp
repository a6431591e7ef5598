/*
 * Turns Registry.pol records into two folded sets, one of single values and one of whole keys, and
 * answers whether a registry value or a setting's written values fall under them. Add sorts each
 * record by its folded value name. Owns checks the key set first and then the exact key and name
 * pair. OwnedValues filters what tweaks::WrittenValues reports through Owns.
 */
#include "explain/policy_owned.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "base/ascii_case.h"
#include "formats/text_units.h"

namespace mf::explain {
namespace {

// Every leading and trailing backslash goes before folding, so "\Software\X\" and "software\x"
// give one key.
std::wstring FoldKey(std::wstring_view key) {
  while (key.starts_with(L'\\')) key.remove_prefix(1);
  while (key.ends_with(L'\\')) key.remove_suffix(1);
  return base::FoldedAscii(key);
}

// Both are in lower case because they are compared with names already folded by base::FoldedAscii.
constexpr std::wstring_view kDeleteAll = L"**delvals.";
constexpr std::wstring_view kDeleteList = L"**deletevalues";

// The names a "**DeleteValues" record lists: its data is text, names separated by ';'.
std::vector<std::wstring> ListedNames(const formats::PolicyRecord& record) {
  // Group Policy reads the list as whole UTF-16 units: a stray last byte is no character.
  const auto whole = std::span(record.data).first(record.data.size() & ~std::size_t{1});
  // Data that is not valid UTF-16 gives an empty text and so no names at all.
  std::wstring text = formats::FromUnits(formats::UnitsFromLittleEndian(whole).value_or(u""));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  std::vector<std::wstring> names;
  std::size_t start = 0;
  // Each piece between semicolons is cut out and empty pieces are skipped, so "a;;b;" yields "a"
  // and "b"; the loop ends once start passes the text's end.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(L';', start), text.size());
    if (end > start) names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

void PolicyOwnership::Add(registry::Hive hive, std::span<const formats::PolicyRecord> records) {
  for (const formats::PolicyRecord& record : records) {
    Key key{hive, FoldKey(record.key)};
    const std::wstring name = base::FoldedAscii(record.value);
    if (!name.starts_with(L"**")) {
      values_.emplace(key, name);
    } else if (const auto deleted = formats::DeletedValueName(record)) {
      values_.emplace(key, base::FoldedAscii(*deleted));
    } else if (name == kDeleteAll) {
      keys_.insert(key);
    } else if (name == kDeleteList) {
      for (const std::wstring& listed : ListedNames(record))
        values_.emplace(key, base::FoldedAscii(listed));
    }
  }
}

bool PolicyOwnership::Owns(const registry::ValuePath& value) const {
  Key key{value.hive, FoldKey(value.key)};
  if (keys_.contains(key)) return true;
  return values_.contains({std::move(key), base::FoldedAscii(value.value)});
}

std::vector<registry::ValuePath> PolicyOwnership::OwnedValues(const tweaks::Setting& setting,
                                                              registry::Gateway& gateway) const {
  std::vector<registry::ValuePath> owned;
  // With nothing owned, the setting's written values are not asked for at all.
  if (empty()) return owned;
  for (registry::ValuePath& value : tweaks::WrittenValues(setting, gateway)) {
    if (Owns(value)) owned.push_back(std::move(value));
  }
  return owned;
}

bool PolicyOwnership::Owns(const tweaks::Setting& setting, registry::Gateway& gateway) const {
  // Builds the whole owned list only to test it for emptiness.
  return !OwnedValues(setting, gateway).empty();
}

}  // namespace mf::explain
