// browser::ProgramPathFromHandler, IsFullPath, EncodeAddress and BuildCommandLine. The
// input is two texts cut at U+FFFF: a handler value (or a program path) and an address.
//
// The command line is split again as Windows splits it (CommandLineToArgvW and the C
// runtime agree for lines without quotation marks past the program), and must give back
// exactly the program and the encoded address: no blank, quotation mark or backslash in
// the address can add, join or end an argument.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/command_line.h"
#include "fuzz_support.h"

namespace {

namespace browser = mf::browser;

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}
bool IsControl(wchar_t c) {
  return c < 0x20 || c == 0x7F;
}
wchar_t LowerAscii(wchar_t c) {
  return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The arguments of a command line by the Windows rules: the program is the text inside the
// first pair of quotation marks (or up to a blank); later arguments are split at blanks
// outside quotation marks, with 2n backslashes before a quotation mark giving n and the
// mark toggling quoting, 2n+1 giving n and a literal mark, other backslashes literal.
std::vector<std::wstring> SplitLikeWindows(std::wstring_view line) {
  std::vector<std::wstring> args;
  std::size_t i = 0;
  std::wstring program;
  if (i < line.size() && line[i] == L'"') {
    ++i;
    while (i < line.size() && line[i] != L'"') program += line[i++];
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !IsBlank(line[i])) program += line[i++];
  }
  args.push_back(program);
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) return args;
    std::wstring arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      std::size_t slashes = 0;
      while (i < line.size() && line[i] == L'\\') {
        ++slashes;
        ++i;
      }
      if (i < line.size() && line[i] == L'"') {
        arg.append(slashes / 2, L'\\');
        if (slashes % 2 == 1) {
          arg += L'"';
        } else if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
          arg += L'"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(slashes, L'\\');
        if (i < line.size() && (quoted || !IsBlank(line[i]))) arg += line[i++];
      }
    }
    args.push_back(arg);
  }
}

bool IsBatchName(std::wstring_view program) {
  while (!program.empty() && (program.back() == L'.' || program.back() == L' ')) {
    program.remove_suffix(1);
  }
  if (program.size() < 4) return false;
  std::wstring tail;
  for (const wchar_t c : program.substr(program.size() - 4)) tail += LowerAscii(c);
  return tail == L".bat" || tail == L".cmd";
}

void CheckProgramPath(std::wstring_view handler, const std::wstring& program) {
  // The empty text: no program could be taken, and the launcher falls back.
  if (program.empty()) return;
  // Always a piece of the handler value, never text of its own.
  MF_FUZZ_CHECK(handler.find(program) != std::wstring_view::npos);
  std::wstring_view rest = handler;
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == L'"') {
    // A quoted path is the text between the first two quotation marks.
    MF_FUZZ_CHECK(program.find(L'"') == std::wstring::npos);
    MF_FUZZ_CHECK(rest.substr(1, program.size()) == program);
    MF_FUZZ_CHECK(rest.size() > program.size() + 1 && rest[program.size() + 1] == L'"');
  } else {
    // An unquoted one starts where the value does, and a batch script named first in it is
    // the program (so refused), whatever follows.
    MF_FUZZ_CHECK(rest.substr(0, program.size()) == program);
    if (IsBatchName(rest.substr(0, rest.find_first_of(L" \t")))) {
      MF_FUZZ_CHECK(!browser::WhyProgramIsRefused(program).empty());
    }
  }
}

// A full path names a drive or a server; a refused program is never one that is started.
void CheckFullPath(std::wstring_view path) {
  if (!browser::IsFullPath(path)) return;
  MF_FUZZ_CHECK(path.size() >= 3);
  const bool separator0 = path[0] == L'\\' || path[0] == L'/';
  const bool separator1 = path[1] == L'\\' || path[1] == L'/';
  const bool separator2 = path[2] == L'\\' || path[2] == L'/';
  const wchar_t drive = LowerAscii(path[0]);
  MF_FUZZ_CHECK((separator0 && separator1) ||
                (drive >= L'a' && drive <= L'z' && path[1] == L':' && separator2));
}

void CheckEncoded(std::wstring_view address, const std::optional<std::wstring>& encoded) {
  const bool option_like = !address.empty() && (address.front() == L'-' || address.front() == L'/');
  MF_FUZZ_CHECK(encoded.has_value() == !option_like);
  if (!encoded) return;
  // Read back in step with the address: each character is itself or its %XX form.
  constexpr std::wstring_view kHex = L"0123456789ABCDEF";
  std::size_t at = 0;
  for (const wchar_t c : address) {
    MF_FUZZ_CHECK(at < encoded->size());
    if (c == L' ' || c == L'"' || IsControl(c)) {
      MF_FUZZ_CHECK(
          encoded->compare(at, 3, std::wstring{L'%', kHex[(c >> 4) & 0xF], kHex[c & 0xF]}) == 0);
      at += 3;
    } else {
      MF_FUZZ_CHECK((*encoded)[at] == c);
      ++at;
    }
  }
  MF_FUZZ_CHECK(at == encoded->size());
  for (const wchar_t c : *encoded) MF_FUZZ_CHECK(!IsBlank(c) && c != L'"' && !IsControl(c));
}

void CheckCommandLine(std::wstring_view program, std::wstring_view address) {
  const auto line = browser::BuildCommandLine(program, address);
  const bool program_refused = !browser::WhyProgramIsRefused(program).empty();
  const auto encoded = browser::EncodeAddress(address);
  MF_FUZZ_CHECK(line.has_value() == (!program_refused && encoded.has_value()));

  // A program that is accepted can be quoted as one token and is no batch script.
  if (!program_refused) {
    MF_FUZZ_CHECK(!program.empty());
    for (const wchar_t c : program) MF_FUZZ_CHECK(c != L'"' && !IsControl(c));
    MF_FUZZ_CHECK(!IsBatchName(program));
  }
  if (!line) return;
  mf::fuzz::Show(3, "line", *line);

  const std::wstring head = L"\"" + std::wstring(program) + L"\" ";
  MF_FUZZ_CHECK(line->compare(0, head.size(), head) == 0);
  const std::wstring_view address_part = std::wstring_view(*line).substr(head.size());
  MF_FUZZ_CHECK(address_part == *encoded);
  MF_FUZZ_CHECK(address_part.find(L'"') == std::wstring_view::npos);

  const auto args = SplitLikeWindows(*line);
  MF_FUZZ_CHECK(args.front() == program);
  if (encoded->empty()) {
    MF_FUZZ_CHECK(args.size() == 1);
  } else {
    MF_FUZZ_CHECK(args.size() == 2);
    MF_FUZZ_CHECK(args[1] == *encoded);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto texts = mf::fuzz::SplitTwo(mf::fuzz::Utf16Units(data, size));
  mf::fuzz::Show(0, "handler/program", texts.first);
  mf::fuzz::Show(1, "address", texts.second);

  const std::wstring program = browser::ProgramPathFromHandler(texts.first);
  mf::fuzz::Show(2, "program path", program);
  CheckProgramPath(texts.first, program);
  CheckFullPath(program);
  CheckFullPath(texts.first);
  CheckEncoded(texts.second, browser::EncodeAddress(texts.second));
  // The launcher's way (a program taken from a handler value) and any text as the program.
  CheckCommandLine(program, texts.second);
  CheckCommandLine(texts.first, texts.second);
  return 0;
}
