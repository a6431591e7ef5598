#include "manifest/writer.h"

#include <string>

#include "manifest/manifest_path.h"
#include "manifest/manifest_text.h"

namespace mf::manifest {
namespace {

// A version query that fails, or throws, names the system "Failed".
VersionRecord ReadVersionOrNothing(const std::function<VersionRecord()>& read_version) noexcept {
  try {
    if (read_version) return read_version();
  } catch (...) {
  }
  return {};
}

WriteResult EnsureManifest(FileSystem& fs, const std::function<VersionRecord()>& read_version,
                           std::wstring_view exe_path) noexcept {
  try {
    const std::wstring path = ManifestPath(exe_path);
    if (path.empty()) return WriteResult::NoPath;
    // An existing manifest is never rewritten, read or removed, on any system.
    if (fs.Exists(path)) return WriteResult::AlreadyPresent;
    if (GetWindowsVersionName(ReadVersionOrNothing(read_version)) != kWindowsXp) {
      return WriteResult::NotXp;
    }
    if (!fs.WriteNewFile(path, BuildManifestFile(CurrentArchitecture()))) {
      return WriteResult::WriteFailed;
    }
    return fs.SetAttributes(path, kManifestAttributes) ? WriteResult::Written
                                                       : WriteResult::AttributesFailed;
  } catch (...) {
    // Only memory can run out here; the start goes on without a manifest.
    return WriteResult::WriteFailed;
  }
}

}  // namespace

WriteResult WriteVisualStyleManifest(FileSystem& fs,
                                     const std::function<VersionRecord()>& read_version,
                                     std::wstring_view exe_path,
                                     const std::function<void()>& init_common_controls) noexcept {
  const WriteResult result = EnsureManifest(fs, read_version, exe_path);
  try {
    if (init_common_controls) init_common_controls();
  } catch (...) {
  }
  return result;
}

}  // namespace mf::manifest
