// What a settings file asks for: a profile names settings and their states; a .reg file names
// exact values, which must all be values that Marrowfen's settings write (the import's rule);
// a Group Policy file (.pol) is taken as the .reg file of the same values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/context.h"
#include "cli/input_file.h"
#include "cli/report.h"
#include "cli/wanted_settings.h"

namespace mf::cli {

struct FileWants {
  FileKind kind = FileKind::Unknown;
  std::vector<WantedSetting> settings;  // a profile's
  std::vector<std::uint8_t> reg_bytes;  // a .reg (or .pol) file's, checked when it is imported
};

// Reads a .json or .reg file, and checks a profile; or nothing after reporting every fault.
[[nodiscard]] std::optional<FileWants> ReadSettingsFile(const std::wstring& path, Context& context,
                                                        Report& report);

}  // namespace mf::cli
