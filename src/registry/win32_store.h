// The real registry, through the Win32 W functions, always in the 64-bit view so that a
// 32-bit build reads and writes the policies that 64-bit Windows applies.
#pragma once

#include <memory>

#include "registry/store.h"

namespace mf::registry {

class Win32Store final : public Store {
 public:
  // How long a key opened for one value stays open. `CloseEach` closes it after the value's
  // call: right for a program that runs for hours, while other programs create and delete
  // keys. `KeepOpen` keeps it for the store's life, for a run of a few milliseconds that
  // reads and writes many values in few keys: each key is then opened once for reading and
  // once for writing (or once for both, see OpenKeysToChange), instead of once for every
  // value. A key that another program deletes meanwhile is opened afresh (the kept handle
  // then answers "key deleted").
  enum class Keys { CloseEach, KeepOpen };

  explicit Win32Store(Keys keys = Keys::CloseEach);
  Win32Store(const Win32Store&) = delete;
  Win32Store& operator=(const Win32Store&) = delete;
  ~Win32Store() override;

  Outcome CreateKey(Hive hive, std::wstring_view key) noexcept override;
  Outcome SetValue(Hive hive, std::wstring_view key, std::wstring_view name, ValueType type,
                   const std::uint8_t* data, std::size_t size) noexcept override;
  Outcome QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                     RawValue& out) noexcept override;
  Outcome DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept override;

  // With kept keys: from now on, a key first opened to read a value is opened to change
  // values too where this process may (else for reading alone), so that a run which reads
  // values in order to change them opens each key once. A run that only reads never asks.
  void OpenKeysToChange() noexcept;
  // Whether this process may change values of `key`, found by opening it for KEY_SET_VALUE
  // (with kept keys, the handle is kept for the changes that follow); changes nothing.
  // Success, not found (no such key), access denied, or another error.
  Outcome OpenToChange(Hive hive, std::wstring_view key) noexcept;

  class KeptKeys;

 private:
  std::unique_ptr<KeptKeys> kept_;  // null with Keys::CloseEach
};

}  // namespace mf::registry
