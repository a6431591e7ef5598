// The files the console program reads and writes: which format a name asks for, and reading
// one within a size that settings files never need to exceed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/context.h"
#include "cli/report.h"

namespace mf::cli {

enum class FileKind { Profile, Reg, Pol, Unknown };

// By the name's extension, in any letter case: .json a profile, .reg a registry file, .pol a
// Group Policy registry file.
[[nodiscard]] FileKind KindOfFile(std::wstring_view path);

// A profile of every setting, or a .reg file of every value they write, is a few kilobytes.
inline constexpr std::size_t kMaxInputBytes = std::size_t{1} << 20;

// The file's bytes; or nothing after reporting why not: it cannot be read, it is larger than
// kMaxInputBytes, or it is empty.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadInput(const std::wstring& path,
                                                                 Context& context, Report& report);

// A file error in words: "no such file", "access denied", "error 1234".
[[nodiscard]] std::wstring SystemError(std::uint32_t error);

}  // namespace mf::cli
