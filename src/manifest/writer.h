// Makes sure a visual-style manifest lies beside the executable, then initialises the common
// controls. Windows reads the manifest only at process start, so a manifest written now takes
// effect from the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "manifest/version_name.h"

namespace mf::manifest {

// Read-only, hidden, system and archive.
inline constexpr std::uint32_t kManifestAttributes = 0x27;

// The file operations the writer needs. None of them throws; each reports success.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True when anything is at the path, whatever its attributes (hidden, system and read-only
  // files count).
  virtual bool Exists(std::wstring_view path) noexcept = 0;
  // Creates a file that must not exist yet and writes all of `bytes` to it. Never replaces an
  // existing file; a file it created but could not fill completely is removed again.
  virtual bool WriteNewFile(std::wstring_view path, std::string_view bytes) noexcept = 0;
  virtual bool SetAttributes(std::wstring_view path, std::uint32_t attributes) noexcept = 0;
};

// What the writer did, for tests and logging.
enum class WriteResult {
  Written,           // the manifest was written and marked read-only, hidden and system
  AttributesFailed,  // the manifest was written but its attributes could not be set
  AlreadyPresent,    // something is already at the manifest path; it was left alone
  NotXp,             // the running system is not named "Windows XP": nothing written
  WriteFailed,       // the manifest could not be created or written
  NoPath,            // the executable's path names no file
};

// In order: build the manifest path beside `exe_path`; if anything is there, leave it alone;
// otherwise, if `read_version` names the system "Windows XP", write the manifest for this
// build's architecture and set its attributes. Every failure is skipped. Finally, whatever
// happened, `init_common_controls` runs. Never throws.
WriteResult WriteVisualStyleManifest(FileSystem& fs,
                                     const std::function<VersionRecord()>& read_version,
                                     std::wstring_view exe_path,
                                     const std::function<void()>& init_common_controls) noexcept;

}  // namespace mf::manifest
