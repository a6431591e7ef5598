/*
 * Decides a file's format from its extension and reads input files for the verbs. Each failed
 * read, oversized file or empty file becomes one error on the report and an empty result.
 * SystemError puts the read's error code into words.
 */
#include "cli/input_file.h"

#include "base/ascii_case.h"

namespace mf::cli {

FileKind KindOfFile(std::wstring_view path) {
  // Searching for separators too keeps a dot in a folder name from counting: in C:\v1.2\profile
  // the last match is the backslash, so the kind is Unknown.
  const auto dot = path.find_last_of(L".\\/");
  if (dot == std::wstring_view::npos || path[dot] != L'.') return FileKind::Unknown;
  const std::wstring extension = base::FoldedAscii(path.substr(dot + 1));
  if (extension == L"json") return FileKind::Profile;
  if (extension == L"reg") return FileKind::Reg;
  if (extension == L"pol") return FileKind::Pol;
  return FileKind::Unknown;
}

std::optional<std::vector<std::uint8_t>> ReadInput(const std::wstring& path, Context& context,
                                                   Report& report) {
  std::vector<std::uint8_t> bytes;
  const std::uint32_t error = context.env.files().Read(path, kMaxInputBytes, bytes);
  if (error == operations::file_error::kFileTooLarge) {
    report.Error(path + L": the file is larger than " + std::to_wstring(kMaxInputBytes) +
                 L" bytes, more than any settings file needs");
    return std::nullopt;
  }
  if (error != operations::file_error::kSuccess) {
    report.Error(path + L": cannot be read (" + SystemError(error) + L")");
    return std::nullopt;
  }
  // An empty file is refused here, so callers never get an empty buffer.
  if (bytes.empty()) {
    report.Error(path + L": the file is empty");
    return std::nullopt;
  }
  return bytes;
}

std::wstring SystemError(std::uint32_t error) {
  switch (error) {
    case operations::file_error::kNotFound:
      return L"no such file";
    case 3:
      return L"no such folder";
    case operations::file_error::kAccessDenied:
      return L"access denied";
    case operations::file_error::kDiskFull:
      return L"the disk is full";
    default:
      return L"error " + std::to_wstring(error);
  }
}

}  // namespace mf::cli
