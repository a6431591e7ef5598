/*
 * Builds the JSON object that describes one setting and its current state for the console
 * program's JSON output. SettingJson writes the fixed fields first, then calls AddState for the
 * state-dependent keys, then adds "effect", "no_effect_from" and "explanation" only when they are
 * non-empty. The explanation comes from Description, which wraps the environment in an
 * EnvironmentTexts and passes it to explain::Describe.
 */
#include "cli/setting_json.h"

#include "cli/setting_text.h"
#include "cli/value_json.h"

namespace mf::cli {

// Adds keys to an object the caller already owns, so the same state fields can go into any JSON
// object; each case writes "state" plus at most two extra keys.
void AddState(Json& object, const tweaks::SettingState& state) {
  using tweaks::StateKind;
  switch (state.kind) {
    case StateKind::On:
      object["state"] = "on";
      break;
    case StateKind::Off:
      object["state"] = "off";
      break;
    case StateKind::Text:
      object["state"] = "text";
      object["value"] = JsonText(state.text);
      break;
    case StateKind::Number:
      object["state"] = "number";
      object["value"] = state.number;
      break;
    case StateKind::Other:
      object["state"] = "other";
      // An Other state carries the raw value twice: "stored" is the one-line RawText form and
      // "stored_value" is the structured form from ValueJson.
      object["stored"] = JsonText(RawText(state.raw));
      object["stored_value"] = ValueJson(state.raw);
      break;
    case StateKind::Absent:
      object["state"] = "absent";
      break;
    case StateKind::Unreadable:
      object["state"] = "unreadable";
      // The numeric error code is written as is, not as a message.
      object["error"] = state.error.error;
      break;
  }
}

explain::SettingDescription Description(const tweaks::Setting& setting, Environment& env) {
  // The texts object is built on each call and lives only for the call to Describe.
  const EnvironmentTexts texts(env);
  return explain::Describe(setting, texts);
}

Json SettingJson(const tweaks::Setting& setting, const tweaks::SettingState& state,
                 bool managed_by_policy, Environment& env) {
  Json object = Json::object();
  object["id"] = JsonText(setting.id);
  object["page"] = JsonText(tweaks::PageCaption(setting.page));
  object["caption"] = JsonText(setting.caption);
  object["scope"] = JsonText(ScopeWord(tweaks::ScopeOf(setting)));
  object["kind"] = JsonText(KindWord(setting.kind));
  AddState(object, state);
  object["managed_by_policy"] = managed_by_policy;
  // EffectWord returns empty for Effect::Unstated, so a row that says nothing about its effect
  // gets no "effect" key rather than an empty string.
  if (const auto effect = EffectWord(setting.notes().effect); !effect.empty()) {
    object["effect"] = JsonText(effect);
  }
  if (const auto from = setting.notes().no_effect_from; !from.empty()) {
    object["no_effect_from"] = JsonText(from);
  }
  // Description runs once for each setting rendered, and an empty explanation leaves the key out.
  if (const std::wstring text = Description(setting, env).explanation; !text.empty()) {
    object["explanation"] = JsonText(text);
  }
  return object;
}

}  // namespace mf::cli
