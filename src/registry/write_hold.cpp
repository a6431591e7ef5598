#include "registry/write_hold.h"

namespace mf::registry {

Outcome WriteHold::CreateKey(Hive hive, std::wstring_view key) noexcept {
  return held_ ? Outcome{} : target_.CreateKey(hive, key);
}

Outcome WriteHold::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                            ValueType type, const std::uint8_t* data, std::size_t size) noexcept {
  return held_ ? Outcome{} : target_.SetValue(hive, key, name, type, data, size);
}

Outcome WriteHold::QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                              RawValue& out) noexcept {
  return target_.QueryValue(hive, key, name, out);
}

Outcome WriteHold::DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept {
  return held_ ? Outcome{} : target_.DeleteValue(hive, key, name);
}

}  // namespace mf::registry
