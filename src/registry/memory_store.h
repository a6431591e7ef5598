// An in-memory registry for native tests: byte-exact values, case-insensitive names,
// refusals on demand, and a journal of every change that took effect.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "registry/store.h"

namespace mf::registry {

class MemoryStore final : public Store {
 public:
  enum class Op { CreateKey, SetValue, DeleteValue };

  // A change that took effect (creating an existing key is not one).
  struct Change {
    Op op;
    Hive hive;
    std::wstring key;   // as the caller spelled it
    std::wstring name;  // empty for CreateKey and for the default value
    RawValue value;     // for SetValue
  };

  Outcome CreateKey(Hive hive, std::wstring_view key) noexcept override;
  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                     RawValue& out) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;

  // Refuses with `error` every change of `op` kind on `key` and on the keys below it.
  void Refuse(Op op, Hive hive, std::wstring_view key, std::uint32_t error = error::kAccessDenied);
  // Refuses with `error` every read of a value in `key` and the keys below it, present or
  // not, as a key that denies reading its values does.
  void RefuseReads(Hive hive, std::wstring_view key, std::uint32_t error = error::kAccessDenied);
  void ClearRefusals() {
    refusals_.clear();
    read_refusals_.clear();
  }

  // Seeding and inspection for tests; these bypass refusals and the journal.
  void Put(Hive hive, std::wstring_view key, std::wstring_view name, RawValue value);
  void PutDword(Hive hive, std::wstring_view key, std::wstring_view name, std::uint32_t v);
  void PutString(Hive hive, std::wstring_view key, std::wstring_view name, std::wstring_view s);
  [[nodiscard]] std::optional<RawValue> Get(Hive hive, std::wstring_view key,
                                            std::wstring_view name) const;
  [[nodiscard]] bool HasKey(Hive hive, std::wstring_view key) const;

  [[nodiscard]] const std::vector<Change>& journal() const { return journal_; }
  void ClearJournal() { journal_.clear(); }

 private:
  struct Key {
    std::map<std::wstring, RawValue> values;  // by folded name
  };
  struct Refusal {
    Op op;
    Hive hive;
    std::wstring key;  // folded
    std::uint32_t error;
  };

  [[nodiscard]] std::optional<std::uint32_t> Refused(Op op, Hive hive,
                                                     const std::wstring& folded) const;
  void EnsureKey(Hive hive, const std::wstring& folded);

  std::map<std::pair<Hive, std::wstring>, Key> keys_;  // by hive and folded key path
  std::vector<Refusal> refusals_;
  std::vector<Refusal> read_refusals_;  // their `op` is unused
  std::vector<Change> journal_;
};

// UTF-16 bytes of a text with its terminating NUL, as Windows stores REG_SZ.
[[nodiscard]] std::vector<std::uint8_t> StringBytes(std::wstring_view s);
[[nodiscard]] std::vector<std::uint8_t> DwordBytes(std::uint32_t v);

}  // namespace mf::registry
