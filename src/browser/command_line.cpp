/*
 * Pure text helpers that take a program path out of a registry handler command, judge whether that
 * path and an address may be used, and build the quoted command line. ProgramPathFromHandler tries
 * a quoted path, then the first program file name, then TrimAfterLastExe. WhyProgramIsRefused and
 * EncodeAddress both gate BuildCommandLine, which calls them again itself. No state is kept
 * between calls.
 */
#include "browser/command_line.h"

#include <algorithm>

#include "base/ascii_case.h"

namespace mf::browser {
namespace {

constexpr wchar_t kQuote = L'"';

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

bool IsControl(wchar_t c) {
  // Covers U+0000 to U+001F and U+007F, the characters EncodeAddress turns into %XX.
  return c < 0x20 || c == 0x7F;
}

bool EndsWithIgnoringCase(std::wstring_view text, std::wstring_view lower) {
  // The size test comes first so the substr start cannot underflow; both sides are folded, so the
  // letter case of `lower` does not matter.
  return text.size() >= lower.size() &&
         base::EqualsIgnoringCase(text.substr(text.size() - lower.size()), lower);
}

// The text through the first program or batch-script file name (".exe", ".bat", ".cmd",
// any case, then any dots) that is followed by a blank or ends the text.
std::optional<std::wstring_view> UpToFirstProgramFileName(std::wstring_view text) {
  constexpr std::size_t kExtension = 4;
  // Positions are scanned from the left, so the earliest name that ends at a blank or at the end
  // wins: in "a.exe.bat x" the .exe is followed by 'b' after its dot, so the .bat gives
  // "a.exe.bat".
  for (std::size_t i = 0; i + kExtension <= text.size(); ++i) {
    const std::wstring_view extension = text.substr(i, kExtension);
    if (!base::EqualsIgnoringCase(extension, L".exe") &&
        !base::EqualsIgnoringCase(extension, L".bat") &&
        !base::EqualsIgnoringCase(extension, L".cmd")) {
      continue;
    }
    std::size_t end = i + kExtension;
    while (end < text.size() && text[end] == L'.') ++end;
    if (end == text.size() || IsBlank(text[end])) return text.substr(0, end);
  }
  return std::nullopt;
}

bool IsSeparator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

std::wstring_view BeforeFirstBlank(std::wstring_view text) {
  const auto blank = std::find_if(text.begin(), text.end(), IsBlank);
  return text.substr(0, static_cast<std::size_t>(blank - text.begin()));
}

}  // namespace

std::wstring TrimAfterLastExe(std::wstring_view text) {
  constexpr std::wstring_view kExe = L"exe";
  if (text.size() < kExe.size()) return {};
  // i counts down from size-3 to 0 so the last "exe" is met first; the unsigned i-- > 0 test stops
  // once i has been 0.
  for (std::size_t i = text.size() - kExe.size() + 1; i-- > 0;) {
    if (base::EqualsIgnoringCase(text.substr(i, kExe.size()), kExe)) {
      // Keeps one character past "exe" when there is one, and min clamps when "exe" ends the text:
      // "a.exe -x" becomes "a.exe " with its blank, "a.exe" stays whole.
      return std::wstring(text.substr(0, std::min(text.size(), i + kExe.size() + 1)));
    }
  }
  return {};
}

std::wstring ProgramPathFromHandler(std::wstring_view handler_value) {
  std::wstring_view value = handler_value;
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);

  std::wstring path;
  // A quoted value yields only what lies between the first two quotation marks; with no closing
  // mark the path stays empty and the unquoted rules are not tried.
  if (!value.empty() && value.front() == kQuote) {
    const auto close = value.find(kQuote, 1);
    if (close != std::wstring_view::npos) path.assign(value.substr(1, close - 1));
  } else if (const auto name = UpToFirstProgramFileName(value)) {
    path.assign(*name);
  } else {
    // Here the result ends at the first blank, so it never holds a space.
    path.assign(BeforeFirstBlank(TrimAfterLastExe(value)));
  }
  return path;
}

bool IsFullPath(std::wstring_view path) noexcept {
  // Drive form: an ASCII letter of either case, a colon, then a backslash or slash, so "C:x" and
  // "C:" are not full paths.
  const bool from_drive = path.size() >= 3 && base::FoldAscii(path[0]) >= L'a' &&
                          base::FoldAscii(path[0]) <= L'z' && path[1] == L':' &&
                          IsSeparator(path[2]);
  // Server form: two leading separators and at least one more character.
  const bool from_server = path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]);
  return from_drive || from_server;
}

bool IsWebAddress(std::wstring_view address) noexcept {
  constexpr std::wstring_view kHttp = L"http://";
  constexpr std::wstring_view kHttps = L"https://";
  return (address.size() > kHttp.size() &&
          base::EqualsIgnoringCase(address.substr(0, kHttp.size()), kHttp)) ||
         (address.size() > kHttps.size() &&
          base::EqualsIgnoringCase(address.substr(0, kHttps.size()), kHttps));
}

std::wstring WhyProgramIsRefused(std::wstring_view program) {
  if (program.empty()) return L"no program is named";
  if (std::any_of(program.begin(), program.end(),
                  [](wchar_t c) { return c == kQuote || IsControl(c); })) {
    return L"its path contains a quotation mark or a control character";
  }
  std::wstring_view name = program;
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.remove_suffix(1);
  if (EndsWithIgnoringCase(name, L".bat") || EndsWithIgnoringCase(name, L".cmd")) {
    return L"it is a batch script, not a program";
  }
  return {};
}

std::optional<std::wstring> EncodeAddress(std::wstring_view address) {
  // Only the first character is tested; a '-' or '/' later in the address passes unchanged.
  if (!address.empty() && (address.front() == L'-' || address.front() == L'/')) {
    return std::nullopt;
  }
  constexpr std::wstring_view kHex = L"0123456789ABCDEF";
  std::wstring out;
  out.reserve(address.size());
  for (const wchar_t c : address) {
    if (c == L' ' || c == kQuote || IsControl(c)) {
      out += L'%';
      // The low byte gives two digits: space becomes %20, quotation mark %22, DEL %7F.
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::wstring> BuildCommandLine(std::wstring_view program, std::wstring_view address) {
  // Both checks run again here, so no line is built for a refused program or address; the reserve
  // covers two quotation marks and the space.
  if (!WhyProgramIsRefused(program).empty()) return std::nullopt;
  auto argument = EncodeAddress(address);
  if (!argument) return std::nullopt;
  std::wstring line;
  line.reserve(program.size() + argument->size() + 3);
  line += kQuote;
  line += program;
  line += kQuote;
  line += L' ';
  line += *argument;
  return line;
}

}  // namespace mf::browser
