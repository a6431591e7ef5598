/*
 * Holds registry keys in memory, each keyed by hive and case-folded path, with its values mapped
 * by folded name. The Store operations check the path, consult the refusal lists, change keys_ and
 * append to journal_ only when something took effect. Put, PutDword and PutString write keys_
 * directly, and Get and HasKey read it, with no refusal check and no journal entry. A refusal
 * covers its key and every key below it, matched by whole path components, and EnsureKey creates
 * any missing parents for every writer.
 */
#include "registry/memory_store.h"

#include "registry/name_case.h"
#include "registry/value_text.h"

#include <span>

namespace mf::registry {
namespace {

// Both paths are expected folded. "a\b" is below "a" but "ab" is not, because the character after
// the root must be a backslash. An empty root matches every key.
bool IsAtOrBelow(const std::wstring& key, const std::wstring& root) {
  if (root.empty()) return true;
  if (key.size() < root.size() || key.compare(0, root.size(), root) != 0) return false;
  return key.size() == root.size() || key[root.size()] == L'\\';
}

}  // namespace

std::vector<std::uint8_t> StringBytes(std::wstring_view s) {
  return StringValueBytes(s);
}

// Little-endian, as REG_DWORD is stored: 0x12345678 gives 78 56 34 12.
std::vector<std::uint8_t> DwordBytes(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

std::optional<std::uint32_t> MemoryStore::Refused(Op op, Hive hive,
                                                  const std::wstring& folded) const {
  // Refusals are tried in the order they were added, so when two match, the first one added
  // supplies the error.
  for (const auto& r : refusals_) {
    if (r.op == op && r.hive == hive && IsAtOrBelow(folded, r.key)) return r.error;
  }
  return std::nullopt;
}

// Creates an entry for each prefix that ends before a backslash and then for the full path, so
// "a\b\c" makes "a", "a\b" and "a\b\c". operator[] leaves existing keys and their values
// untouched. An empty path makes only the empty-path entry.
void MemoryStore::EnsureKey(Hive hive, const std::wstring& folded) {
  std::size_t pos = 0;
  while (true) {
    pos = folded.find(L'\\', pos);
    keys_[{hive, folded.substr(0, pos)}];
    if (pos == std::wstring::npos) break;
    ++pos;
  }
}

Outcome MemoryStore::CreateKey(Hive hive, std::wstring_view key) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  const auto folded = FoldedName(key);
  if (auto e = Refused(Op::CreateKey, hive, folded)) return {*e};
  // Creating a key that already exists succeeds without a journal entry.
  if (!HasKey(hive, key)) {
    EnsureKey(hive, folded);
    // The journal keeps the key as the caller spelled it, not folded.
    journal_.push_back({Op::CreateKey, hive, std::wstring(key), {}, {}});
  }
  return {};
}

Outcome MemoryStore::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                              ValueType type, const std::uint8_t* data, std::size_t size) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  const auto folded = FoldedName(key);
  if (auto e = Refused(Op::SetValue, hive, folded)) return {*e};
  // Missing parents are created here too, but only the SetValue is journaled, not the key
  // creation.
  EnsureKey(hive, folded);
  const std::span<const std::uint8_t> bytes(data, size);
  RawValue v{static_cast<std::uint32_t>(type), {bytes.begin(), bytes.end()}};
  // The folded value name replaces any earlier value of that name, whatever its type; v is copied
  // here and then moved into the journal.
  keys_[{hive, folded}].values[FoldedName(name)] = v;
  journal_.push_back({Op::SetValue, hive, std::wstring(key), std::wstring(name), std::move(v)});
  return {};
}

Outcome MemoryStore::QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                                RawValue& out) noexcept {
  // The path is not validated here. Read refusals are checked before existence, so a refused key
  // reports its error even for a value it does not hold.
  const auto folded = FoldedName(key);
  for (const auto& r : read_refusals_) {
    if (r.hive == hive && IsAtOrBelow(folded, r.key)) return {r.error};
  }
  auto v = Get(hive, key, name);
  if (!v) return {error::kNotFound};
  // A 65,540-byte value, two bytes over the limit, reports kMoreData; out gets only its type.
  if (v->data.size() > kMaxValueBytes) {
    out.type = v->type;
    out.data.clear();
    return {error::kMoreData};
  }
  out = std::move(*v);
  return {};
}

Outcome MemoryStore::DeleteValue(Hive hive, std::wstring_view key,
                                 std::wstring_view name) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  const auto folded = FoldedName(key);
  auto it = keys_.find({hive, folded});
  // A missing key answers kNotFound before refusals are consulted.
  if (it == keys_.end()) return {error::kNotFound};
  if (auto e = Refused(Op::DeleteValue, hive, folded)) return {*e};
  // erase returns 0 when the name is absent, which reports kNotFound without a journal entry.
  if (it->second.values.erase(FoldedName(name)) == 0) return {error::kNotFound};
  journal_.push_back({Op::DeleteValue, hive, std::wstring(key), std::wstring(name), {}});
  return {};
}

void MemoryStore::Refuse(Op op, Hive hive, std::wstring_view key, std::uint32_t error) {
  refusals_.push_back({op, hive, FoldedName(key), error});
}

// Seeding skips IsValidSubkey as well, and creates missing parents like SetValue.
void MemoryStore::Put(Hive hive, std::wstring_view key, std::wstring_view name, RawValue value) {
  const auto folded = FoldedName(key);
  EnsureKey(hive, folded);
  keys_[{hive, folded}].values[FoldedName(name)] = std::move(value);
}

void MemoryStore::RefuseReads(Hive hive, std::wstring_view key, std::uint32_t error) {
  read_refusals_.push_back({Op::SetValue, hive, FoldedName(key), error});
}

void MemoryStore::PutDword(Hive hive, std::wstring_view key, std::wstring_view name,
                           std::uint32_t v) {
  Put(hive, key, name, {static_cast<std::uint32_t>(ValueType::Dword), DwordBytes(v)});
}

void MemoryStore::PutString(Hive hive, std::wstring_view key, std::wstring_view name,
                            std::wstring_view s) {
  Put(hive, key, name, {static_cast<std::uint32_t>(ValueType::String), StringBytes(s)});
}

std::optional<RawValue> MemoryStore::Get(Hive hive, std::wstring_view key,
                                         std::wstring_view name) const {
  auto it = keys_.find({hive, FoldedName(key)});
  if (it == keys_.end()) return std::nullopt;
  auto v = it->second.values.find(FoldedName(name));
  if (v == it->second.values.end()) return std::nullopt;
  // Returns a copy, so later changes to the store do not alter it.
  return v->second;
}

bool MemoryStore::HasKey(Hive hive, std::wstring_view key) const {
  return keys_.contains({hive, FoldedName(key)});
}

}  // namespace mf::registry
