// A Group Policy registry file applied like a .reg file of Marrowfen's values: its records
// become the values and deletions of a .reg file, which the import then checks (only values
// that the settings write) and makes, all or nothing. The hive is the folder's: a
// Registry.pol in a folder named Machine holds values of HKEY_LOCAL_MACHINE, in one named
// User values of HKEY_CURRENT_USER, as Group Policy lays them out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "registry/registry_path.h"

namespace mf::deploy {

// The hive by the name of the file's folder (Machine or User, in any letter case).
[[nodiscard]] std::optional<registry::Hive> HiveOfPolicyFile(std::wstring_view path);

// The .reg file (version 5) with the same changes. Refused, with nothing to apply: a file
// that does not parse (with the byte offset of the fault), a Group Policy command other than
// "**del." (deleting every value or key of a key is more than any setting does), a file in a
// folder that names no hive.
[[nodiscard]] base::Result<std::vector<std::uint8_t>, std::wstring> PolicyFileAsReg(
    std::wstring_view path, std::span<const std::uint8_t> bytes);

}  // namespace mf::deploy
