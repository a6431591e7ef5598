// Profiles: a chosen state for some of the settings, kept as a JSON file that people write
// and read, and that scripts generate.
//
//   {
//     "marrowfen": 1,
//     "settings": {
//       "computer.disable-shutdown": "on",
//       "ie.start-page": "https://example.org/",
//       "misc.recycle-bin-size": 10,
//       "user.disable-task-manager": null
//     }
//   }
//
// "marrowfen" is the format's version (1); "settings" maps a setting's id to a text, a whole
// number, true or false, or null (the setting's values are to be absent). A setting left out is not
// touched. What a value means for a setting is not this file's business: the reader only
// checks the form.
//
// Reading accepts UTF-8 with or without its byte-order mark, and UTF-16LE with its mark (what
// Windows PowerShell 5 writes with `>` or Out-File). Refused, with nothing read: a file that is
// empty or larger than kMaxProfileBytes, UTF-16BE, JSON that does not parse (with the line and
// column of the fault), JSON nested deeper than kMaxProfileDepth (with the line and column of
// the bracket that goes too deep, found before anything is parsed), UTF-16 with an odd number
// of bytes, a version other than 1, keys other than "marrowfen" and "settings", an id given
// twice, a value that is not a text, a whole number, true, false or null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace mf::formats {

inline constexpr int kProfileVersion = 1;
// Larger files are refused unread: a profile of every setting is a few kilobytes.
inline constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 20;
// Deeper JSON is refused unread: a profile nests two levels, the document and its settings.
inline constexpr std::size_t kMaxProfileDepth = 16;

struct ProfileValue {
  enum class Kind : std::uint8_t { Text, Number, Absent, Boolean };
  Kind kind = Kind::Absent;
  std::wstring text;        // Text
  std::int64_t number = 0;  // Number
  bool boolean = false;     // Boolean

  static ProfileValue OfText(std::wstring text) { return {Kind::Text, std::move(text), 0, false}; }
  static ProfileValue OfNumber(std::int64_t n) { return {Kind::Number, {}, n, false}; }
  static ProfileValue OfBoolean(bool b) { return {Kind::Boolean, {}, 0, b}; }
  static ProfileValue Absent() { return {}; }
  friend bool operator==(const ProfileValue&, const ProfileValue&) = default;
};

struct ProfileEntry {
  std::wstring id;
  ProfileValue value;
  friend bool operator==(const ProfileEntry&, const ProfileEntry&) = default;
};

struct Profile {
  std::vector<ProfileEntry> settings;  // in file order
};

struct ProfileError {
  // 1-based place of the fault in the text; 0 when the fault is not at one place (the file
  // as a whole, or a key or value named in the message).
  std::size_t line = 0;
  std::size_t column = 0;
  std::wstring message;
};

[[nodiscard]] base::Result<Profile, ProfileError> ParseProfile(std::span<const std::uint8_t> bytes);
// The "settings" object alone, {"id": value, ...}, as other programs hand it over (the
// instance of the configuration engine's resource): read and refused as a whole profile is,
// without the version and the "settings" around it.
[[nodiscard]] base::Result<Profile, ProfileError> ParseProfileSettings(
    std::span<const std::uint8_t> bytes);

struct ProfileWriteError {
  std::wstring message;
};

// UTF-8 without a byte-order mark, LF line ends, two blanks of indent, the settings in the
// order given. Refused: an id given twice.
[[nodiscard]] base::Result<std::vector<std::uint8_t>, ProfileWriteError> WriteProfile(
    const Profile& profile);

}  // namespace mf::formats
