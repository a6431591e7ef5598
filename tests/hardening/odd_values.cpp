#include "odd_values.h"

#include "registry/memory_store.h"

namespace mf::test {
namespace {

using registry::RawValue;
using registry::ValueType;

RawValue Raw(ValueType type, std::vector<std::uint8_t> data) {
  return {static_cast<std::uint32_t>(type), std::move(data)};
}

// UTF-16LE units of `s` exactly, without adding a terminator.
std::vector<std::uint8_t> Units(std::wstring_view s) {
  auto bytes = registry::StringBytes(s);
  bytes.resize(bytes.size() - 2);
  return bytes;
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

std::vector<OddValue> OddValues() {
  const RawValue zq = Raw(ValueType::String, registry::StringBytes(L"zq"));
  const auto one = registry::StringBytes(L"1");  // "1" and its NUL
  // The largest value a store reads: 32767 letters and the terminator. Larger ones are
  // not read at all (see huge_values_test.cpp).
  const RawValue largest =
      Raw(ValueType::String,
          registry::StringBytes(std::wstring(registry::kMaxValueBytes / 2 - 1, L'z')));

  return {
      {"None", Raw(ValueType::None, one), std::nullopt},
      {"ExpandString", Raw(ValueType::ExpandString, registry::StringBytes(L"%SystemRoot%zq")),
       Raw(ValueType::String, registry::StringBytes(L"%SystemRoot%zq"))},
      {"Binary", Raw(ValueType::Binary, registry::DwordBytes(1)), std::nullopt},
      {"Dword0Bytes", Raw(ValueType::Dword, {}), std::nullopt},
      {"Dword1Byte", Raw(ValueType::Dword, {1}), std::nullopt},
      {"Dword2Bytes", Raw(ValueType::Dword, {1, 0}), std::nullopt},
      {"Dword3Bytes", Raw(ValueType::Dword, {1, 0, 0}), std::nullopt},
      {"DwordBigEndian", Raw(ValueType::DwordBigEndian, {0, 0, 0, 1}), std::nullopt},
      {"MultiString", Raw(ValueType::MultiString, Concat(one, {0, 0})), std::nullopt},
      {"Qword", Raw(ValueType::Qword, {1, 0, 0, 0, 0, 0, 0, 0}), std::nullopt},
      {"LargestReadableString", largest, largest},
      {"Unterminated", Raw(ValueType::String, Units(L"zq")), zq},
      {"OddByteCount", Raw(ValueType::String, Concat(Units(L"zq"), {'1'})), zq},
      {"EmbeddedNul", Raw(ValueType::String, Concat(registry::StringBytes(L"zq"), one)), zq},
      // A string whose text is empty: a value that is there, as a box telling an empty
      // text from no value at all (the installer-logging box) must see.
      {"LeadingNul", Raw(ValueType::String, Concat({0, 0}, one)),
       Raw(ValueType::String, registry::StringBytes(L""))},
  };
}

}  // namespace mf::test
