// A store that passes every call on to another: tests derive from it and override only the
// calls they want to change.
#pragma once

#include "registry/store.h"

namespace mf::test {

class ForwardingStore : public registry::Store {
 public:
  explicit ForwardingStore(registry::Store& inner) : inner_(inner) {}

  registry::Outcome CreateKey(registry::Hive h, std::wstring_view k) noexcept override {
    return inner_.CreateKey(h, k);
  }
  registry::Outcome SetValue(registry::Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t size) noexcept override {
    return inner_.SetValue(h, k, n, t, d, size);
  }
  registry::Outcome QueryValue(registry::Hive h, std::wstring_view k, std::wstring_view n,
                               registry::RawValue& out) noexcept override {
    return inner_.QueryValue(h, k, n, out);
  }
  registry::Outcome DeleteValue(registry::Hive h, std::wstring_view k,
                                std::wstring_view n) noexcept override {
    return inner_.DeleteValue(h, k, n);
  }

 private:
  registry::Store& inner_;
};

}  // namespace mf::test
