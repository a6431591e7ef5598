// The application manifest that asks Windows for the version 6 common controls.
#pragma once

#include <string>

namespace mf::manifest {

// The processor architecture named in the manifest. It must match the executable's: Windows
// refuses to start a program whose manifest names another architecture.
enum class Architecture { X86, Amd64 };

// The architecture of this build.
[[nodiscard]] constexpr Architecture CurrentArchitecture() noexcept {
  return sizeof(void*) == 8 ? Architecture::Amd64 : Architecture::X86;
}

// The 22 lines of the manifest joined by CR LF, with no line end after the last line.
[[nodiscard]] std::string BuildManifestText(Architecture arch);

// The bytes of the manifest file: the text above followed by a final CR LF.
[[nodiscard]] std::string BuildManifestFile(Architecture arch);

}  // namespace mf::manifest
