// registry::ParseRegistryPath against an independent reading of the path rules:
// "HIVE\key\...\value", the hive spelled out in any ASCII letter case, no empty key
// component, the last component the value name (empty: the default value).
#include <clocale>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "registry/registry_path.h"

namespace {

using mf::registry::Hive;

constexpr std::wstring_view HiveName(Hive hive) {
  switch (hive) {
    case Hive::ClassesRoot:
      return L"HKEY_CLASSES_ROOT";
    case Hive::CurrentUser:
      return L"HKEY_CURRENT_USER";
    case Hive::LocalMachine:
      return L"HKEY_LOCAL_MACHINE";
    case Hive::Users:
      return L"HKEY_USERS";
  }
  return {};
}

bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](wchar_t c) {
      return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::vector<std::wstring_view> Split(std::wstring_view path) {
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto cut = path.find(L'\\', start);
    parts.push_back(path.substr(start, cut == std::wstring_view::npos ? cut : cut - start));
    if (cut == std::wstring_view::npos) return parts;
    start = cut + 1;
  }
}

// Which hive the path names and whether the rest is well formed, read component by component.
std::optional<Hive> Expected(std::wstring_view path) {
  const auto parts = Split(path);
  if (parts.size() < 2) return std::nullopt;
  std::optional<Hive> hive;
  for (Hive h : {Hive::ClassesRoot, Hive::CurrentUser, Hive::LocalMachine, Hive::Users}) {
    if (SameIgnoringAsciiCase(parts.front(), HiveName(h))) hive = h;
  }
  if (!hive) return std::nullopt;
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) return std::nullopt;
  }
  return hive;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The hive names are ASCII: a locale whose case rules fold other letters onto ASCII
  // ones (U+017F long s to 'S', U+0131 dotless i to 'I') must not make a path valid.
  std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring path = mf::fuzz::Utf16Units(data, size);
  mf::fuzz::Show(0, "path", path);
  const auto parsed = mf::registry::ParseRegistryPath(path);
  const auto expected = Expected(path);

  MF_FUZZ_CHECK(parsed.has_value() == expected.has_value());
  if (!parsed) return 0;
  MF_FUZZ_CHECK(parsed->hive == *expected);
  mf::fuzz::Show(1, "key", parsed->key);
  mf::fuzz::Show(2, "value", parsed->value);

  // The parts joined again give the input back, but for the letter case of the hive.
  const std::wstring_view hive = HiveName(parsed->hive);
  std::wstring joined(hive);
  joined += L'\\';
  if (!parsed->key.empty()) joined += parsed->key + L'\\';
  joined += parsed->value;
  MF_FUZZ_CHECK(joined.size() == path.size());
  MF_FUZZ_CHECK(SameIgnoringAsciiCase(std::wstring_view(path).substr(0, hive.size()), hive));
  MF_FUZZ_CHECK(std::wstring_view(path).substr(hive.size()) ==
                std::wstring_view(joined).substr(hive.size()));

  // The key is one the key-level operations accept; the value name is one component.
  MF_FUZZ_CHECK(mf::registry::IsValidSubkey(parsed->key));
  MF_FUZZ_CHECK(parsed->value.find(L'\\') == std::wstring::npos);
  return 0;
}
