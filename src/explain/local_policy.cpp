#include "explain/local_policy.h"

#include <array>
#include <exception>
#include <string_view>

#include "explain/file_bytes.h"

namespace mf::explain {
namespace {

// Reads one file into `owned`; false with `problem` set when it is there but unusable.
bool ReadOne(const std::filesystem::path& file, registry::Hive hive, PolicyOwnership& owned,
             std::wstring& problem) {
  const FileBytes read = ReadFileBytes(file, formats::kMaxPolicyFileBytes);
  if (read.status == FileStatus::Missing) return true;
  if (read.status != FileStatus::Read) {
    const std::string_view why = FileProblem(read.status);
    problem.assign(why.begin(), why.end());
    return false;
  }
  const auto records = formats::ParsePolicyFile(read.bytes);
  if (!records) {
    problem = L"byte " + std::to_wstring(records.error().offset) + L": " + records.error().message;
    return false;
  }
  owned.Add(hive, *records);
  return true;
}

}  // namespace

LocalPolicy ReadPolicyFolder(const std::filesystem::path& folder) {
  LocalPolicy out;
  const std::array<std::pair<const wchar_t*, registry::Hive>, 2> files{{
      {L"Machine", registry::Hive::LocalMachine},
      {L"User", registry::Hive::CurrentUser},
  }};
  for (const auto& [part, hive] : files) {
    const std::filesystem::path file = folder / part / L"Registry.pol";
    std::wstring problem;
    try {
      if (!ReadOne(file, hive, out.owned, problem)) {
        out.problems.push_back(file.wstring() + L": " + problem);
      }
    } catch (const std::exception&) {
      out.problems.push_back(file.wstring() + L": cannot be read");
    }
  }
  return out;
}

}  // namespace mf::explain
