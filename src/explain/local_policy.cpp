/*
 * Reads the Machine and User Registry.pol files under one folder into a single PolicyOwnership,
 * tagging each file's records with its hive. ReadPolicyFolder builds each path with PolicyFile and
 * hands it to ReadOne. ReadOne reads the bytes with ReadFileBytes under the policy size limit and
 * parses them with formats::ParsePolicyFile. A failure in one file becomes a problem line and does
 * not stop the other file.
 */
#include "explain/local_policy.h"

#include <array>
#include <exception>
#include <string_view>

#include "explain/file_bytes.h"

namespace mf::explain {
namespace {

// Reads one file into `owned`; false with `problem` set when it is there but unusable.
bool ReadOne(const FileName& file, registry::Hive hive, PolicyOwnership& owned,
             std::wstring& problem) {
  const FileBytes read = ReadFileBytes(file, formats::kMaxPolicyFileBytes);
  // ReadFileBytes gives Missing when the file or its path is not found; returning true keeps the
  // caller from adding a problem line.
  if (read.status == FileStatus::Missing) return true;
  if (read.status != FileStatus::Read) {
    const std::string_view why = FileProblem(read.status);
    problem.assign(why.begin(), why.end());
    return false;
  }
  const auto records = formats::ParsePolicyFile(read.bytes);
  if (!records) {
    // The parser's error offset leads the message, for example "byte 12: " followed by its text.
    problem = L"byte " + std::to_wstring(records.error().offset) + L": " + records.error().message;
    return false;
  }
  owned.Add(hive, *records);
  return true;
}

// <folder>\<part>\Registry.pol (names of ASCII letters only).
FileName PolicyFile(const FileName& folder, std::string_view part) {
  constexpr auto kSeparator = std::filesystem::path::preferred_separator;
  constexpr std::string_view kFile = "Registry.pol";
  FileName file = folder;
  file += kSeparator;
  file.append(part.begin(), part.end());
  file += kSeparator;
  file.append(kFile.begin(), kFile.end());
  return file;
}

}  // namespace

LocalPolicy ReadPolicyFolder(const FileName& folder) {
  LocalPolicy out;
  const std::array<std::pair<std::string_view, registry::Hive>, 2> files{{
      {"Machine", registry::Hive::LocalMachine},
      {"User", registry::Hive::CurrentUser},
  }};
  for (const auto& [part, hive] : files) {
    const FileName file = PolicyFile(folder, part);
    std::wstring problem;
    // An exception thrown while reading or parsing one file becomes a problem line, so the second
    // file is still read.
    try {
      if (!ReadOne(file, hive, out.owned, problem)) {
        out.problems.push_back(FileNameText(file) + L": " + problem);
      }
    } catch (const std::exception&) {
      out.problems.push_back(FileNameText(file) + L": cannot be read");
    }
  }
  return out;
}

}  // namespace mf::explain
