// What a settings file asks for: a profile names settings and their states; a .reg file names
// exact values, and only values that Marrowfen's settings write.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/context.h"
#include "cli/input_file.h"
#include "cli/report.h"
#include "cli/wanted_settings.h"
#include "formats/reg_file.h"
#include "registry/gateway.h"

namespace mf::cli {

// A value a .reg file asks for, and the setting that writes it.
struct FileValue {
  registry::ValuePath path;
  std::optional<registry::RawValue> value;  // nothing: to be absent ("name"=-)
  const tweaks::Setting* setting = nullptr;
};

struct FileWants {
  FileKind kind = FileKind::Unknown;
  std::vector<WantedSetting> settings;  // a profile's
  std::vector<FileValue> values;        // a .reg file's, each value once (the last one given)
};

// The values of a parsed .reg file; or the faults: a key deletion, a root other than
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, values that no setting writes (all of them
// listed).
[[nodiscard]] formats::Result<std::vector<FileValue>, Faults> MarrowfenValues(
    const formats::RegFile& file, std::span<const tweaks::Setting> settings,
    registry::Gateway& gateway);

// Reads and checks a .json or .reg file; or nothing after reporting every fault.
[[nodiscard]] std::optional<FileWants> ReadSettingsFile(const std::wstring& path, Context& context,
                                                        Report& report);

}  // namespace mf::cli
