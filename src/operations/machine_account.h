// Who this process runs as, and the folders the machine's profile list names: found without
// the environment, which the user's own programs can set. Declared in a portable header;
// defined only in the Windows build.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mf::operations {

// The SID of the account this process runs as ("S-1-5-21-...-1001"); empty when it cannot
// be read.
[[nodiscard]] std::wstring ProcessUserSid();

// The system drive, "C:", from the Windows folder's path; empty when it cannot be found.
[[nodiscard]] std::wstring SystemDrive();

// The folder that a value of HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\ProfileList
// names ("ProgramData", "Default"), with %SystemDrive% and %SystemRoot% expanded from the
// Windows folder's path, without a trailing backslash. Nothing when the value is missing or
// does not name a folder of a drive (another variable in it, say).
[[nodiscard]] std::optional<std::wstring> ProfileListFolder(std::wstring_view value_name);

}  // namespace mf::operations
