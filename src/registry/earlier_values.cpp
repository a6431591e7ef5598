/*
 * Records, for each registry value, what it held before its first change, so that the changes can
 * be put back later. Entries sit in a vector in the order of first change, and a hash map takes a
 * folded hive, key and name string to an entry's position. Keep reads the value through the store
 * before a change is made. DropLast takes back only the newest entry, which keeps every position
 * in the map valid. RestoreAll walks the entries from newest to oldest and hands each one to
 * Restore.
 */
#include "registry/earlier_values.h"

#include "registry/name_case.h"

#include <algorithm>

namespace mf::registry {
namespace {

// Builds the lookup string as hive number, colon, key, line break, name, then folds it. For
// example, hive 2, key "Software\A" and name "X" give "2:Software\A\nX" before folding.
std::wstring IndexKey(Hive hive, std::wstring_view key, std::wstring_view name) {
  std::wstring out = std::to_wstring(static_cast<std::uint32_t>(hive));
  out.reserve(out.size() + key.size() + name.size() + 2);
  out += L':';
  out += key;
  out += L'\n';  // no key or value name holds a line break that matters here
  out += name;
  return FoldedName(out);
}

}  // namespace

EarlierValues::KeepResult EarlierValues::Keep(Store& target, Hive hive, std::wstring_view key,
                                              std::wstring_view name, const Change* change) {
  std::wstring index = IndexKey(hive, key, name);
  // Only a value's first change is kept, so later calls answer Already and an undo goes back to
  // the earliest state.
  if (index_.contains(index)) return {Kept::Already, {}};
  EarlierValue earlier{{hive, std::wstring(key), std::wstring(name)}, false, {}};
  const Outcome read = target.QueryValue(hive, key, name, earlier.value);
  if (read.ok()) {
    earlier.existed = true;
    const auto& held = earlier.value.data;
    // The four-iterator std::equal also compares lengths, so Same needs an equal type and
    // byte-for-byte equal data.
    if (change != nullptr && !change->deletes && change->type == earlier.value.type &&
        std::equal(held.begin(), held.end(), change->data.begin(), change->data.end())) {
      return {Kept::Same, {}};
    }
  } else if (read.error == error::kNotFound) {
    // The value is absent and the change deletes it, so there is nothing to undo.
    if (change != nullptr && change->deletes) return {Kept::Same, {}};
    // Clears whatever the failed read may have left in the value, so an absent entry holds no
    // stale bytes.
    earlier.value = {};
  } else {
    // Any other read error keeps nothing, leaves the index untouched and passes the read's outcome
    // to the caller.
    return {Kept::Failed, read};
  }
  // The size taken before push_back is the new entry's position.
  index_.emplace(std::move(index), values_.size());
  values_.push_back(std::move(earlier));
  return {Kept::Now, {}};
}

void EarlierValues::DropLast() {
  if (values_.empty()) return;
  const EarlierValue& last = values_.back();
  // The map entry is found again from the stored path, so DropLast must only follow a Keep that
  // returned Now.
  index_.erase(IndexKey(last.path.hive, last.path.key, last.path.value));
  values_.pop_back();
}

const EarlierValue* EarlierValues::Find(Hive hive, std::wstring_view key,
                                        std::wstring_view name) const {
  const auto it = index_.find(IndexKey(hive, key, name));
  return it == index_.end() ? nullptr : &values_[it->second];
}

std::vector<RestoreFailure> EarlierValues::RestoreAll(Store& target) const {
  std::vector<RestoreFailure> failures;
  // Newest first, so the earliest state is what remains if entries share a value.
  for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
    const Outcome outcome = Restore(target, *it);
    if (!outcome.ok()) failures.push_back({it->path, outcome});
  }
  return failures;
}

Outcome Restore(Store& target, const EarlierValue& earlier) noexcept {
  const ValuePath& p = earlier.path;
  if (earlier.existed) {
    return target.SetValue(p.hive, p.key, p.value, static_cast<ValueType>(earlier.value.type),
                           earlier.value.data.data(), earlier.value.data.size());
  }
  const Outcome outcome = target.DeleteValue(p.hive, p.key, p.value);
  // Deleting an absent value succeeds whether it was removed or was already missing.
  if (outcome.ok() || outcome.error == error::kNotFound) return {};
  // A refused deletion of a value that is not there (never written, or its key refuses
  // deletions) leaves it as it was.
  RawValue ignored;
  // Checks again after a refusal, and reports success only if the value is missing anyway.
  return target.QueryValue(p.hive, p.key, p.value, ignored).error == error::kNotFound ? Outcome{}
                                                                                      : outcome;
}

}  // namespace mf::registry
