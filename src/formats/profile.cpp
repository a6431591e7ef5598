/*
 * Reads and writes profiles as JSON through nlohmann's ordered_json, which keeps keys in the order
 * the file gives them. Reading runs in a fixed order. Document caps the size, turns UTF-16LE into
 * UTF-8, refuses blank text and too-deep nesting, then parses with a callback that catches a key
 * given twice. ParseProfile then checks the top level, and SettingsOf turns each id and value into
 * a ProfileEntry. A fault at one place gets a line and column from At; any other fault gets 0 and
 * 0 through Whole. Writing builds the same two-level object and dumps it.
 */
#include "formats/profile.h"

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "formats/text_units.h"
#include "formats/utf8.h"
#include "registry/escaped_text.h"

namespace mf::formats {
namespace {

using Json = nlohmann::ordered_json;

// The two top-level keys. WriteProfile inserts them in this order, the version first.
constexpr std::string_view kVersionKey = "marrowfen";
constexpr std::string_view kSettingsKey = "settings";

// A fault of the whole file, or of a key or id named in the message. Line and column stay 0, which
// ProfileError reads as no single place.
ProfileError Whole(std::wstring message) {
  return {0, 0, std::move(message)};
}

// Names an id or key in a message: escaped by registry::EscapedText with brackets kept, then put
// between quotation marks.
std::wstring Quoted(std::string_view utf8) {
  return L"\"" + registry::EscapedText(FromUtf8(utf8), registry::Brackets::Keep) + L"\"";
}

// The 1-based line and column of the byte at `offset`, counting characters, not bytes.
ProfileError At(std::string_view text, std::size_t offset, std::wstring message) {
  // An offset past the end is clamped, so both loops stay inside the text.
  if (offset > text.size()) offset = text.size();
  std::size_t line = 1;
  std::size_t line_start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  std::size_t column = 1;
  for (std::size_t i = line_start; i < offset; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  }
  return {line, column, std::move(message)};
}

// nlohmann's message without its own prefix and place: "syntax error while parsing value -
// unexpected '}'; expected '[', '{', or a literal".
std::wstring Reason(const nlohmann::json::parse_error& e) {
  std::string_view what = e.what();
  // Everything up to the ": " after "column N" is the exception's own prefix and place, and is
  // dropped. When no "column " is in the text, the message is kept whole.
  if (const auto column = what.find("column "); column != std::string_view::npos) {
    if (const auto colon = what.find(": ", column); colon != std::string_view::npos) {
      what.remove_prefix(colon + 2);
    }
  }
  return FromUtf8(what);
}

// The text as UTF-8: UTF-16LE with its mark is converted; UTF-8 (with or without its mark) is
// taken as it is, its mark skipped by the parser.
base::Result<std::string, ProfileError> Utf8Text(std::span<const std::uint8_t> bytes) {
  // Only UTF-16LE with its mark is recognised. The two mark bytes are dropped, so the UTF-8 result
  // has no mark. UnitsFromLittleEndian gives nothing for an odd count of bytes.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    const auto units = UnitsFromLittleEndian(bytes.subspan(2));
    if (!units) {
      return Whole(L"the UTF-16 text ends in half a character: the file is cut short");
    }
    return ToUtf8(FromUnits(*units));
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    return Whole(L"the file is big-endian UTF-16; save it as UTF-8 or UTF-16LE (\"Unicode\")");
  }
  // Any other bytes are passed on unchecked. A UTF-8 mark stays in the text, and Document, At and
  // the parser allow for it.
  return std::string(bytes.begin(), bytes.end());
}

base::Result<ProfileValue, ProfileError> ValueOf(const std::string& id, const Json& value) {
  if (value.is_string()) return ProfileValue::OfText(FromUtf8(value.get<std::string>()));
  if (value.is_null()) return ProfileValue::Absent();
  if (value.is_boolean()) return ProfileValue::OfBoolean(value.get<bool>());
  // nlohmann reports a non-negative integer as unsigned. One above the int64 maximum, e.g.
  // 9223372036854775808, cannot be held in ProfileValue::number and is refused. Negative numbers
  // are signed and go straight to get<std::int64_t>.
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Whole(Quoted(id) + L": the number is too large");
    }
    return ProfileValue::OfNumber(value.get<std::int64_t>());
  }
  // Floating-point numbers, arrays and objects end here, named by nlohmann's type_name, e.g.
  // "number" for 1.5 or "array" for [1].
  return Whole(Quoted(id) +
               L": a setting's value is a text, a whole number, true, false or null, not " +
               FromUtf8(value.type_name()));
}

