#include "manifest/version_name.h"

namespace mf::manifest {

std::string_view GetWindowsVersionName(const VersionRecord& record) noexcept {
  switch (record.platform_id) {
    case kPlatformWin9x:
      // The 9x family is told apart by the minor version alone.
      switch (record.minor) {
        case 0:
          return "Windows 95";
        case 10:
          return "Windows 98";
        default:
          return "";
      }
    case kPlatformNt:
      // The NT family is told apart by the major version alone: 5.0, 5.1 and 5.2 are all XP.
      switch (record.major) {
        case 3:
          return "Windows NT 3.51";
        case 4:
          return "Windows NT 4.0";
        case 5:
          return kWindowsXp;
        case 6:
          return "Windows Vista";
        default:
          return "";
      }
    default:
      return "Failed";
  }
}

}  // namespace mf::manifest
