#include "manifest/manifest_path.h"

#include "base/ascii_case.h"

namespace mf::manifest {
namespace {

bool EndsWithExeIgnoringCase(std::wstring_view name) noexcept {
  constexpr std::wstring_view kExe = L".exe";
  if (name.size() < kExe.size()) return false;
  return base::EqualsIgnoringCase(name.substr(name.size() - kExe.size()), kExe);
}

}  // namespace

std::wstring ManifestPath(std::wstring_view exe_path) {
  const std::size_t last_separator = exe_path.find_last_of(L"\\/:");
  const std::size_t name_start = last_separator == std::wstring_view::npos ? 0 : last_separator + 1;
  const std::wstring_view directory = exe_path.substr(0, name_start);
  const std::wstring_view file_name = exe_path.substr(name_start);
  if (file_name.empty()) return {};

  const std::size_t dot = file_name.rfind(L'.');
  const std::wstring_view base =
      dot == std::wstring_view::npos ? file_name : file_name.substr(0, dot);

  // The directory part already carries its separator ("C:\App\" or "E:\"), so exactly one
  // backslash stands between it and the name.
  std::wstring path;
  path.reserve(exe_path.size() + 16);
  path.append(directory);
  path.append(base);
  path.append(EndsWithExeIgnoringCase(base) ? L".manifest" : L".exe.manifest");
  return path;
}

}  // namespace mf::manifest
