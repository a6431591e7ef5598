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

}  // namespace mf::cli
