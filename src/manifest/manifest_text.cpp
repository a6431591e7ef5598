/*
 * Builds the application manifest from fixed lines of XML, with the processor architecture line
 * filled in twice: once in the program's own identity and once in the common-controls dependency.
 * BuildManifestText joins the lines, and BuildManifestFile adds the final line end.
 */
#include "manifest/manifest_text.h"

#include <array>
#include <string_view>

namespace mf::manifest {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string_view ArchitectureLine(Architecture arch) noexcept {
  // Any value other than Amd64 gives the X86 line.
  return arch == Architecture::Amd64 ? R"(processorArchitecture="amd64")"
                                     : R"(processorArchitecture="X86")";
}

}  // namespace

std::string BuildManifestText(Architecture arch) {
  const std::string_view architecture = ArchitectureLine(arch);
  // The size must match the number of lines listed: a larger size would leave empty views at the
  // end, which the loop would still join as blank lines.
  const std::array<std::string_view, 22> lines = {
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
      R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)",
      R"(<assemblyIdentity)",
      R"(version="1.0.0.0")",
      architecture,
      R"(name="Marrowfen")",
      R"(type="win32")",
      R"(/>)",
      R"(<description>XP Manifest</description>)",
      R"(<dependency>)",
      R"(<dependentAssembly>)",
      R"(<assemblyIdentity)",
      R"(type="win32")",
      R"(name="Microsoft.Windows.Common-Controls")",
      R"(version="6.0.0.0")",
      architecture,
      R"(publicKeyToken="6595b64144ccf1df")",
      R"(language="*")",
      R"(/>)",
      R"(</dependentAssembly>)",
      R"(</dependency>)",
      R"(</assembly>)",
  };
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The separator goes before every line but the first, so no CR LF follows the last line.
    if (i != 0) text += kLineEnd;
    text += lines[i];
  }
  return text;
}

std::string BuildManifestFile(Architecture arch) {
  std::string bytes = BuildManifestText(arch);
  bytes += kLineEnd;
  return bytes;
}

}  // namespace mf::manifest
