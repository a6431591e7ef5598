#include "explain/file_bytes.h"

#include "formats/utf8.h"

namespace mf::explain {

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

namespace {

// One of the two is the system's kind of file name.
[[maybe_unused]] std::wstring NameText(const std::wstring& name) { return name; }
// File names outside Windows are taken as UTF-8.
[[maybe_unused]] std::wstring NameText(const std::string& name) { return formats::FromUtf8(name); }

}  // namespace

std::wstring FileNameText(const FileName& name) {
  return NameText(name);
}

}  // namespace mf::explain
