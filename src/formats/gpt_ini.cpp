// Updates gpt.ini line by line: the file is split into lines with their own line ends, the
// [General] section's Version and extension-names lines are rewritten, and everything else is
// joined back untouched.
#include "formats/gpt_ini.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "formats/text_units.h"

namespace mf::formats {
namespace {

using Units = std::u16string_view;

struct Line {
  std::u16string text;
  std::u16string end;  // "\r\n", "\n", or empty for a last line without one
  bool removed = false;
};

constexpr bool IsBlank(char16_t c) noexcept {
  return c == u' ' || c == u'\t';
}

Units Trim(Units s) noexcept {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr char16_t UpperAscii(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameIgnoringCase(Units a, Units b) noexcept {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return UpperAscii(x) == UpperAscii(y); });
}

std::u16string Ascii(std::string_view text) {
  return {text.begin(), text.end()};
}

std::vector<Line> SplitLines(Units text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const auto cut = text.find(u'\n');
    if (cut == Units::npos) {
      lines.push_back({std::u16string(text), {}});
      break;
    }
    Units body = text.substr(0, cut);
    const bool cr = !body.empty() && body.back() == u'\r';
    if (cr) body.remove_suffix(1);
    lines.push_back({std::u16string(body), cr ? u"\r\n" : u"\n"});
    text.remove_prefix(cut + 1);
  }
  return lines;
}

// The name of a section header line "[name]", if it is one.
std::optional<Units> SectionName(Units line) {
  line = Trim(line);
  if (line.empty() || line.front() != u'[') return std::nullopt;
  const auto close = line.find(u']');
  if (close == Units::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line.
std::optional<Units> KeyOf(Units line) {
  const auto eq = line.find(u'=');
  if (eq == Units::npos) return std::nullopt;
  return Trim(line.substr(0, eq));
}

Units ValueOf(Units line) {
  return Trim(line.substr(line.find(u'=') + 1));
}

// Leading decimal digits, as Windows reads an INI number; anything else is 0.
std::uint32_t ParseVersion(Units value) {
  std::uint64_t n = 0;
  for (const char16_t c : value) {
    if (c < u'0' || c > u'9') break;
    n = n * 10 + static_cast<std::uint64_t>(c - u'0');
    if (n > 0xFFFFFFFFu) return 0;
  }
  return static_cast<std::uint32_t>(n);
}

std::uint32_t NextCount(std::uint32_t count) {
  return count >= 0xFFFF ? 1 : count + 1;
}

bool IsGuid(Units token) {
  // {8-4-4-4-12}
  if (token.size() != 38 || token.front() != u'{' || token.back() != u'}') return false;
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    const char16_t c = token[i];
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (c != u'-') return false;
    } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') ||
                 (c >= u'A' && c <= u'F'))) {
      return false;
    }
  }
  return true;
}

// Extension GUID -> its tools, all in upper case, sorted.
using Extensions = std::map<std::u16string, std::set<std::u16string>>;

void ReadExtensions(Units value, Extensions& out) {
  while (true) {
    const auto open = value.find(u'[');
    if (open == Units::npos) return;
    const auto close = value.find(u']', open);
    if (close == Units::npos) return;
    const Units group = value.substr(open + 1, close - open - 1);
    std::optional<std::u16string> extension;
    for (std::size_t at = group.find(u'{'); at != Units::npos; at = group.find(u'{', at + 1)) {
      const Units token = group.substr(at, 38);
      if (!IsGuid(token)) continue;
      std::u16string guid(token);
      std::transform(guid.begin(), guid.end(), guid.begin(), UpperAscii);
      if (!extension) {
        extension = guid;
        out[guid];
      } else {
        out[*extension].insert(guid);
      }
    }
    value.remove_prefix(close + 1);
  }
}

std::u16string WriteExtensions(const Extensions& extensions) {
  std::u16string text;
  for (const auto& [extension, tools] : extensions) {
    text += u'[' + extension;
    for (const auto& tool : tools) text += tool;
    text += u']';
  }
  return text;
}

class GptFile {
 public:
  explicit GptFile(std::vector<Line> lines) : lines_(std::move(lines)) {
    for (const Line& l : lines_) {
      if (l.end == u"\n") eol_ = u"\n";
      if (l.end == u"\r\n") {
        eol_ = u"\r\n";
        break;
      }
    }
    FindGeneral();
  }

