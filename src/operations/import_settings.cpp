#include "operations/import_settings.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "formats/reg_file.h"
#include "operations/reg_values.h"
#include "registry/escaped_text.h"
#include "registry/read_back.h"
#include "registry/value_text.h"
#include "registry/transaction.h"
#include "tweaks/settings_index.h"
#include "tweaks/written_types.h"

namespace mf::operations {
namespace {

using Status = ImportResult::Status;

ImportResult Failed(Status status, std::wstring message) {
  ImportResult r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

// The key and value names of the file as the list of what it named shows them: escaped, so
// that a name cannot start a line of its own or pass for a key line.
std::wstring KeyText(const formats::RegKey& k) {
  return std::wstring(formats::RootName(k.root)) +
         (k.key.empty() ? L"" : L"\\" + registry::EscapedText(k.key));
}

// One change the file asks for.
struct Step {
  registry::ValuePath path;
  const formats::RegValue* entry;
};

// The file's changes of the settings' values; everything else it names goes to `foreign`.
std::vector<Step> Sort(const formats::RegFile& file, const std::vector<registry::ValuePath>& ours,
                       std::vector<std::wstring>& foreign) {
  std::unordered_set<std::wstring> our_keys;
  std::unordered_set<std::wstring> our_values;
  for (const registry::ValuePath& v : ours) {
    our_keys.insert(FoldedKey(v.hive, v.key));
    our_values.insert(FoldedPath(v));
  }
  const auto known_key = [&our_keys](registry::Hive hive, std::wstring_view key) {
    return our_keys.contains(FoldedKey(hive, key));
  };
  const auto known_value = [&our_values](const registry::ValuePath& path) {
    return our_values.contains(FoldedPath(path));
  };
  std::vector<Step> steps;
  for (const formats::RegKey& k : file.keys) {
    const auto hive = k.hive();
    if (k.remove) {
      foreign.push_back(L"[-" + KeyText(k) + L"] (a key deletion)");
    } else if (k.values.empty()) {
      // A key line alone creates the key in Registry Editor; one of ours is there to take.
      if (!hive || !known_key(*hive, k.key)) foreign.push_back(L"[" + KeyText(k) + L"]");
    }
    for (const formats::RegValue& entry : k.values) {
      const registry::ValuePath path{hive.value_or(registry::Hive::ClassesRoot), k.key, entry.name};
      if (hive && known_value(path)) {
        steps.push_back({path, &entry});
      } else {
        foreign.push_back(KeyText(k) + L"\\" +
                          (entry.name.empty() ? L"@" : registry::EscapedText(entry.name)));
      }
    }
  }
  return steps;
}

// The values each setting writes on this machine now.
struct Owned {
  const tweaks::Setting* setting;
  std::vector<registry::ValuePath> values;
};

using TypesByValue = std::unordered_map<std::wstring, std::vector<std::uint32_t>>;

// The types that the settings whose values the file gives write, by folded path.
TypesByValue TypesWritten(const std::vector<Step>& steps, const std::vector<Owned>& owned,
                          registry::Gateway& gateway) {
  std::unordered_set<std::wstring> given;
  for (const Step& s : steps) {
    if (!s.entry->remove) given.insert(FoldedPath(s.path));
  }
  TypesByValue types;
  for (const Owned& o : owned) {
    const bool touched = std::any_of(o.values.begin(), o.values.end(), [&given](const auto& v) {
      return given.contains(FoldedPath(v));
    });
    if (!touched) continue;
    for (const tweaks::WrittenType& w : tweaks::WrittenTypes(*o.setting, gateway)) {
      types[FoldedPath(w.path)].push_back(w.type);
    }
  }
  return types;
}

// "REG_DWORD", "REG_SZ or REG_DWORD": each type once.
std::wstring TypeNames(const std::vector<std::uint32_t>& types) {
  std::vector<std::uint32_t> named;
  std::wstring text;
  for (const std::uint32_t t : types) {
    if (std::find(named.begin(), named.end(), t) != named.end()) continue;
    named.push_back(t);
    text += (text.empty() ? L"" : L" or ") + registry::TypeName(t);
  }
  return text;
}

// Why the file may not give a value what it gives, or nothing: a value larger than can be
// read back, or one of a type that no setting writing it writes. The types are found only for
// the settings whose values the file gives.
std::optional<std::wstring> Misfit(const std::vector<Step>& steps, const std::vector<Owned>& owned,
                                   registry::Gateway& gateway) {
  const TypesByValue types = TypesWritten(steps, owned, gateway);
  for (const Step& s : steps) {
    if (s.entry->remove) continue;
    const registry::RawValue& value = s.entry->value;
    const std::wstring path = registry::ValuePathText(s.path);
    if (!registry::ReadsBack(value.data.size())) {
      return path + L" is given " + registry::TooLargeToReadBack(value.data.size());
    }
    const auto allowed = types.find(FoldedPath(s.path));
    if (allowed == types.end()) {
      return path + L" is given as " + registry::TypeName(value.type) +
             L", and Marrowfen never writes a value there, only deletes it";
    }
    if (std::find(allowed->second.begin(), allowed->second.end(), value.type) ==
        allowed->second.end()) {
      return path + L" is given as " + registry::TypeName(value.type) +
             L", a type Marrowfen does not write there (it writes " + TypeNames(allowed->second) +
             L")";
    }
  }
  return std::nullopt;
}

// The values of `kept` (each as it is now) that the steps will change: the file's last word on
// a value is what it will hold.
std::vector<registry::EarlierValue> Changing(const std::vector<Step>& steps,
                                             std::span<const registry::EarlierValue> kept) {
  std::vector<registry::EarlierValue> changing;
  for (const registry::EarlierValue& now : kept) {
    const auto last = std::find_if(steps.rbegin(), steps.rend(),
                                   [&now](const Step& s) { return SameValue(s.path, now.path); });
    if (last == steps.rend()) continue;
    const formats::RegValue& e = *last->entry;
    const bool same =
        e.remove ? !now.existed
                 : now.existed && now.value.type == e.value.type && now.value.data == e.value.data;
    if (!same) changing.push_back(now);
  }
  return changing;
}

// Makes the changes all or nothing: every earlier state read first, and on the first
// refusal the values already changed put back.
ImportResult Apply(const std::vector<Step>& steps, registry::Gateway& gateway,
                   const BeforeWrites& before_writes) {
  ImportResult result;
  registry::Transaction group(gateway.store());
  for (const Step& s : steps) {
    const registry::Outcome read = group.Keep(s.path.hive, s.path.key, s.path.value);
    if (!read.ok()) {
      return Failed(Status::Refused, L"Nothing was imported: " + registry::ValuePathText(s.path) +
                                         L" could not be read first (error " +
                                         std::to_wstring(read.error) + L")");
    }
  }
  if (before_writes) {
    if (const std::wstring refusal = before_writes(Changing(steps, group.kept()));
        !refusal.empty()) {
      return Failed(Status::Refused, L"Nothing was imported: " + refusal);
    }
  }
  for (const Step& s : steps) {
    const formats::RegValue& e = *s.entry;
    registry::Outcome outcome = e.remove
                                    ? group.DeleteValue(s.path.hive, s.path.key, s.path.value)
                                    : group.SetValue(s.path.hive, s.path.key, s.path.value,
                                                     static_cast<registry::ValueType>(e.value.type),
                                                     e.value.data.data(), e.value.data.size());
    if (e.remove && outcome.error == registry::error::kNotFound) outcome = {};
    if (outcome.ok()) {
      ++result.changed;
      continue;
    }
    result.not_put_back = group.Rollback();
    const bool partly = !result.not_put_back.empty();
    result.status = partly ? Status::PartlyRestored : Status::Refused;
    result.message = (partly ? L"Imported in part: " : L"Nothing was imported: ") +
                     registry::ValuePathText(s.path) + L" was refused (error " +
                     std::to_wstring(outcome.error) + L")";
    if (partly) {
      result.message += L", and " + std::to_wstring(result.not_put_back.size()) +
                        L" values already written could not be put back";
    }
    return result;
  }
  result.message = L"Imported " + std::to_wstring(result.changed) + L" values";
  return result;
}

}  // namespace

ImportResult ImportRegFile(std::span<const std::uint8_t> bytes, registry::Gateway& gateway,
                           const BeforeWrites& before_writes) {
  auto parsed = formats::ParseRegFile(bytes);
  if (!parsed.ok()) {
    const auto& e = parsed.error();
    return Failed(Status::BadFile, e.line == 0 ? L"The file was not read: " + e.message
                                               : L"The file was not read: line " +
                                                     std::to_wstring(e.line) + L": " + e.message);
  }

  // What the settings may write, on this machine now.
  std::vector<Owned> owned;
  std::vector<registry::ValuePath> ours;
  for (const tweaks::Setting& setting : tweaks::AllSettings()) {
    owned.push_back({&setting, tweaks::WrittenValues(setting, gateway)});
    ours.insert(ours.end(), owned.back().values.begin(), owned.back().values.end());
  }

  ImportResult result;
  const std::vector<Step> steps = Sort(*parsed, ours, result.foreign);
  if (!result.foreign.empty()) {
    result.status = Status::Foreign;
    result.message = L"Nothing was imported: the file names " +
                     std::to_wstring(result.foreign.size()) +
                     (result.foreign.size() == 1 ? L" key or value" : L" keys or values") +
                     L" that no setting of Marrowfen writes, first " + result.foreign.front();
    return result;
  }
  if (auto misfit = Misfit(steps, owned, gateway)) {
    return Failed(Status::BadFile, L"Nothing was imported: " + *misfit);
  }
  return Apply(steps, gateway, before_writes);
}

ImportResult ImportSettingsFrom(registry::Gateway& gateway, Files& files, std::wstring_view path,
                                const BeforeWrites& before_writes) {
  std::vector<std::uint8_t> bytes;
  if (const auto e = files.Read(path, formats::kMaxRegFileBytes, bytes);
      e != file_error::kSuccess) {
    return Failed(Status::BadFile, L"The file " + std::wstring(path) +
                                       L" could not be read (error " + std::to_wstring(e) + L")");
  }
  return ImportRegFile(bytes, gateway, before_writes);
}

}  // namespace mf::operations
