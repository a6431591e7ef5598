// The configuration engine's resource: the instance schema against every setting (what it
// allows is what the program takes, and every state the program shows fits it), and the
// manifest against the properties the engine's published manifest schema (DSC 3.1) requires,
// written down here as facts.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/dsc_instance.h"
#include "cli/dsc_resource.h"
#include "cli/wanted.h"
#include "cli_fixture.h"
#include "formats/utf8.h"

namespace mf::test {
namespace {

using cli::Json;
using tweaks::SettingKind;
using tweaks::SettingState;

// Whether `value` fits `schema`, for the keywords the instance schema uses; any other keyword
// fails the test, so that the check never passes by ignoring one.
bool Fits(const Json& value, const Json& schema);

bool OfType(const Json& value, const std::string& type) {
  if (type == "string") return value.is_string();
  if (type == "null") return value.is_null();
  if (type == "boolean") return value.is_boolean();
  if (type == "integer") return value.is_number_integer();
  if (type == "object") return value.is_object();
  ADD_FAILURE() << "type " << type << " is not checked here";
  return false;
}

bool FitsKeyword(const Json& value, const std::string& key, const Json& rule) {
  if (key == "title" || key == "description" || key == "readOnly") return true;
  if (key == "enum") return std::find(rule.begin(), rule.end(), value) != rule.end();
  if (key == "const") return value == rule;
  if (key == "type") {
    if (rule.is_string()) return OfType(value, rule.get<std::string>());
    return std::any_of(rule.begin(), rule.end(),
                       [&](const Json& t) { return OfType(value, t.get<std::string>()); });
  }
  if (key == "anyOf") {
    return std::any_of(rule.begin(), rule.end(), [&](const Json& s) { return Fits(value, s); });
  }
  if (key == "minimum") return !value.is_number() || value.get<double>() >= rule.get<double>();
  if (key == "maximum") return !value.is_number() || value.get<double>() <= rule.get<double>();
  if (key == "maxLength") {
    return !value.is_string() ||
           formats::FromUtf8(value.get<std::string>()).size() <= rule.get<std::size_t>();
  }
  ADD_FAILURE() << "keyword " << key << " is not checked here";
  return false;
}

bool Fits(const Json& value, const Json& schema) {
  for (const auto& [key, rule] : schema.items()) {
    if (!FitsKeyword(value, key, rule)) return false;
  }
  return true;
}

formats::ProfileValue AsProfileValue(const Json& value) {
  if (value.is_null()) return formats::ProfileValue::Absent();
  if (value.is_boolean()) return formats::ProfileValue::OfBoolean(value.get<bool>());
  if (value.is_number_integer()) return formats::ProfileValue::OfNumber(value.get<std::int64_t>());
  return formats::ProfileValue::OfText(formats::FromUtf8(value.get<std::string>()));
}

// Values an instance could give any setting, each kind's own and the others'.
const std::vector<Json>& Samples() {
  static const std::vector<Json> samples{"on",
                                         "off",
                                         "On",
                                         true,
                                         false,
                                         nullptr,
                                         "other",
                                         "",
                                         "https://example.org/",
                                         "10",
                                         0,
                                         7,
                                         100,
                                         101,
                                         -1,
                                         "absent",
                                         std::string(32768, 'x'),
                                         std::string(32769, 'x')};
  return samples;
}

class InstanceSchemaTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  static const Json& Schema() {
    static const Json schema = cli::dsc::InstanceSchema(tweaks::AllSettings());
    return schema;
  }
  const tweaks::Setting& setting() const { return tweaks::AllSettings()[GetParam()]; }
  const Json& property() const {
    return Schema().at("properties").at(formats::ToUtf8(setting().id));
  }
};

// Nothing the schema lets an instance ask for is refused by the program, but "other", which the
// schema allows so that get can show it. (The program also takes spellings the schema does not
// offer: "ON", or "absent" for a toggle.)
TEST_P(InstanceSchemaTest, AllowsNothingTheProgramRefuses) {
  int allowed = 0;
  for (const Json& sample : Samples()) {
    if (!Fits(sample, property())) continue;
    ++allowed;
    const bool taken = static_cast<bool>(cli::WantedFromProfile(setting(), AsProfileValue(sample)));
    EXPECT_TRUE(taken || sample == Json(cli::dsc::kOtherWord))
        << formats::ToUtf8(setting().id) << " given " << sample.dump().substr(0, 40);
  }
  EXPECT_GE(allowed, 3);
}

// Every state get can show fits, and so does each value of the setting's kind.
TEST_P(InstanceSchemaTest, AllowsEveryStateTheProgramShows) {
  std::vector<SettingState> states{SettingState{}};
  switch (setting().kind) {
    case SettingKind::Toggle:
      states.push_back(SettingState::On());
      states.push_back(SettingState::Off());
      EXPECT_TRUE(Fits(true, property()) && Fits(false, property()));
      EXPECT_FALSE(Fits("x", property()) || Fits(1, property()));
      break;
    case SettingKind::Text:
      states.push_back(SettingState::OfText(L"https://example.org/"));
      states.push_back(SettingState::OfText(std::wstring(32768, L'x')));
      EXPECT_FALSE(Fits(std::string(32769, 'x'), property()) || Fits(7, property()));
      break;
    case SettingKind::Percent:
      states.push_back(SettingState::OfNumber(0));
      states.push_back(SettingState::OfNumber(100));
      EXPECT_FALSE(Fits(101, property()) || Fits(-1, property()) || Fits("10", property()));
      break;
  }
  SettingState other;
  other.kind = tweaks::StateKind::Other;
  states.push_back(other);
  for (const SettingState& state : states) {
    const auto shown = cli::dsc::InstanceValue(state);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Fits(*shown, property())) << shown->dump().substr(0, 40);
  }
}

