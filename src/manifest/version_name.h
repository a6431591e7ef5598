// Names the running Windows version from the three fields the program looks at.
#pragma once

#include <cstdint>
#include <string_view>

namespace mf::manifest {

// Platform identifiers as reported by the version query.
inline constexpr std::uint32_t kPlatformWin9x = 1;
inline constexpr std::uint32_t kPlatformNt = 2;

// The fields of the platform's version record that the naming uses. A failed query leaves
// everything 0, which names as "Failed".
struct VersionRecord {
  std::uint32_t platform_id = 0;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
};

// "Windows 95", "Windows 98", "Windows NT 3.51", "Windows NT 4.0", "Windows XP" (every 5.x),
// "Windows Vista" (every 6.x), the empty text for any other version of a known platform, and
// "Failed" for an unknown platform. The text has static storage.
[[nodiscard]] std::string_view GetWindowsVersionName(const VersionRecord& record) noexcept;

// The one name on which the visual-style manifest is written.
inline constexpr std::string_view kWindowsXp = "Windows XP";

}  // namespace mf::manifest
