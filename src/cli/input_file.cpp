#include "cli/input_file.h"

#include "cli/ascii_case.h"

namespace mf::cli {

FileKind KindOfFile(std::wstring_view path) {
  const auto dot = path.find_last_of(L".\\/");
  if (dot == std::wstring_view::npos || path[dot] != L'.') return FileKind::Unknown;
  const std::wstring extension = FoldedAscii(path.substr(dot + 1));
  if (extension == L"json") return FileKind::Profile;
  if (extension == L"reg") return FileKind::Reg;
  return FileKind::Unknown;
}

std::optional<std::vector<std::uint8_t>> ReadInput(const std::wstring& path, Context& context,
                                                   Report& report) {
  FileRead read = context.env.ReadFile(path, kMaxInputBytes);
  switch (read.status) {
    case FileRead::Status::Failed:
      report.Error(path + L": cannot be read: " + read.error);
      return std::nullopt;
    case FileRead::Status::TooLarge:
      report.Error(path + L": the file is " + std::to_wstring(read.size) +
                   L" bytes long; a settings file is at most " + std::to_wstring(kMaxInputBytes) +
                   L" bytes");
      return std::nullopt;
    case FileRead::Status::Read:
      break;
  }
  if (read.bytes.empty()) {
    report.Error(path + L": the file is empty");
    return std::nullopt;
  }
  return std::move(read.bytes);
}

}  // namespace mf::cli
