/*
 * Builds a .reg export of the current state of every value the settings write, and can save it.
 * ExportSettings walks each setting's written values, reads each distinct path once through the
 * gateway's store, sorts the results into present, absent and unreadable, then serialises the
 * present and absent ones. ExportSettingsTo runs it and then replaces the target file atomically.
 */
#include "operations/export_settings.h"

#include <unordered_set>

#include "formats/reg_file.h"
#include "operations/reg_values.h"
#include "tweaks/settings_index.h"

namespace mf::operations {

ExportResult ExportSettings(registry::Gateway& gateway, bool absent_too) {
  ExportResult result;
  std::vector<ValueState> values;
  // Values that several settings write are read and written once.
  std::unordered_set<std::wstring> seen;
  for (const tweaks::Setting& setting : tweaks::AllSettings()) {
    for (registry::ValuePath& path : tweaks::WrittenValues(setting, gateway)) {
      // A folded path that is already in the set is skipped, so a value shared by two settings is
      // read and written once, under the first setting that names it.
      if (!seen.insert(FoldedPath(path)).second) continue;
      registry::RawValue raw;
      const registry::Outcome read =
          gateway.store().QueryValue(path.hive, path.key, path.value, raw);
      if (read.ok()) {
        values.push_back({std::move(path), std::move(raw)});
      } else if (read.error == registry::error::kNotFound) {
        if (absent_too) values.push_back({std::move(path), std::nullopt});
      } else {
        result.unreadable.push_back(std::move(path));
      }
    }
  }
  auto bytes = formats::WriteRegFile(ToRegFile(values));
  if (!bytes.ok()) {
    // A serialisation failure is reported as kFileTooLarge, with the format's own message added.
    result.error = file_error::kFileTooLarge;
    result.message = L"The settings could not be written as a .reg file: " + bytes.error().message;
    return result;
  }
  result.bytes = std::move(bytes.value());
  result.values = values.size();
  result.message = L"Exported " + std::to_wstring(values.size()) + L" values";
  if (!result.unreadable.empty()) {
    result.message +=
        L"; " + std::to_wstring(result.unreadable.size()) + L" could not be read and are left out";
  }
  return result;
}

ExportResult ExportSettingsTo(registry::Gateway& gateway, Files& files, std::wstring_view path) {
  // Calls with the default, so absent values are written as "name"=-.
  ExportResult result = ExportSettings(gateway);
  if (!result.ok()) return result;
  result.error = WriteAtomically(files, path, result.bytes);
  // On failure the message is replaced; on success it keeps the count and gains the path.
  if (!result.ok()) {
    result.message = L"The settings could not be saved to " + std::wstring(path) + L" (error " +
                     std::to_wstring(result.error) + L")";
  } else {
    result.message += L" to " + std::wstring(path);
  }
  return result;
}

}  // namespace mf::operations
