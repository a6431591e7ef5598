// One text per registry value for looking values up in memory: the hive, the key and the
// name, letter case folded as the registry ignores it (ASCII letters; the settings' paths are
// ASCII, and a value is always spelled the same way within a run).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "registry/registry_path.h"

namespace mf::cli {

[[nodiscard]] inline std::wstring ValueIndex(registry::Hive hive, std::wstring_view key,
                                             std::wstring_view name) {
  std::wstring out(1, static_cast<wchar_t>(L'0' + (static_cast<std::uint32_t>(hive) & 0xF)));
  out.reserve(key.size() + name.size() + 3);
  out += L'|';
  out += key;
  out += L'|';
  out += name;
  for (wchar_t& c : out) c = base::FoldAscii(c);
  return out;
}

}  // namespace mf::cli
