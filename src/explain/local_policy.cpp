#include "explain/local_policy.h"

#include <cstdint>
#include <exception>
#include <fstream>
#include <system_error>

namespace mf::explain {
namespace {

// Reads one file into `owned`; false with `problem` set when it is there but unusable.
bool ReadOne(const std::filesystem::path& file, registry::Hive hive, PolicyOwnership& owned,
             std::wstring& problem) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    problem = L"cannot be opened";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > formats::kMaxPolicyFileBytes) break;  // the reader refuses it
  }
  if (in.bad()) {
    problem = L"cannot be read";
    return false;
  }
  const auto records = formats::ParsePolicyFile(bytes);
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
  const std::pair<const wchar_t*, registry::Hive> files[] = {
      {L"Machine", registry::Hive::LocalMachine},
      {L"User", registry::Hive::CurrentUser},
  };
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
