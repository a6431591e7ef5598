/*
 * Turns a Group Policy registry file into the bytes of a .reg file. HiveOfPolicyFile takes the
 * hive from the name of the folder that holds the file. PolicyFileAsReg parses the records and
 * turns each into a value, a deletion or a refusal. It then gathers runs of records for one key
 * under one .reg key before writing. The first refusal ends the conversion with a message and no
 * bytes.
 */
#include "deploy/policy_import.h"

#include "base/ascii_case.h"
#include "formats/policy_file.h"
#include "formats/reg_file.h"
#include "registry/escaped_text.h"

namespace mf::deploy {
std::optional<registry::Hive> HiveOfPolicyFile(std::wstring_view path) {
  // A bare file name has no folder to name a hive, so it gives nullopt. For
  // C:\GPO\Machine\Registry.pol the folder is C:\GPO\Machine, and then Machine.
  const std::size_t file = path.find_last_of(L"\\/");
  if (file == std::wstring_view::npos) return std::nullopt;
  std::wstring_view folder = path.substr(0, file);
  // The colon is a separator too, so that a drive-relative C:Machine\Registry.pol still gives
  // Machine and not C:Machine.
  const std::size_t parent = folder.find_last_of(L"\\/:");
  if (parent != std::wstring_view::npos) folder.remove_prefix(parent + 1);
  if (base::EqualsIgnoringCase(folder, L"Machine")) return registry::Hive::LocalMachine;
  if (base::EqualsIgnoringCase(folder, L"User")) return registry::Hive::CurrentUser;
  return std::nullopt;
}

base::Result<std::vector<std::uint8_t>, std::wstring> PolicyFileAsReg(
    std::wstring_view path, std::span<const std::uint8_t> bytes) {
  const auto records = formats::ParsePolicyFile(bytes);
  if (!records) {
    return L"byte " + std::to_wstring(records.error().offset) + L": " + records.error().message;
  }
  // A file that does not parse is reported before a folder that names no hive.
  const auto hive = HiveOfPolicyFile(path);
  if (!hive) {
    return std::wstring(
        L"a Group Policy file holds the values of the hive its folder names: put it in a folder "
        L"named Machine (HKEY_LOCAL_MACHINE) or User (HKEY_CURRENT_USER)");
  }
  formats::RegFile reg;
  for (const formats::PolicyRecord& r : *records) {
    formats::RegValue value;
    if (auto deleted = formats::DeletedValueName(r)) {
      value.name = std::move(*deleted);
      value.remove = true;
    } else if (r.value.starts_with(L"**")) {
      return L"the record " + registry::EscapedText(r.key) + L"\\" +
             registry::EscapedText(r.value) +
             L" is a Group Policy command that no Marrowfen setting gives";
    } else {
      value.name = r.value;
      value.value = {r.type, r.data};
    }
    std::wstring key = r.key;
    while (key.ends_with(L'\\')) key.pop_back();
    // Only the last key is compared, so a key that comes back after another key starts a second
    // block.
    if (reg.keys.empty() || reg.keys.back().key != key) {
      reg.keys.push_back({formats::RootOf(*hive), std::move(key), false, {}});
    }
    reg.keys.back().values.push_back(std::move(value));
  }
  auto written = formats::WriteRegFile(reg);
  if (!written) return written.error().message;
  return std::move(*written);
}

}  // namespace mf::deploy
