// Where a registry value lives, as a value of its own: the hive, the key below it and the
// value name. The program's own settings name their values at compile time from the full
// path as Windows spells it, so that a row reads as one path and a malformed one does not
// compile; text that comes in at run time is split by ParseRegistryPath (registry_path.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "base/ascii_case.h"

namespace mf::registry {

// The predefined root keys, numbered as their Win32 handles.
enum class Hive : std::uint32_t {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  // The loaded hives of every user, each under its SID: a per-user value of another user
  // than the one running is "HKEY_USERS\<SID>\Software\...".
  Users = 0x80000003u,
};

// A hive as a path spells it.
struct HiveName {
  std::wstring_view name;
  Hive hive;
};
inline constexpr std::array<HiveName, 4> kHiveNames{{
    {L"HKEY_CURRENT_USER", Hive::CurrentUser},
    {L"HKEY_LOCAL_MACHINE", Hive::LocalMachine},
    {L"HKEY_CLASSES_ROOT", Hive::ClassesRoot},
    {L"HKEY_USERS", Hive::Users},
}};

// Checks a subkey given without a hive: no empty components, no leading backslash.
// The empty subkey (the hive itself) is valid.
[[nodiscard]] constexpr bool IsValidSubkey(std::wstring_view subkey) noexcept {
  if (subkey.empty()) return true;
  if (subkey.front() == L'\\' || subkey.back() == L'\\') return false;
  return subkey.find(L"\\\\") == std::wstring_view::npos;
}

struct ValueLocation;
// Splits a full path into views of it. The hive is spelled out (any letter case); the last
// component is the value name; a trailing backslash names the key's default value. Empty
// key components (doubled backslashes, a leading backslash) and unknown hives are rejected.
[[nodiscard]] constexpr std::optional<ValueLocation> SplitRegistryPath(std::wstring_view path);

// One value: the key below the hive and the value name, viewed, not owned. An empty value
// name is the key's default value. A location made from a path literal
// (`ValueLocation at = L"HKEY_CURRENT_USER\\Software\\...\\Name";`) is split while
// compiling; the default location, of no hive, is "no value" (a row that writes none).
struct ValueLocation {
  Hive hive{};
  std::wstring_view key;
  std::wstring_view value;

  constexpr ValueLocation() noexcept = default;
  constexpr ValueLocation(Hive h, std::wstring_view k, std::wstring_view v) noexcept
      : hive(h), key(k), value(v) {}
  // NOLINTNEXTLINE(google-explicit-constructor): a row names its value by its path.
  consteval ValueLocation(const wchar_t* path) : ValueLocation(std::wstring_view(path)) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval ValueLocation(std::wstring_view path) : ValueLocation(Split(path)) {}

  // Whether this is the default location, which names no value.
  [[nodiscard]] constexpr bool empty() const noexcept { return hive == Hive{}; }

  friend constexpr bool operator==(const ValueLocation&, const ValueLocation&) = default;

 private:
  static consteval ValueLocation Split(std::wstring_view path) {
    const auto split = SplitRegistryPath(path);
    // Thrown while compiling only: the path literal of a value is malformed.
    if (!split) throw "not a registry value path: HKEY_...\\Key\\Name";
    return *split;
  }
};

// The hive a path starts with, and the rest of the path after its backslash.
[[nodiscard]] constexpr std::optional<std::pair<Hive, std::wstring_view>> SplitHive(
    std::wstring_view path) {
  const auto first = path.find(L'\\');
  if (first == std::wstring_view::npos) return std::nullopt;
  for (const auto& h : kHiveNames) {
    // Hive names are ASCII, so only ASCII letters fold: with the locale's folding, letters
    // such as U+017F (long s) would make "HKEY_CLA\u017f\u017fES_ROOT" a hive.
    if (base::EqualsIgnoringCase(path.substr(0, first), h.name)) {
      return std::pair{h.hive, path.substr(first + 1)};
    }
  }
  return std::nullopt;
}

constexpr std::optional<ValueLocation> SplitRegistryPath(std::wstring_view path) {
  const auto hive = SplitHive(path);
  if (!hive) return std::nullopt;
  const std::wstring_view rest = hive->second;
  const auto last = rest.rfind(L'\\');
  const auto key = last == std::wstring_view::npos ? std::wstring_view{} : rest.substr(0, last);
  if (!IsValidSubkey(key) || (last == 0)) return std::nullopt;
  return ValueLocation{hive->first, key,
                       last == std::wstring_view::npos ? rest : rest.substr(last + 1)};
}

}  // namespace mf::registry
