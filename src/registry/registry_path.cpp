/*
 * Converts locations into owned paths and formats a location back into the path text that
 * ParseRegistryPath accepts.
 */
#include "registry/registry_path.h"

#include "registry/escaped_text.h"

namespace mf::registry {

ValuePath OwnedPath(const ValueLocation& at) {
  return {at.hive, std::wstring(at.key), std::wstring(at.value)};
}

std::optional<ValuePath> ParseRegistryPath(std::wstring_view path) {
  const auto split = SplitRegistryPath(path);
  if (!split) return std::nullopt;
  return OwnedPath(*split);
}

std::wstring ValuePathText(const ValueLocation& path) {
  std::wstring text;
  // If several entries share the hive, the last one supplies the name. If none matches, the text
  // starts with the backslash alone.
  for (const auto& h : kHiveNames) {
    if (h.hive == path.hive) text = h.name;
  }
  text += L'\\';
  // An empty key gives "HIVE\Name", with no doubled backslash.
  if (!path.key.empty()) {
    text += EscapedText(path.key);
    text += L'\\';
  }
  text += EscapedText(path.value);
  return text;
}

}  // namespace mf::registry
