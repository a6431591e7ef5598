/*
 * Each override forwards the call first and then appends one RecordedOp with the target's outcome,
 * so ops_ lists calls in the order they returned, failures included. SetValue records the type and
 * a copy of the requested bytes whatever the answer. The other kinds leave type 0 and data empty,
 * and QueryValue records neither the value read nor `out`.
 */
#include "registry/recording_store.h"

#include <span>

namespace mf::registry {

// Recording allocates; the functions are noexcept, so running out of memory ends the
// program at once instead of leaving a list with calls missing.

Outcome RecordingStore::CreateKey(Hive hive, std::wstring_view key) noexcept {
  const Outcome outcome = ForwardingStore::CreateKey(hive, key);
  ops_.push_back({RecordedOp::Kind::CreateKey, hive, std::wstring(key), {}, 0, {}, outcome});
  return outcome;
}

Outcome RecordingStore::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                                 ValueType type, const std::uint8_t* data,
                                 std::size_t size) noexcept {
  // The bytes are copied from the caller's buffer after the call, so the record shows what was
  // asked even when the target refused it.
  const Outcome outcome = ForwardingStore::SetValue(hive, key, name, type, data, size);
  const std::span<const std::uint8_t> bytes(data, size);
  ops_.push_back({RecordedOp::Kind::SetValue, hive, std::wstring(key), std::wstring(name),
                  static_cast<std::uint32_t>(type),
                  std::vector<std::uint8_t>(bytes.begin(), bytes.end()), outcome});
  return outcome;
}

Outcome RecordingStore::QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                                   RawValue& out) noexcept {
  const Outcome outcome = ForwardingStore::QueryValue(hive, key, name, out);
  ops_.push_back(
      {RecordedOp::Kind::QueryValue, hive, std::wstring(key), std::wstring(name), 0, {}, outcome});
  return outcome;
}

Outcome RecordingStore::DeleteValue(Hive hive, std::wstring_view key,
                                    std::wstring_view name) noexcept {
  const Outcome outcome = ForwardingStore::DeleteValue(hive, key, name);
  ops_.push_back(
      {RecordedOp::Kind::DeleteValue, hive, std::wstring(key), std::wstring(name), 0, {}, outcome});
  return outcome;
}

}  // namespace mf::registry
