#include "explain/file_bytes.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace mf::explain {

FileBytes ReadFileBytes(const std::filesystem::path& path, std::size_t max_bytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {FileStatus::Missing, {}};
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {FileStatus::Unreadable, {}};
  if (size > max_bytes) return {FileStatus::TooLarge, {}};
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {FileStatus::Unreadable, {}};
    FileBytes out{FileStatus::Read, {}};
    out.bytes.reserve(static_cast<std::size_t>(size));
    out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return {FileStatus::Unreadable, {}};
    // A file that grew since its size was taken is refused as well.
    if (out.bytes.size() > max_bytes) return {FileStatus::TooLarge, {}};
    return out;
  } catch (const std::exception&) {
    return {FileStatus::Unreadable, {}};
  }
}

const char* FileProblem(FileStatus status) noexcept {
  switch (status) {
    case FileStatus::Read:
      return "";
    case FileStatus::Missing:
      return "does not exist";
    case FileStatus::TooLarge:
      return "is too large";
    case FileStatus::Unreadable:
      return "cannot be read";
  }
  return "cannot be read";
}

}  // namespace mf::explain
