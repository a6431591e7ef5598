// gpt.ini, the file beside a policy object's Machine and User folders. Group Policy applies a
// policy object again only when the Version in its [General] section changes, and runs a
// client-side extension only when the extension-names line of that half lists it.
//
//   Version=N   the low 16 bits count the changes of the machine half, the high 16 bits those
//               of the user half. A half that reaches 65535 goes on with 1, not 0: a half whose
//               count is 0 is one that Group Policy treats as empty and skips.
//   gPCMachineExtensionNames=[{extension}{tool}...][...]   likewise gPCUserExtensionNames:
//               one bracket per client-side extension, its GUID first, then the GUIDs of the
//               editing tools; brackets sorted by extension, tools sorted, no duplicates.
//
// Encoding: gpt.ini is 8-bit text (ASCII in practice) and is kept byte for byte: every line
// this code does not own comes back as it was, and the lines it writes are ASCII. A file
// starting with a UTF-16LE byte-order mark is read and written back as UTF-16LE. Line ends
// are kept; new lines use the file's (CR LF when it has none). A UTF-16LE file of an odd
// number of bytes is refused: its last character is cut in half.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace mf::formats {

// The registry extension and its editing tool, which a Registry.pol in the half's folder needs.
inline constexpr std::string_view kRegistryExtension = "{35378EAC-683F-11D2-A89A-00C04FBBCFA2}";
inline constexpr std::string_view kMachineRegistryTool = "{D02B1F72-3407-48AE-BA88-E8213C6761F1}";
inline constexpr std::string_view kUserRegistryTool = "{D02B1F73-3407-48AE-BA88-E8213C6761F1}";

struct GptChanges {
  bool machine = false;  // Machine\Registry.pol was written
  bool user = false;     // User\Registry.pol was written
};

// The new gpt.ini from the current one (empty when there is none): the [General] section
// (added at the end when missing) gets the raised Version, and the extension-names line of
// each changed half lists the registry extension with its tool. Duplicate Version or
// extension-names lines in [General] are merged into the first; within an extension-names
// line, text that is not a bracket of well-formed GUIDs is dropped, since Group Policy cannot
// read it. Every other line and section stays as it was.
[[nodiscard]] base::Result<std::vector<std::uint8_t>, std::wstring> UpdateGptIni(
    std::span<const std::uint8_t> current, GptChanges changed);

}  // namespace mf::formats