TEST_P(InstanceSchemaTest, NamesTheSettingByItsCaption) {
  EXPECT_EQ(property().at("title"), formats::ToUtf8(setting().caption));
  EXPECT_FALSE(property().at("description").get<std::string>().empty());
}

INSTANTIATE_TEST_SUITE_P(EverySetting, InstanceSchemaTest,
                         ::testing::Range<std::size_t>(0, tweaks::AllSettings().size()));

TEST(InstanceSchema, HasEverySettingAndTheEnginesPropertiesAndNothingElse) {
  const Json schema = cli::dsc::InstanceSchema(tweaks::AllSettings());
  // Required of an embedded instance schema: $schema of a dialect the engine knows, the type
  // "object", and properties.
  EXPECT_EQ(schema.at("$schema"), "https://json-schema.org/draft/2020-12/schema");
  EXPECT_EQ(schema.at("type"), "object");
  EXPECT_EQ(schema.at("additionalProperties"), false);
  std::set<std::string> names;
  for (const auto& [name, property] : schema.at("properties").items()) names.insert(name);
  std::set<std::string> expected{"_inDesiredState", "_rebootRequested"};
  for (const tweaks::Setting& s : tweaks::AllSettings()) expected.insert(formats::ToUtf8(s.id));
  EXPECT_EQ(names, expected);
  // The engine's own properties are given by a reference to its schema of them, nothing else.
  EXPECT_EQ(schema.at("properties").at("_inDesiredState"), Json::parse(R"({"$ref":
                "https://aka.ms/dsc/schemas/v3/resource/properties/inDesiredState.json"})"));
  EXPECT_EQ(schema.at("properties").at("_rebootRequested"), Json::parse(R"({"$ref":
                "https://aka.ms/dsc/schemas/v3/resource/properties/rebootRequested.json"})"));
}

// ---- the manifest

std::string ReadFileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DscManifest, TheShippedFileIsTheOneTheRowsMake) {
  const std::string made = cli::dsc::ManifestText(MF_PROJECT_VERSION, tweaks::AllSettings());
  if (ReadFileText(MF_DSC_MANIFEST) != made) {
    std::ofstream(MF_DSC_MANIFEST_MADE, std::ios::binary) << made;
    FAIL() << "src/cli/" << cli::dsc::kManifestFileName
           << " is not what the settings' rows make; the file they make is " MF_DSC_MANIFEST_MADE
              ": copy it over the committed one";
  }
}

TEST(DscManifest, HasWhatTheEngineRequires) {
  const Json manifest = Json::parse(cli::dsc::ManifestText("1.2.3", tweaks::AllSettings()));
  // $schema: one of the manifest schema's canonical addresses (these among them).
  const std::set<std::string> schemas{
      "https://aka.ms/dsc/schemas/v3/bundled/resource/manifest.json",
      "https://aka.ms/dsc/schemas/v3.1.0/bundled/resource/manifest.json",
      "https://raw.githubusercontent.com/PowerShell/DSC/main/schemas/v3/bundled/resource/"
      "manifest.json"};
  EXPECT_TRUE(schemas.contains(manifest.at("$schema").get<std::string>()));
  // type: <owner>[.<group>][.<area>][.<subarea>]/<name>.
  EXPECT_TRUE(std::regex_match(manifest.at("type").get<std::string>(),
                               std::regex(R"(^\w+(\.\w+){0,3}/\w+$)")));
  EXPECT_EQ(manifest.at("type"), "Marrowfen/Settings");
  // version: semantic version.
  EXPECT_EQ(manifest.at("version"), "1.2.3");
  // tags: unique words.
  for (const Json& tag : manifest.at("tags")) {
    EXPECT_TRUE(std::regex_match(tag.get<std::string>(), std::regex(R"(^\w+$)")));
  }
  // Each operation: an executable, string arguments, the instance on standard input.
  for (const char* operation : {"get", "set", "test", "export"}) {
    SCOPED_TRACE(operation);
    const Json& method = manifest.at(operation);
    EXPECT_EQ(method.at("executable"), "marrowfen-cli");
    EXPECT_EQ(method.at("args"), Json::array({"dsc", operation}));
    EXPECT_EQ(method.at("input"), "stdin");
  }
  // set and test print the state and then the properties changed or differing.
  EXPECT_EQ(manifest.at("set").at("return"), "stateAndDiff");
  EXPECT_EQ(manifest.at("set").at("implementsPretest"), false);
  EXPECT_EQ(manifest.at("test").at("return"), "stateAndDiff");
  // exitCodes: whole numbers mapped to texts, 0 among them.
  EXPECT_EQ(manifest.at("exitCodes").at("0"), "Success");
  for (const auto& [code, meaning] : manifest.at("exitCodes").items()) {
    EXPECT_TRUE(std::regex_match(code, std::regex("^-?[0-9]+$"))) << code;
    EXPECT_TRUE(meaning.is_string());
  }
  EXPECT_EQ(manifest.at("schema").at("embedded"), cli::dsc::InstanceSchema(tweaks::AllSettings()));
}

}  // namespace
}  // namespace mf::test
