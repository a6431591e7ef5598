// A store that passes every call on to another, its target. The stores that stand between a
// caller and the real one (the journal, a transaction, the write hold, the recording store)
// derive from it and override only the calls they change.
#pragma once

#include "registry/store.h"

namespace mf::registry {

class ForwardingStore : public Store {
 public:
  explicit ForwardingStore(Store& target) noexcept : target_(&target) {}

  Outcome CreateKey(Hive hive, std::wstring_view key) noexcept override {
    return target_->CreateKey(hive, key);
  }
  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override {
    return target_->SetValue(hive, key, name, type, data, size);
  }
  Outcome QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                     RawValue& out) noexcept override {
    return target_->QueryValue(hive, key, name, out);
  }
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override {
    return target_->DeleteValue(hive, key, name);
  }

  [[nodiscard]] Store& target() const noexcept { return *target_; }

 protected:
  // Later calls go to `target`.
  void Retarget(Store& target) noexcept { target_ = &target; }

 private:
  Store* target_;
};

}  // namespace mf::registry
