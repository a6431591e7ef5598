#include "operations/reg_values.h"

#include "registry/name_case.h"

#include <unordered_map>

namespace mf::operations {
namespace {

// The hive, then the key's length, so that no key and name run into each other.
void AppendFolded(std::wstring& out, std::wstring_view text) {
  out += std::to_wstring(text.size());
  out += L':';
  registry::AppendFoldedName(out, text);
}

}  // namespace

bool SameValue(const registry::ValuePath& a, const registry::ValuePath& b) noexcept {
  return a.hive == b.hive && registry::SameName(a.key, b.key) &&
         registry::SameName(a.value, b.value);
}

std::wstring FoldedKey(registry::Hive hive, std::wstring_view key) {
  std::wstring out = std::to_wstring(static_cast<std::uint32_t>(hive));
  out += L':';
  AppendFolded(out, key);
  return out;
}

std::wstring FoldedPath(const registry::ValuePath& path) {
  std::wstring out = FoldedKey(path.hive, path.key);
  AppendFolded(out, path.value);
  return out;
}

formats::RegFile ToRegFile(std::span<const ValueState> values) {
  formats::RegFile file;
  // Each key's block by its folded name: one look-up per value.
  std::unordered_map<std::wstring, std::size_t> blocks;
  for (const ValueState& v : values) {
    const auto [at, added] =
        blocks.try_emplace(FoldedKey(v.path.hive, v.path.key), file.keys.size());
    if (added) file.keys.push_back({formats::RootOf(v.path.hive), v.path.key, false, {}});
    formats::RegValue entry{v.path.value, !v.value.has_value(), {}};
    if (v.value) entry.value = *v.value;
    file.keys[at->second].values.push_back(std::move(entry));
  }
  return file;
}

}  // namespace mf::operations
