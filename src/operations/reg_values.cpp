#include "operations/reg_values.h"

#include <cwctype>

namespace mf::operations {
namespace {

bool EqualFolded(std::wstring_view a, std::wstring_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool SameValue(const registry::ValuePath& a, const registry::ValuePath& b) noexcept {
  return a.hive == b.hive && EqualFolded(a.key, b.key) && EqualFolded(a.value, b.value);
}

formats::RegFile ToRegFile(std::span<const ValueState> values) {
  formats::RegFile file;
  for (const ValueState& v : values) {
    const formats::RegRoot root = formats::RootOf(v.path.hive);
    formats::RegKey* block = nullptr;
    for (auto& k : file.keys) {
      if (k.root == root && EqualFolded(k.key, v.path.key)) block = &k;
    }
    if (block == nullptr) {
      file.keys.push_back({root, v.path.key, false, {}});
      block = &file.keys.back();
    }
    formats::RegValue entry{v.path.value, !v.value.has_value(), {}};
    if (v.value) entry.value = *v.value;
    block->values.push_back(std::move(entry));
  }
  return file;
}

}  // namespace mf::operations
