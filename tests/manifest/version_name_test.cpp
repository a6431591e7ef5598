#include "manifest/version_name.h"

#include <gtest/gtest.h>

namespace mf::manifest {
namespace {

struct NameCase {
  VersionRecord record;
  std::string_view name;
};

TEST(GetWindowsVersionName, NamesEveryRowOfTheTable) {
  const NameCase cases[] = {
      // 9x family: the minor version decides, the major is ignored.
      {{1, 4, 0}, "Windows 95"},
      {{1, 4, 10}, "Windows 98"},
      {{1, 4, 90}, ""},  // Windows Me
      {{1, 5, 0}, "Windows 95"},
      // NT family: the major version decides, the minor is ignored.
      {{2, 3, 51}, "Windows NT 3.51"},
      {{2, 3, 10}, "Windows NT 3.51"},
      {{2, 4, 0}, "Windows NT 4.0"},
      {{2, 5, 0}, "Windows XP"},  // 2000
      {{2, 5, 1}, "Windows XP"},
      {{2, 5, 2}, "Windows XP"},  // Server 2003, XP x64
      {{2, 6, 0}, "Windows Vista"},
      {{2, 6, 1}, "Windows Vista"},  // 7
      {{2, 6, 2}, "Windows Vista"},  // 8 and later without a compatibility manifest
      {{2, 10, 0}, ""},
      {{2, 2, 0}, ""},
      // Anything else, a failed query (all zero) included.
      {{0, 0, 0}, "Failed"},
      {{0, 5, 1}, "Failed"},
      {{3, 5, 1}, "Failed"},  // Windows CE
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetWindowsVersionName(c.record), c.name)
        << "platform " << c.record.platform_id << ", " << c.record.major << "." << c.record.minor;
  }
}

}  // namespace
}  // namespace mf::manifest
