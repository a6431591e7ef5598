/*
 * Reads the instance the engine writes to standard input into a profile of wanted settings, and
 * turns a setting's state into the JSON value an instance shows for it. The dsc verbs use the
 * first to learn what is asked and the second to print what is there.
 */
#include "cli/dsc_instance.h"

#include <algorithm>
#include <vector>
#include <string>

#include "cli/dsc_resource.h"

namespace mf::cli::dsc {

std::optional<formats::Profile> ReadInstance(Context& context, Report& report) {
  const std::string input = context.console.In(formats::kMaxProfileBytes);
  if (input.size() > formats::kMaxProfileBytes) {
    report.Error(L"standard input is longer than " + std::to_wstring(formats::kMaxProfileBytes) +
                 L" bytes, more than an instance of every setting needs");
    return std::nullopt;
  }
  // Blank input gives an empty profile, which get and export take as a request for every setting.
  if (input.find_first_not_of(" \t\r\n") == std::string::npos) return formats::Profile{};
  const std::vector<std::uint8_t> bytes(input.begin(), input.end());
  auto parsed = formats::ParseProfileSettings(bytes);
  if (!parsed) {
    const formats::ProfileError& e = parsed.error();
    std::wstring where = L"standard input";
    // A line of 0 means the parser gave no position, so only the source is named.
    if (e.line != 0) where += L":" + std::to_wstring(e.line) + L":" + std::to_wstring(e.column);
    report.Error(where + L": " + e.message);
    return std::nullopt;
  }
  // Engine properties such as "_inDesiredState" are dropped after parsing, so they never reach the
  // lookup of setting ids.
  std::erase_if(parsed->settings,
                [](const formats::ProfileEntry& entry) { return entry.id.starts_with(L'_'); });
  return std::move(*parsed);
}

std::optional<Json> InstanceValue(const tweaks::SettingState& state) {
  using tweaks::StateKind;
  switch (state.kind) {
    case StateKind::On:
      return Json("on");
    case StateKind::Off:
      return Json("off");
    case StateKind::Text:
      return Json(JsonText(state.text));
    case StateKind::Number:
      return Json(state.number);
    case StateKind::Absent:
      return Json(nullptr);
    case StateKind::Other:
      return Json(kOtherWord);
    case StateKind::Unreadable:
      break;
  }
  return std::nullopt;
}

}  // namespace mf::cli::dsc
