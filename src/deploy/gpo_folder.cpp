/*
 * Writes a Group Policy folder's Machine and User Registry.pol files and its gpt.ini. For each
 * half with new records, MakeHalf reads and parses the file there and merges through MergeRecords
 * into new bytes; any read or parse fault returns before a write. gpt.ini is then updated for the
 * halves present and put last in the list. WriteAllOrNothing writes the list, and its outcome
 * becomes FolderWritten or a FolderFault naming the changed files.
 */
#include "deploy/gpo_folder.h"

#include <algorithm>
#include <optional>

#include "base/ascii_case.h"
#include "formats/gpt_ini.h"

namespace mf::deploy {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ERROR_PATH_NOT_FOUND: the folder is not there yet, so neither is the file.
constexpr std::uint32_t kPathNotFound = 3;

// A gpt.ini is a few lines.
constexpr std::size_t kMaxGptIniBytes = std::size_t{64} << 10;

// The key without trailing backslashes, which Group Policy does not tell apart.
std::wstring_view KeyOf(const formats::PolicyRecord& r) {
  // Example: "Software\X\" and "Software\X" give the same key.
  std::wstring_view key = r.key;
  while (key.ends_with(L'\\')) key.remove_suffix(1);
  return key;
}

// The value a record sets or deletes; nothing for Group Policy's other commands.
std::optional<std::wstring> ValueOf(const formats::PolicyRecord& r) {
  // A deletion record gives the name it deletes; other names starting with "**" are commands, give
  // nothing, and so never match.
  if (auto deleted = formats::DeletedValueName(r)) return deleted;
  if (r.value.starts_with(L"**")) return std::nullopt;
  return r.value;
}

// Both records must name a value; key and value names are compared without ASCII case, so a
// command record never matches and is kept.
bool SameValue(const formats::PolicyRecord& a, const formats::PolicyRecord& b) {
  const auto va = ValueOf(a);
  const auto vb = ValueOf(b);
  return va && vb && base::EqualsIgnoringCase(*va, *vb) &&
         base::EqualsIgnoringCase(KeyOf(a), KeyOf(b));
}

struct Half {
  std::wstring file;
  Bytes bytes;
};

// The new content of one half's Registry.pol, or why it cannot be made.
base::Result<Half, std::wstring> MakeHalf(operations::Files& files, std::wstring_view folder,
                                          std::wstring_view name,
                                          std::span<const formats::PolicyRecord> ours) {
  Half half;
  half.file = std::wstring(folder) + L"\\" + std::wstring(name) + L"\\Registry.pol";
  Bytes current;
  std::vector<formats::PolicyRecord> existing;
  // A missing file or folder leaves existing empty, so the new content is only our records.
  const std::uint32_t error = files.Read(half.file, formats::kMaxPolicyFileBytes, current);
  if (error == operations::file_error::kSuccess) {
    auto parsed = formats::ParsePolicyFile(current);
    if (!parsed) {
      return half.file + L": byte " + std::to_wstring(parsed.error().offset) + L": " +
             parsed.error().message + L"; nothing was written";
    }
    existing = std::move(*parsed);
  } else if (error != operations::file_error::kNotFound && error != kPathNotFound) {
    return half.file + L": cannot be read (error " + std::to_wstring(error) +
           L"); nothing was written";
  }
  auto bytes = formats::WritePolicyFile(MergeRecords(existing, ours));
  if (!bytes) return half.file + L": " + bytes.error().message + L"; nothing was written";
  half.bytes = std::move(*bytes);
  return half;
}

}  // namespace

std::vector<formats::PolicyRecord> MergeRecords(std::span<const formats::PolicyRecord> existing,
                                                std::span<const formats::PolicyRecord> ours) {
  std::vector<formats::PolicyRecord> merged;
  for (const formats::PolicyRecord& r : existing) {
    // Example: existing [Key\A, Key\B], ours [key\a]: A is dropped as replaced, giving [Key\B,
    // key\a]. Kept records stay in order, and every one of ours is added, duplicates included.
    const bool replaced = std::any_of(
        ours.begin(), ours.end(), [&r](const formats::PolicyRecord& o) { return SameValue(r, o); });
    if (!replaced) merged.push_back(r);
  }
  merged.insert(merged.end(), ours.begin(), ours.end());
  return merged;
}

base::Result<FolderWritten, FolderFault> WritePolicyFolder(
    operations::Files& files, std::wstring_view folder,
    std::span<const formats::PolicyRecord> machine, std::span<const formats::PolicyRecord> user) {
  const auto unwritten = [](std::wstring message) {
    return FolderFault{std::move(message), false, {}};
  };
  std::vector<operations::FileToWrite> wanted;
  // Machine comes before User, so their files are written in that order.
  for (const auto& [name, records] : {std::pair{L"Machine", machine}, std::pair{L"User", user}}) {
    if (records.empty()) continue;
    auto half = MakeHalf(files, folder, name, records);
    if (!half) return unwritten(half.error());
    wanted.push_back({std::move(half->file), std::move(half->bytes)});
  }

  FolderWritten written;
  // These count our new records, not the merged ones.
  written.machine_records = machine.size();
  written.user_records = user.size();
  // With no records at all, nothing is read or written and files stays empty.
  if (wanted.empty()) return written;

  const std::wstring gpt = std::wstring(folder) + L"\\gpt.ini";
  Bytes current;
  const std::uint32_t read = files.Read(gpt, kMaxGptIniBytes, current);
  if (read != operations::file_error::kSuccess && read != operations::file_error::kNotFound &&
      read != kPathNotFound) {
    return unwritten(gpt + L": cannot be read (error " + std::to_wstring(read) +
                     L"); nothing was written");
  }
  // A missing gpt.ini is passed as empty, so UpdateGptIni makes a new one.
  if (read != operations::file_error::kSuccess) current.clear();
  auto ini = formats::UpdateGptIni(current, {!machine.empty(), !user.empty()});
  if (!ini) return unwritten(gpt + L": " + ini.error() + L"; nothing was written");
  // gpt.ini last: Group Policy reads the new version only once the files it versions are there.
  wanted.push_back({gpt, std::move(*ini)});

  // The list is written only now, with every content already made.
  operations::StagedOutcome outcome = operations::WriteAllOrNothing(files, wanted);
  if (!outcome.ok()) {
    std::wstring message = outcome.failed + L": cannot be " +
                           (outcome.replacing ? L"put in place" : L"written") + L" (error " +
                           std::to_wstring(outcome.error) + L"); ";
    if (outcome.changed.empty()) {
      message += L"nothing was changed";
    } else {
      message += L"these files were changed already:";
      for (const std::wstring& changed : outcome.changed) message += L"\n  " + changed;
    }
    // partly is true only when the failure came while replacing files.
    return FolderFault{std::move(message), outcome.replacing, std::move(outcome.changed)};
  }
  written.files = std::move(outcome.changed);
  return written;
}

}  // namespace mf::deploy
