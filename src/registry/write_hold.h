// A store that passes every call on to its target, except that while writes are held,
// changes (key creation, writes, deletions) are not made and are answered as done; reads
// still go through. After an undo, a restore or an import the window reloads the page shown
// with writes held, so that the boxes show the values as they now stand and the page's
// loader does not write its own values back over what was just put back.
#pragma once

#include "registry/forwarding_store.h"

namespace mf::registry {

class WriteHold final : public ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;

  // Holds writes for as long as it lives.
  class Scope {
   public:
    explicit Scope(WriteHold& hold) noexcept : hold_(hold), was_(hold.held_) { hold.held_ = true; }
    ~Scope() { hold_.held_ = was_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WriteHold& hold_;
    bool was_;
  };

  [[nodiscard]] bool held() const noexcept { return held_; }

  Outcome CreateKey(Hive hive, std::wstring_view key) noexcept override;
  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;

 private:
  bool held_ = false;
};

}  // namespace mf::registry