// The offset of the first '[' or '{' that opens a level deeper than kMaxProfileDepth, outside
// strings; nothing when the text nests no deeper. This runs before the parser: a document
// nested thousands deep would exhaust the stack when its tree is copied or compared.
std::optional<std::size_t> TooDeepAt(std::string_view text) {
  // depth counts the brackets open outside strings. With kMaxProfileDepth 16, the offset of the
  // seventeenth nested '[' or '{' is the one returned.
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // A backslash in a string skips the next byte, so an escaped quotation mark does not end the
      // string, and brackets inside strings are never counted.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxProfileDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// The JSON document, with a key given twice in one object refused: the parser would keep
// only the last.
base::Result<Json, ProfileError> ParseJson(const std::string& text) {
  // One set of keys for each object now open, innermost last. The callback sees events in document
  // order, so a stack matches the nesting.
  std::vector<std::set<std::string>> open_objects;
  std::string twice;
  const auto note_keys = [&](int /*depth*/, nlohmann::json::parse_event_t event, Json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      open_objects.emplace_back();
    } else if (event == Event::object_end) {
      open_objects.pop_back();
    } else if (event == Event::key && !open_objects.empty()) {
      const auto& key = parsed.get_ref<const std::string&>();
      // Only the first key given twice is kept for the message. Returning true keeps every value,
      // so parsing runs to the end and a syntax fault still comes first.
      if (!open_objects.back().insert(key).second && twice.empty()) twice = key;
    }
    return true;
  };

  Json root;
  try {
    root = Json::parse(text, note_keys);
  } catch (const nlohmann::json::parse_error& e) {
    // The code treats e.byte as counting from 1, with 0 for no place. One is taken off before At
    // turns it into a line and column.
    return At(text, e.byte == 0 ? 0 : e.byte - 1, Reason(e));
  } catch (const nlohmann::json::exception& e) {
    // Other nlohmann errors carry no byte position, so they are reported for the file as a whole.
    return Whole(FromUtf8(e.what()));
  }
  // Checked only after a successful parse, so a syntax error is reported before a duplicate key.
  if (!twice.empty()) return Whole(Quoted(twice) + L" is given twice");

  return root;
}

// The top level holds the format's version, the one this program reads, and the settings.
std::optional<ProfileError> CheckTopLevel(const Json& root) {
  if (!root.is_object()) {
    return Whole(L"a profile is a JSON object: {\"marrowfen\": 1, \"settings\": {...}}");
  }
  // Every key is checked before the version, so an unknown key is reported even when the version
  // is also wrong.
  for (const auto& [key, value] : root.items()) {
    if (key != kVersionKey && key != kSettingsKey) {
      return Whole(L"unknown key " + Quoted(key) +
                   L": a profile holds only \"marrowfen\" and \"settings\"");
    }
  }
  const auto version = root.find(kVersionKey);
  if (version == root.end()) {
    return Whole(L"\"marrowfen\": 1 is missing: this is not a Marrowfen profile");
  }
  // A version written as 1.0 is a floating-point number, not an integer, and is refused here.
  if (!version->is_number_integer()) {
    return Whole(L"\"marrowfen\" is the format's version, a whole number");
  }
  if (*version != kProfileVersion) {
    return Whole(L"the profile is of format " + FromUtf8(version->dump()) +
                 L"; this program reads format " + std::to_wstring(kProfileVersion));
  }
  return std::nullopt;
}

