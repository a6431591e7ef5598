// A page under test: the in-memory registry, the shared probes and a status line that
// remembers what it was told.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "registry/gateway.h"
#include "registry/memory_store.h"
#include "registry/registry_path.h"
#include "support/value_at.h"
#include "tweaks/page.h"

namespace mf::test {

class RecordingStatus final : public tweaks::StatusSink {
 public:
  void Report(const std::wstring& message) override { line = message; }
  void Clear() override { line.clear(); }
  std::wstring line;
};

class PageFixture {
 public:
  registry::MemoryStore store;
  registry::Gateway gateway{store};
  tweaks::Probes probes;
  RecordingStatus status;
  tweaks::PageContext context{gateway, &status, probes};

  // Seeds a value: a DWORD, or a REG_SZ.
  void SeedDword(const ValueAt& at, std::uint32_t v) {
    const auto& p = at.path();
    store.PutDword(p.hive, p.key, p.value, v);
  }
  void SeedString(const ValueAt& at, std::wstring_view s) {
    const auto& p = at.path();
    store.PutString(p.hive, p.key, p.value, s);
  }
  std::optional<registry::RawValue> Stored(const ValueAt& at) const {
    const auto& p = at.path();
    return store.Get(p.hive, p.key, p.value);
  }
  // The writes the journal holds, each as "path=value" (DWORD as its number, strings
  // quoted, deletions as "path deleted"), in order.
  std::vector<std::wstring> Writes() const;
  // The same without key creations: the value writes alone.
  std::vector<std::wstring> ValueWrites() const;
  // Refuses value changes under the key that holds `at`'s value.
  void RefuseWritesTo(const ValueAt& at, std::uint32_t error = registry::error::kAccessDenied) {
    const auto& p = at.path();
    store.Refuse(registry::MemoryStore::Op::SetValue, p.hive, p.key, error);
    store.Refuse(registry::MemoryStore::Op::DeleteValue, p.hive, p.key, error);
  }
};

// One line of Writes: the value's path and its DWORD, or its quoted string.
std::wstring Dword(const ValueAt& at, std::uint32_t v);
std::wstring Str(const ValueAt& at, std::wstring_view s);

}  // namespace mf::test
