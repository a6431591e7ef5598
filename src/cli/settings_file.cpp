/*
 * Reads the settings file named on the command line and turns it into what it asks for, keyed on
 * the kind that KindOfFile gives for the path. A .reg file's bytes are kept unread for the import
 * to check, and a .pol file is converted into .reg bytes so later code handles a single form. A
 * profile is parsed and matched to the known settings through ReadProfile. On each failure shown
 * here, a message goes to the Report before nothing is returned, so the caller only has to stop.
 */
#include "cli/settings_file.h"

#include "deploy/policy_import.h"
#include "formats/profile.h"

namespace mf::cli {
namespace {

std::optional<std::vector<WantedSetting>> ReadProfile(const std::wstring& path,
                                                      std::span<const std::uint8_t> bytes,
                                                      Context& context, Report& report) {
  const auto profile = formats::ParseProfile(bytes);
  if (!profile) {
    const formats::ProfileError& e = profile.error();
    std::wstring where = path;
    // A line of 0 means there is no position, so only the path is shown; otherwise the message
    // reads like "a.json:3:7: message".
    if (e.line != 0) where += L":" + std::to_wstring(e.line) + L":" + std::to_wstring(e.column);
    report.Error(where + L": " + e.message);
    return std::nullopt;
  }
  auto wanted = FromProfile(*profile, context.settings);
  if (!wanted) {
    for (const std::wstring& fault : wanted.error()) {
      report.Error(std::wstring(path).append(L": ").append(fault));
    }
    return std::nullopt;
  }
  return std::move(*wanted);
}

}  // namespace

std::optional<FileWants> ReadSettingsFile(const std::wstring& path, Context& context,
                                          Report& report) {
  FileWants wants;
  wants.kind = KindOfFile(path);
  if (wants.kind == FileKind::Unknown) {
    report.Error(path +
                 L": a settings file is a profile (.json), a registry file (.reg) or a Group "
                 L"Policy file (.pol)");
    return std::nullopt;
  }
  // An empty result ends the read with no further message here.
  auto bytes = ReadInput(path, context, report);
  if (!bytes) return std::nullopt;
  // The .reg bytes are not parsed here; their values are checked when they are imported.
  if (wants.kind == FileKind::Reg) {
    wants.reg_bytes = std::move(*bytes);
    return wants;
  }
  if (wants.kind == FileKind::Pol) {
    // A .pol file is rewritten as the .reg text of the same values, and its conversion error is
    // reported with the path in front.
    auto reg = deploy::PolicyFileAsReg(path, *bytes);
    if (!reg) {
      report.Error(path + L": " + reg.error());
      return std::nullopt;
    }
    wants.reg_bytes = std::move(*reg);
    return wants;
  }
  auto settings = ReadProfile(path, *bytes, context, report);
  if (!settings) return std::nullopt;
  wants.settings = std::move(*settings);
  return wants;
}

}  // namespace mf::cli