// The file's JSON document, refused as the header says before it is looked into.
base::Result<Json, ProfileError> Document(std::span<const std::uint8_t> bytes) {
  // The size is checked first, so a file that is too large is never converted or scanned.
  if (bytes.size() > kMaxProfileBytes) {
    return Whole(L"the file is " + std::to_wstring(bytes.size()) +
                 L" bytes long; a profile is at most " + std::to_wstring(kMaxProfileBytes) +
                 L" bytes");
  }
  auto converted = Utf8Text(bytes);
  if (!converted) return converted.error();
  const std::string& text = *converted;
  std::string_view content = text;
  // The mark is skipped only for the emptiness test. text keeps it, and At and the parser allow
  // for it.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  if (content.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return Whole(L"the file is empty");
  }

  // Runs on the raw text before ParseJson, so no tree is ever built from a deeply nested document.
  if (const auto deep = TooDeepAt(text)) {
    return At(text, *deep,
              L"the JSON nests deeper than " + std::to_wstring(kMaxProfileDepth) +
                  L" levels; a profile has two: {\"settings\": {...}}");
  }
  return ParseJson(text);
}

base::Result<Profile, ProfileError> SettingsOf(const Json& settings) {
  Profile profile;
  // items() of an ordered_json object yields keys in file order, so settings keep that order. The
  // first value of a wrong kind stops the whole read.
  profile.settings.reserve(settings.size());
  for (const auto& [id, value] : settings.items()) {
    auto parsed = ValueOf(id, value);
    if (!parsed) return parsed.error();
    profile.settings.push_back({FromUtf8(id), std::move(*parsed)});
  }
  return profile;
}

}  // namespace

base::Result<Profile, ProfileError> ParseProfile(std::span<const std::uint8_t> bytes) {
  auto document = Document(bytes);
  if (!document) return document.error();
  const Json& root = *document;
  // The top level is checked before "settings" is looked up, so an unknown key or a wrong version
  // is reported even when "settings" is missing.
  if (auto fault = CheckTopLevel(root)) return std::move(*fault);
  const auto settings = root.find(kSettingsKey);
  if (settings == root.end() || !settings->is_object()) {
    return Whole(L"\"settings\" is missing or not an object of ids and values");
  }
  return SettingsOf(*settings);
}

base::Result<Profile, ProfileError> ParseProfileSettings(std::span<const std::uint8_t> bytes) {
  auto document = Document(bytes);
  if (!document) return document.error();
  // No version or top-level check here: the document itself is the settings object.
  if (!document->is_object()) {
    return Whole(L"the settings are a JSON object of ids and values: {\"id\": \"on\", ...}");
  }
  return SettingsOf(*document);
}

base::Result<std::vector<std::uint8_t>, ProfileWriteError> WriteProfile(const Profile& profile) {
  Json settings = Json::object();
  for (const ProfileEntry& entry : profile.settings) {
    const std::string id = ToUtf8(entry.id);
    // An id given twice is refused because the object would hold only one value for it. The check
    // compares UTF-8 ids.
    if (settings.contains(id)) return ProfileWriteError{L"\"" + entry.id + L"\" is given twice"};
    switch (entry.value.kind) {
      case ProfileValue::Kind::Text:
        settings[id] = ToUtf8(entry.value.text);
        break;
      case ProfileValue::Kind::Number:
        settings[id] = entry.value.number;
        break;
      case ProfileValue::Kind::Absent:
        settings[id] = nullptr;
        break;
      case ProfileValue::Kind::Boolean:
        settings[id] = entry.value.boolean;
        break;
    }
  }
  Json root = Json::object();
  // The version is inserted first, and ordered_json writes keys in insertion order, so "marrowfen"
  // always heads the file.
  root[std::string(kVersionKey)] = kProfileVersion;
  root[std::string(kSettingsKey)] = std::move(settings);
  // dump(2) indents by two blanks and ends lines with LF. The added LF ends the last line. No
  // byte-order mark is written.
  const std::string text = root.dump(2) + "\n";
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace mf::formats
