// Textual registry paths: "HKEY_CURRENT_USER\Software\...\ValueName".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

inline constexpr std::uint32_t kCurrentUserHandle = 0x80000001u;
inline constexpr std::uint32_t kLocalMachineHandle = 0x80000002u;

// One value addressed by a path: the key below the hive and the value name.
// An empty value name is the key's default value.
struct ValuePath {
  Hive hive{};
  std::wstring key;
  std::wstring value;
};

// Splits a full path. The hive is spelled out (any letter case); the last component
// is the value name; a trailing backslash names the key's default value. Empty key
// components (doubled backslashes, a leading backslash) and unknown hives are rejected.
[[nodiscard]] std::optional<ValuePath> ParseRegistryPath(std::wstring_view path);

// The full path of a value as messages and listings show it: "HKEY_CURRENT_USER\Key\Name",
// and "HKEY_CURRENT_USER\Key\" for the key's default value. Names are shown through
// EscapedText, so a path whose names hold no control character or bracket reads back with
// ParseRegistryPath as the same value.
[[nodiscard]] std::wstring ValuePathText(const ValuePath& path);

// Accepts the two hive handles the key-level operations take.
[[nodiscard]] std::optional<Hive> HiveFromHandle(std::uint32_t handle) noexcept;

// Checks a subkey given without a hive: no empty components, no leading backslash.
// The empty subkey (the hive itself) is valid.
[[nodiscard]] bool IsValidSubkey(std::wstring_view subkey) noexcept;

}  // namespace mf::registry
