/*
 * Keeps each touched value's first and latest state in entries_, found again through index_; reads
 * fall through to the store below for any value not yet touched. Writes and deletions first go
 * through Touch, which reads the earlier state from below once. When that read fails for a reason
 * other than absence, the change is refused and unreadable_ keeps the first such value. Changes
 * then compares each entry's before and after.
 */
#include "cli/preview_store.h"

#include <span>

#include "cli/value_index.h"

namespace mf::cli {
namespace {

using registry::Outcome;
namespace error = registry::error;

}  // namespace

const ValueChange* PreviewStore::Find(registry::Hive hive, std::wstring_view key,
                                      std::wstring_view name) const {
  const auto it = index_.find(ValueIndex(hive, key, name));
  return it == index_.end() ? nullptr : &entries_[it->second];
}

ValueChange* PreviewStore::Touch(registry::Hive hive, std::wstring_view key,
                                 std::wstring_view name) {
  const std::wstring index = ValueIndex(hive, key, name);
  if (const auto it = index_.find(index); it != index_.end()) return &entries_[it->second];
  ValueChange entry;
  entry.path = {hive, std::wstring(key), std::wstring(name)};
  registry::RawValue raw;
  // Reading below once, at the first change, gives before its state ahead of any change; a value
  // missing below starts with no before, which means absent.
  const Outcome read = below_.QueryValue(hive, key, name, raw);
  if (read.ok()) {
    entry.before = std::move(raw);
  } else if (read.error != error::kNotFound) {
    if (!unreadable_) unreadable_.emplace(entry.path, read);
    return nullptr;
  }
  // after starts equal to before, so a value touched but never altered is left out of Changes.
  entry.after = entry.before;
  // The pointer returned points into entries_ and lasts only until the next new entry, since
  // push_back may move the vector's elements.
  index_.emplace(index, entries_.size());
  entries_.push_back(std::move(entry));
  return &entries_.back();
}

Outcome PreviewStore::CreateKey(registry::Hive /*hive*/, std::wstring_view key) noexcept {
  // Writing a value creates its key; a key alone changes no value.
  return registry::IsValidSubkey(key) ? Outcome{} : Outcome{error::kBadPathname};
}

Outcome PreviewStore::SetValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                               registry::ValueType type, const std::uint8_t* data,
                               std::size_t size) noexcept {
  try {
    if (!registry::IsValidSubkey(key)) return {error::kBadPathname};
    const std::span<const std::uint8_t> bytes(data, size);
    ValueChange* entry = Touch(hive, key, name);
    if (entry == nullptr) return unreadable_->second;
    entry->after = registry::RawValue{static_cast<std::uint32_t>(type),
                                      std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    return {};
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

Outcome PreviewStore::QueryValue(registry::Hive hive, std::wstring_view key, std::wstring_view name,
                                 registry::RawValue& out) noexcept {
  try {
    if (const ValueChange* entry = Find(hive, key, name)) {
      // A value this store has deleted reads as absent, without asking below.
      if (!entry->after) return {error::kNotFound};
      out = *entry->after;
      return {};
    }
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
  return below_.QueryValue(hive, key, name, out);
}

Outcome PreviewStore::DeleteValue(registry::Hive hive, std::wstring_view key,
                                  std::wstring_view name) noexcept {
  try {
    ValueChange* entry = Touch(hive, key, name);
    if (entry == nullptr) return unreadable_->second;
    // Deleting a value already absent answers kNotFound, though its entry now exists and Touched
    // counts its hive.
    if (!entry->after) return {error::kNotFound};
    entry->after.reset();
    return {};
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

bool PreviewStore::Touched(registry::Hive hive) const noexcept {
  for (const ValueChange& c : entries_) {
    if (c.path.hive == hive) return true;
  }
  return false;
}

std::vector<ValueChange> PreviewStore::Changes() const {
  std::vector<ValueChange> out;
  for (const ValueChange& c : entries_) {
    // Equal means both absent, or both present with the same type and bytes: a value set from 1 to
    // 0 and back to 1 is not listed.
    const bool same =
        c.before.has_value() == c.after.has_value() &&
        (!c.before || (c.before->type == c.after->type && c.before->data == c.after->data));
    if (!same) out.push_back(c);
  }
  return out;
}

}  // namespace mf::cli
