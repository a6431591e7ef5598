// The Windows side of the manifest writer. Declared in a portable header; defined only in the
// Windows build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "manifest/version_name.h"
#include "manifest/writer.h"

namespace mf::manifest {

// The version as GetVersionExA reports it; all zero (named "Failed") when the call fails.
[[nodiscard]] VersionRecord ReadVersionRecord() noexcept;

// The full path of this process's executable, of any length; empty on failure.
[[nodiscard]] std::wstring ThisExecutablePath() noexcept;

// Files through the Win32 W functions. Paths are used as given, so a \\?\ path of any length
// works.
class Win32FileSystem final : public FileSystem {
 public:
  // True for anything at the path, a directory included: a directory there cannot be replaced
  // by a file, so it is treated as a present manifest and left alone.
  bool Exists(std::wstring_view path) noexcept override;
  // CREATE_NEW, so an existing file is never overwritten, even one that appeared after Exists.
  bool WriteNewFile(std::wstring_view path, std::string_view bytes) noexcept override;
  bool SetAttributes(std::wstring_view path, std::uint32_t attributes) noexcept override;
};

// The start-up entry: the manifest beside this executable, then InitCommonControls.
WriteResult WriteVisualStyleManifestForThisProcess() noexcept;

}  // namespace mf::manifest
