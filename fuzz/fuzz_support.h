// Shared by the fuzz targets: turning the fuzzer's bytes into wide text, and a check that
// stops the run with the property that failed, so that libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mf::fuzz {

// The bytes as UTF-16LE code units, as the registry and the Windows W functions hold text.
// A trailing odd byte is dropped. Every unit value, NUL and unpaired surrogates included,
// can be reached.
inline std::wstring Utf16Units(const std::uint8_t* data, std::size_t size) {
  std::wstring out;
  out.reserve(size / 2);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    out.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  }
  return out;
}

// The input cut at its first U+FFFF (a code point no text uses), for targets that take two
// texts. Without the separator both parts are the whole input.
struct TwoTexts {
  std::wstring first;
  std::wstring second;
};
inline TwoTexts SplitTwo(const std::wstring& all) {
  const auto cut = all.find(static_cast<wchar_t>(0xFFFF));
  if (cut == std::wstring::npos) return {all, all};
  return {all.substr(0, cut), all.substr(cut + 1)};
}

// Prints a wide text as code-unit escapes where it is not printable ASCII.
inline void Dump(const char* label, std::wstring_view text) {
  std::fprintf(stderr, "  %s (%zu units): \"", label, text.size());
  for (const wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != L'"' && c != L'\\') {
      std::fputc(static_cast<int>(c), stderr);
    } else {
      std::fprintf(stderr, "\\u%04X", static_cast<unsigned>(c));
    }
  }
  std::fputs("\"\n", stderr);
}

// The texts of the current input, printed when a property fails.
struct Shown {
  const char* label = nullptr;
  std::wstring_view text;
};
inline Shown g_shown[4];

inline void Show(std::size_t slot, const char* label, std::wstring_view text) {
  g_shown[slot] = {label, text};
}

[[noreturn]] inline void Fail(const char* property, const char* file, int line) {
  std::fprintf(stderr, "PROPERTY FAILED at %s:%d: %s\n", file, line, property);
  for (const Shown& s : g_shown) {
    if (s.label != nullptr) Dump(s.label, s.text);
  }
  std::abort();
}

}  // namespace mf::fuzz

// Checks a property; on failure prints it and aborts, which libFuzzer reports as a crash.
#define MF_FUZZ_CHECK(cond)                                   \
  do {                                                        \
    if (!(cond)) ::mf::fuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (false)
