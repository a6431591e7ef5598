/*
 * Answers creations, writes and deletions with a default Outcome while held_ is set, and forwards
 * them otherwise. held_ changes only through Scope, which restores the earlier value, so nested
 * scopes keep holding until the outermost one ends.
 */
#include "registry/write_hold.h"

namespace mf::registry {

Outcome WriteHold::CreateKey(Hive hive, std::wstring_view key) noexcept {
  return held_ ? Outcome{} : ForwardingStore::CreateKey(hive, key);
}

Outcome WriteHold::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                            ValueType type, const std::uint8_t* data, std::size_t size) noexcept {
  return held_ ? Outcome{} : ForwardingStore::SetValue(hive, key, name, type, data, size);
}

Outcome WriteHold::DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept {
  return held_ ? Outcome{} : ForwardingStore::DeleteValue(hive, key, name);
}

}  // namespace mf::registry
