// Textual registry paths: "HKEY_CURRENT_USER\Software\...\ValueName", as files, the command
// line and messages spell them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registry/value_location.h"

namespace mf::registry {

// One value addressed by a path, owning its names: the key below the hive and the value
// name. An empty value name is the key's default value.
struct ValuePath {
  Hive hive{};
  std::wstring key;
  std::wstring value;

  // The same value, viewed: valid while this path is.
  // NOLINTNEXTLINE(google-explicit-constructor): every location parameter takes a path.
  operator ValueLocation() const noexcept { return {hive, key, value}; }
};

// The owned copy of a location.
[[nodiscard]] ValuePath OwnedPath(const ValueLocation& at);

// Splits a full path as SplitRegistryPath does, into names of its own.
[[nodiscard]] std::optional<ValuePath> ParseRegistryPath(std::wstring_view path);

// The full path of a value as messages and listings show it: "HKEY_CURRENT_USER\Key\Name",
// and "HKEY_CURRENT_USER\Key\" for the key's default value. Names are shown through
// EscapedText, so a path whose names hold no control character or bracket reads back with
// ParseRegistryPath as the same value.
[[nodiscard]] std::wstring ValuePathText(const ValueLocation& path);

}  // namespace mf::registry