  void Update(GptChanges changed) {
    // Lines are only marked as removed until the end, so that the indexes found stay valid.
    const auto version_at = TakeKey(u"Version", [](Units) {});
    std::uint32_t version = version_at ? ParseVersion(ValueOf(lines_[*version_at].text)) : 0;
    std::uint32_t machine = version & 0xFFFF;
    std::uint32_t user = version >> 16;
    if (changed.machine) machine = NextCount(machine);
    if (changed.user) user = NextCount(user);
    version = (user << 16) | machine;

    std::vector<std::pair<std::optional<std::size_t>, std::u16string>> owned;
    owned.emplace_back(version_at, u"Version=" + Ascii(std::to_string(version)));
    if (changed.machine)
      owned.push_back(RegistryExtensionLine(u"gPCMachineExtensionNames", kMachineRegistryTool));
    if (changed.user)
      owned.push_back(RegistryExtensionLine(u"gPCUserExtensionNames", kUserRegistryTool));

    // Lines that exist are rewritten in place; the others go, in this order, after the
    // Version line or at the top of the section.
    std::vector<Line> added;
    for (auto& [at, text] : owned) {
      if (at) {
        lines_[*at].text = std::move(text);
        if (lines_[*at].end.empty()) lines_[*at].end = eol_;
      } else {
        added.push_back({std::move(text), eol_});
      }
    }
    const std::size_t insert_at = version_at ? *version_at + 1 : section_begin_;
    if (insert_at == lines_.size() && !lines_.empty() && lines_.back().end.empty()) {
      lines_.back().end = eol_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), added.begin(),
                  added.end());
  }

  [[nodiscard]] std::u16string Text() const {
    std::u16string text;
    for (const Line& l : lines_) {
      if (!l.removed) text += l.text + l.end;
    }
    return text;
  }

 private:
  // Finds the first [General] section, adding one at the end when there is none.
  void FindGeneral() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const auto name = SectionName(lines_[i].text);
      if (name && SameIgnoringCase(*name, u"General")) {
        section_begin_ = i + 1;
        section_end_ = i + 1;
        while (section_end_ < lines_.size() && !SectionName(lines_[section_end_].text)) {
          ++section_end_;
        }
        return;
      }
    }
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = eol_;
    lines_.push_back({u"[General]", eol_});
    section_begin_ = section_end_ = lines_.size();
  }

  // The first line of the section with this key; later ones are marked removed. Each one's
  // value goes to `merge`.
  template <typename Merge>
  std::optional<std::size_t> TakeKey(Units key, Merge merge) {
    std::optional<std::size_t> first;
    for (std::size_t i = section_begin_; i < section_end_; ++i) {
      const auto k = KeyOf(lines_[i].text);
      if (!k || !SameIgnoringCase(*k, key)) continue;
      merge(ValueOf(lines_[i].text));
      if (first) {
        lines_[i].removed = true;
      } else {
        first = i;
      }
    }
    return first;
  }

  // The extension-names line with the registry extension and its tool added.
  std::pair<std::optional<std::size_t>, std::u16string> RegistryExtensionLine(
      Units key, std::string_view tool) {
    Extensions extensions;
    const auto at = TakeKey(key, [&extensions](Units value) { ReadExtensions(value, extensions); });
    extensions[Ascii(kRegistryExtension)].insert(Ascii(tool));
    return {at, std::u16string(key) + u'=' + WriteExtensions(extensions)};
  }

  std::vector<Line> lines_;
  std::u16string eol_ = u"\r\n";
  std::size_t section_begin_ = 0;  // the first line after the header
  std::size_t section_end_ = 0;    // the next section's header, or the end
};

}  // namespace

base::Result<std::vector<std::uint8_t>, std::wstring> UpdateGptIni(
    std::span<const std::uint8_t> current, GptChanges changed) {
  const bool utf16 = current.size() >= 2 && current[0] == 0xFF && current[1] == 0xFE;
  std::u16string text;
  if (utf16) {
    auto units = UnitsFromLittleEndian(current.subspan(2));
    if (!units)
      return std::wstring(L"the UTF-16 text ends in half a character: the file is cut short");
    text = std::move(*units);
  } else {
    // Each byte as the unit of the same number, so that it comes back unchanged.
    text.assign(current.begin(), current.end());
  }
  GptFile file(SplitLines(text));
  file.Update(changed);
  const std::u16string updated = file.Text();
  std::vector<std::uint8_t> out;
  if (utf16) {
    out = {0xFF, 0xFE};
    AppendLittleEndian(out, updated);
  } else {
    out.reserve(updated.size());
    for (const char16_t unit : updated) out.push_back(static_cast<std::uint8_t>(unit));
  }
  return out;
}

}  // namespace mf::formats
