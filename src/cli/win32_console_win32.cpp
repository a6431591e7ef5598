#include "cli/win32_console.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "formats/utf8.h"

namespace mf::cli {
namespace {

void Write(DWORD which, std::wstring_view text) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;  // no stream to write to
  std::wstring lines;
  lines.reserve(text.size() + text.size() / 16);
  for (const wchar_t c : text) {
    if (c == L'\n') lines += L'\r';
    lines += c;
  }
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // A console window: its own Unicode path, whatever the code page.
    constexpr std::size_t kPiece = 8192;
    for (std::size_t at = 0; at < lines.size(); at += kPiece) {
      const auto n = static_cast<DWORD>(std::min(kPiece, lines.size() - at));
      DWORD written = 0;
      if (!WriteConsoleW(handle, std::wstring_view(lines).substr(at).data(), n, &written, nullptr))
        return;
    }
    return;
  }
  const std::string bytes = formats::ToUtf8(lines);
  for (std::size_t at = 0; at < bytes.size();) {
    DWORD written = 0;
    const auto n = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
    const std::string_view rest = std::string_view(bytes).substr(at);
    if (!WriteFile(handle, rest.data(), n, &written, nullptr) || written == 0) return;
    at += written;
  }
}

}  // namespace

void Win32Console::Out(std::wstring_view text) {
  Write(STD_OUTPUT_HANDLE, text);
}

void Win32Console::Err(std::wstring_view text) {
  Write(STD_ERROR_HANDLE, text);
}

std::string Win32Console::In(std::size_t limit) {
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return {};  // typed at a prompt: no input was handed over
  std::string bytes;
  constexpr DWORD kPiece = 64 * 1024;
  while (bytes.size() <= limit) {
    const std::size_t at = bytes.size();
    bytes.resize(at + kPiece);
    DWORD read = 0;
    // A pipe whose writer has closed it ends with ERROR_BROKEN_PIPE: the end of the input.
    const bool ok = ReadFile(handle, &bytes[at], kPiece, &read, nullptr) != FALSE;
    bytes.resize(at + read);
    if (!ok || read == 0) break;
  }
  if (bytes.size() > limit + 1) bytes.resize(limit + 1);
  return bytes;
}

}  // namespace mf::cli
