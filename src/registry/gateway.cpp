/*
 * Turns value locations into Store calls and reports each result as an Outcome, never as an
 * exception. Every value call first checks for an empty location and answers it as a bad path.
 * Throwing helpers are caught and mapped to error codes.
 */
#include "registry/gateway.h"

#include "registry/value_text.h"

#include <array>
#include <vector>

namespace mf::registry {
namespace {

// The outcome of an operation on no value at all (the default location), as of a bad path.
constexpr Outcome kNoValue{error::kBadPathname};

}  // namespace

Outcome Gateway::CreateRegistryKey(Hive hive, std::wstring_view subkey) noexcept {
  return store_.CreateKey(hive, subkey);
}

Outcome Gateway::WriteDwordValue(const ValueLocation& at, std::uint32_t value) noexcept {
  // Little-endian order, so 0x12345678 is stored as the bytes 78 56 34 12.
  const std::array<std::uint8_t, 4> bytes = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  if (at.empty()) return kNoValue;
  return store_.SetValue(at.hive, at.key, at.value, ValueType::Dword, bytes.data(), bytes.size());
}

Outcome Gateway::WriteStringValue(const ValueLocation& at, std::wstring_view text) noexcept {
  if (at.empty()) return kNoValue;
  try {
    // StringValueBytes may throw, and the catch below turns that into an invalid-parameter
    // outcome.
    const std::vector<std::uint8_t> bytes = StringValueBytes(text);
    return store_.SetValue(at.hive, at.key, at.value, ValueType::String, bytes.data(),
                           bytes.size());
  } catch (...) {
    return {error::kInvalidParameter};
  }
}

std::wstring Gateway::ReadValueText(const ValueLocation& at) noexcept {
  // Drops the outcome, so a missing and an empty value both read as empty text.
  return ReadText(at).text;
}

Gateway::TextRead Gateway::ReadText(const ValueLocation& at) noexcept {
  try {
    RawValue raw;
    const Outcome outcome = ReadValue(at, raw);
    if (!outcome.ok()) return {outcome, {}};
    return {outcome, ValueText(raw)};
  } catch (...) {
    // Building the text threw, which is reported as a memory failure.
    return {{error::kNotEnoughMemory}, {}};
  }
}

Outcome Gateway::ReadValue(const ValueLocation& at, RawValue& out) noexcept {
  if (at.empty()) return kNoValue;
  return store_.QueryValue(at.hive, at.key, at.value, out);
}

Outcome Gateway::DeleteRegistryValue(const ValueLocation& at) noexcept {
  if (at.empty()) return kNoValue;
  // A missing value counts as success, so a repeated delete does not fail.
  const Outcome outcome = store_.DeleteValue(at.hive, at.key, at.value);
  // Nothing to delete is not a failure: the value is gone either way.
  return outcome.error == error::kNotFound ? Outcome{} : outcome;
}

}  // namespace mf::registry
