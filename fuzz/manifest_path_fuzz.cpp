// manifest::ManifestPath: for any executable path, the manifest lies in the same directory
// (the text through the last '\', '/' or ':', kept as it is), is named after the file
// without its extension, and ends in ".exe.manifest"; a path that names no file gives none.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "manifest/manifest_path.h"

namespace {

bool EndsWithExeIgnoringAsciiCase(std::wstring_view text) {
  if (text.size() < 4) return false;
  std::wstring tail;
  for (wchar_t c : text.substr(text.size() - 4)) {
    tail += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  }
  return tail == L".exe";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring exe = mf::fuzz::Utf16Units(data, size);
  mf::fuzz::Show(0, "exe path", exe);
  const std::wstring manifest = mf::manifest::ManifestPath(exe);
  mf::fuzz::Show(1, "manifest path", manifest);

  const auto cut = exe.find_last_of(L"\\/:");
  const std::wstring_view directory =
      std::wstring_view(exe).substr(0, cut == std::wstring::npos ? 0 : cut + 1);
  const std::wstring_view file = std::wstring_view(exe).substr(directory.size());
  if (file.empty()) {
    MF_FUZZ_CHECK(manifest.empty());
    return 0;
  }

  constexpr std::wstring_view kSuffix = L".manifest";
  MF_FUZZ_CHECK(manifest.size() >= directory.size() + kSuffix.size());
  MF_FUZZ_CHECK(manifest.compare(0, directory.size(), directory) == 0);
  MF_FUZZ_CHECK(manifest.compare(manifest.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0);

  // Between the directory and ".manifest": a name ending in ".exe" with no separator in it,
  // made of the file name cut before its last dot (or the whole name), plus ".exe" unless
  // that stem already ends in it.
  const std::wstring_view name = std::wstring_view(manifest).substr(
      directory.size(), manifest.size() - directory.size() - kSuffix.size());
  MF_FUZZ_CHECK(name.find_first_of(L"\\/:") == std::wstring_view::npos);
  MF_FUZZ_CHECK(EndsWithExeIgnoringAsciiCase(name));
  const auto dot = file.rfind(L'.');
  const std::wstring_view stem = dot == std::wstring_view::npos ? file : file.substr(0, dot);
  if (EndsWithExeIgnoringAsciiCase(stem)) {
    MF_FUZZ_CHECK(name == stem);
  } else {
    MF_FUZZ_CHECK(name.size() == stem.size() + 4 && name.substr(0, stem.size()) == stem &&
                  name.substr(stem.size()) == L".exe");
  }
  return 0;
}
