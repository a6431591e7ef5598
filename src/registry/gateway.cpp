#include "registry/gateway.h"

#include "registry/registry_path.h"
#include "registry/value_text.h"

#include <array>
#include <vector>

namespace mf::registry {
namespace {

Outcome WriteRaw(Store& store, std::wstring_view path, ValueType type, const std::uint8_t* data,
                 std::size_t size) noexcept {
  try {
    const auto parsed = ParseRegistryPath(path);
    if (!parsed) return {error::kBadPathname};
    return store.SetValue(parsed->hive, parsed->key, parsed->value, type, data, size);
  } catch (...) {
    return {error::kInvalidParameter};
  }
}

}  // namespace

Outcome Gateway::CreateRegistryKey(std::uint32_t hive_handle, std::wstring_view subkey) noexcept {
  const auto hive = HiveFromHandle(hive_handle);
  if (!hive) return {error::kInvalidParameter};
  return store_.CreateKey(*hive, subkey);
}

Outcome Gateway::WriteDwordValue(std::wstring_view path, std::uint32_t value) noexcept {
  const std::array<std::uint8_t, 4> bytes = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return WriteRaw(store_, path, ValueType::Dword, bytes.data(), bytes.size());
}

Outcome Gateway::WriteStringValue(std::wstring_view path, std::wstring_view text) noexcept {
  try {
    const std::vector<std::uint8_t> bytes = StringValueBytes(text);
    return WriteRaw(store_, path, ValueType::String, bytes.data(), bytes.size());
  } catch (...) {
    return {error::kInvalidParameter};
  }
}

std::wstring Gateway::ReadValueText(std::wstring_view path) noexcept {
  return ReadText(path).text;
}

Gateway::TextRead Gateway::ReadText(std::wstring_view path) noexcept {
  try {
    RawValue raw;
    const Outcome outcome = ReadValue(path, raw);
    if (!outcome.ok()) return {outcome, {}};
    return {outcome, ValueText(raw)};
  } catch (...) {
    return {{error::kNotEnoughMemory}, {}};
  }
}

Outcome Gateway::ReadValue(std::wstring_view path, RawValue& out) noexcept {
  try {
    const auto parsed = ParseRegistryPath(path);
    if (!parsed) return {error::kBadPathname};
    return store_.QueryValue(parsed->hive, parsed->key, parsed->value, out);
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

Outcome Gateway::DeleteRegistryValue(std::uint32_t hive_handle, std::wstring_view subkey,
                                     std::wstring_view value_name) noexcept {
  const auto hive = HiveFromHandle(hive_handle);
  if (!hive) return {error::kInvalidParameter};
  const Outcome outcome = store_.DeleteValue(*hive, subkey, value_name);
  // Nothing to delete is not a failure: the value is gone either way.
  return outcome.error == error::kNotFound ? Outcome{} : outcome;
}

}  // namespace mf::registry
