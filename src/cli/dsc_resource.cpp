/*
 * Builds the resource manifest and its instance schema as JSON from the settings' rows.
 * ResourceManifest puts together one Operation entry for each of get, set, test and export, the
 * exit-code texts and the schema that InstanceSchema makes. InstanceSchema gives each setting id
 * the property PropertyOf builds, adds the engine's two properties and refuses any other name.
 * ManifestText only serializes the result.
 */
#include "cli/dsc_resource.h"

#include "cli/exit_code.h"
#include "cli/setting_text.h"
#include "registry/store.h"

namespace mf::cli::dsc {
namespace {

using tweaks::SettingKind;

Json PropertyOf(const tweaks::Setting& setting) {
  Json property = Json::object();
  property["title"] = JsonText(setting.caption);
  std::wstring description = std::wstring(tweaks::PageCaption(setting.page)) + L": " +
                             std::wstring(KindText(setting.kind)) +
                             L"; null: the setting's values absent.";
  // Each kind adds its own constraint: toggles list every accepted value, texts allow a string or
  // null with a length cap, and percentages allow an integer from 0 to 100, null or "other".
  switch (setting.kind) {
    case SettingKind::Toggle:
      property["enum"] = Json::array({"on", "off", true, false, nullptr, kOtherWord});
      description += L" \"other\" is shown for a stored value that is neither; it cannot be set.";
      break;
    case SettingKind::Text:
      property["type"] = Json::array({"string", "null"});
      // The longest text that reads back once written; a text of characters beyond the Basic
      // Multilingual Plane takes two UTF-16 units each and is refused by the program sooner.
      property["maxLength"] = (registry::kMaxValueBytes - 2) / 2;
      break;
    case SettingKind::Percent:
      property["anyOf"] = Json::array({
          Json{{"type", "integer"}, {"minimum", 0}, {"maximum", 100}},
          Json{{"type", "null"}},
          Json{{"const", kOtherWord}},
      });
      description += L" \"other\" is shown for a stored value out of range; it cannot be set.";
      break;
  }
  property["description"] = JsonText(description);
  return property;
}

// The engine knows its own properties by these addresses alone: a property of the instance
// schema that names one is nothing but its reference.
Json EngineProperty(std::string_view name) {
  return Json{
      {"$ref", "https://aka.ms/dsc/schemas/v3/resource/properties/" + std::string(name) + ".json"}};
}

// The engine runs marrowfen-cli with "dsc" and the operation as arguments and passes the instance
// on standard input; Dsc dispatches on that operation word.
Json Operation(std::string_view operation) {
  return Json{{"executable", "marrowfen-cli"},
              {"args", Json::array({"dsc", operation})},
              {"input", "stdin"}};
}

}  // namespace

Json InstanceSchema(std::span<const tweaks::Setting> settings) {
  Json properties = Json::object();
  for (const tweaks::Setting& setting : settings) {
    properties[JsonText(setting.id)] = PropertyOf(setting);
  }
  // The engine properties are added after the settings, so each one carries only its reference.
  // With additionalProperties false, any name not listed here fails validation.
  properties[std::string(kInDesiredState)] = EngineProperty("inDesiredState");
  properties[std::string(kRebootRequested)] = EngineProperty("rebootRequested");
  return Json{{"$schema", "https://json-schema.org/draft/2020-12/schema"},
              {"title", "Marrowfen settings"},
              {"description",
               "Setting ids (as marrowfen-cli list shows them) mapped to the states wanted. "
               "A setting left out is not touched."},
              {"type", "object"},
              {"properties", std::move(properties)},
              {"additionalProperties", false}};
}

Json ResourceManifest(std::string_view version, std::span<const tweaks::Setting> settings) {
  Json set = Operation("set");
  set["implementsPretest"] = false;
  // stateAndDiff matches what set and test print: the state object on one line, then the array of
  // ids that differ.
  set["return"] = "stateAndDiff";
  Json test = Operation("test");
  test["return"] = "stateAndDiff";
  Json exit_codes = Json::object();
  // JSON object keys are strings, so each code is keyed by its decimal text. kRestartNeeded is not
  // listed because set reports a restart in the state and exits with 0.
  exit_codes[std::to_string(exit_code::kSuccess)] = "Success";
  exit_codes[std::to_string(exit_code::kBadInput)] =
      "Bad input: an unknown setting or a state it cannot take; nothing was changed";
  exit_codes[std::to_string(exit_code::kRefused)] =
      "A value could not be read, the backup could not be written or a change was refused; "
      "what had been written was put back";
  exit_codes[std::to_string(exit_code::kNeedsAdmin)] =
      "A machine-wide setting needs administrator rights; nothing was changed";
  exit_codes[std::to_string(exit_code::kFault)] = "The program stopped on a fault of its own";
  return Json{
      {"$schema", "https://aka.ms/dsc/schemas/v3/bundled/resource/manifest.json"},
      {"type", kResourceType},
      {"version", version},
      {"description",
       "Windows policy and preference settings of Marrowfen: every change backed up and "
       "undoable with marrowfen-cli undo."},
      {"tags", Json::array({"Windows", "registry", "policy"})},
      {"get", Operation("get")},
      {"set", std::move(set)},
      {"test", std::move(test)},
      {"export", Operation("export")},
      {"exitCodes", std::move(exit_codes)},
      {"schema", Json{{"embedded", InstanceSchema(settings)}}},
  };
}

std::string ManifestText(std::string_view version, std::span<const tweaks::Setting> settings) {
  // Two spaces of indent, and a trailing newline so the file ends with LF.
  return ResourceManifest(version, settings).dump(2) + "\n";
}

}  // namespace mf::cli::dsc
