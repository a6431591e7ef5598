#include "registry/win32_store.h"

#include "registry/win32_root_win32.h"

#include <windows.h>

#include <array>
#include <string>

namespace mf::registry {
namespace {

// Closes a key handle when it goes out of scope.
class KeyHandle {
 public:
  KeyHandle() = default;
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  ~KeyHandle() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY* out() noexcept { return &key_; }
  [[nodiscard]] HKEY get() const noexcept { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The W functions need NUL-terminated names; the views we get are not. Names that fit
// (every name the pages use) are terminated in a buffer on the stack, longer ones on the
// heap: under Wine a heap copy of each name costs a few percent of the registry call.
class Terminated {
 public:
  explicit Terminated(std::wstring_view s) {
    if (s.size() < inline_.size()) {
      s.copy(inline_.data(), s.size());
      inline_[s.size()] = L'\0';
      text_ = inline_.data();
    } else {
      heap_.assign(s);
      text_ = heap_.c_str();
    }
  }
  Terminated(const Terminated&) = delete;
  Terminated& operator=(const Terminated&) = delete;
  [[nodiscard]] const wchar_t* c_str() const noexcept { return text_; }

 private:
  std::array<wchar_t, 256> inline_{};
  std::wstring heap_;
  const wchar_t* text_ = nullptr;
};

constexpr REGSAM kView = kRegistryView;

Outcome Create(Hive hive, std::wstring_view key, REGSAM access, KeyHandle& handle) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  try {
    const LONG rc = RegCreateKeyExW(RootOf(hive), Terminated(key).c_str(), 0, nullptr, 0,
                                    access | kView, nullptr, handle.out(), nullptr);
    return {static_cast<std::uint32_t>(rc)};
  } catch (...) {
    return {ERROR_OUTOFMEMORY};
  }
}

Outcome TooLarge(DWORD type, RawValue& out) noexcept {
  out.type = type;
  out.data.clear();
  return {error::kMoreData};
}

}  // namespace

Outcome Win32Store::CreateKey(Hive hive, std::wstring_view key) noexcept {
  KeyHandle handle;
  return Create(hive, key, KEY_CREATE_SUB_KEY, handle);
}

Outcome Win32Store::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                             ValueType type, const std::uint8_t* data, std::size_t size) noexcept {
  if (size > 0xFFFFFFFFu) return {ERROR_INVALID_PARAMETER};
  try {
    KeyHandle handle;
    // Opening is cheaper than creating and is what almost every write needs.
    LONG rc = ERROR_FILE_NOT_FOUND;
    if (IsValidSubkey(key)) {
      rc = RegOpenKeyExW(RootOf(hive), Terminated(key).c_str(), 0, KEY_SET_VALUE | kView,
                         handle.out());
    }
    if (rc == ERROR_FILE_NOT_FOUND) {
      if (auto created = Create(hive, key, KEY_SET_VALUE, handle); !created.ok()) return created;
    } else if (rc != ERROR_SUCCESS) {
      return {static_cast<std::uint32_t>(rc)};
    }
    rc = RegSetValueExW(handle.get(), Terminated(name).c_str(), 0, static_cast<DWORD>(type), data,
                        static_cast<DWORD>(size));
    return {static_cast<std::uint32_t>(rc)};
  } catch (...) {
    return {ERROR_OUTOFMEMORY};
  }
}

Outcome Win32Store::QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                               RawValue& out) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  try {
    KeyHandle handle;
    LONG rc = RegOpenKeyExW(RootOf(hive), Terminated(key).c_str(), 0, KEY_QUERY_VALUE | kView,
                            handle.out());
    if (rc != ERROR_SUCCESS) return {static_cast<std::uint32_t>(rc)};
    const Terminated value_name(name);
    // Most values fit a small buffer on the stack: one call and one copy of their bytes.
    // Larger ones are sized and read again; the loop covers a value that grows between
    // the two calls.
    {
      std::array<BYTE, 256> small{};
      DWORD type = 0;
      auto size = static_cast<DWORD>(small.size());
      rc = RegQueryValueExW(handle.get(), value_name.c_str(), nullptr, &type, small.data(), &size);
      if (rc == ERROR_SUCCESS) {
        out.type = type;
        out.data.assign(small.begin(), small.begin() + size);
        return {};
      }
      if (rc != ERROR_MORE_DATA) {
        out.data.clear();
        return {static_cast<std::uint32_t>(rc)};
      }
      // The call gave the value's size without its bytes: a value too large is never copied.
      if (size > kMaxValueBytes) return TooLarge(type, out);
      out.data.resize(static_cast<std::size_t>(size) + 2);
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
      DWORD type = 0;
      auto size = static_cast<DWORD>(out.data.size());
      rc = RegQueryValueExW(handle.get(), value_name.c_str(), nullptr, &type, out.data.data(),
                            &size);
      if (rc == ERROR_SUCCESS) {
        out.type = type;
        out.data.resize(size);
        return {};
      }
      if (rc != ERROR_MORE_DATA) break;
      if (size > kMaxValueBytes) return TooLarge(type, out);
      out.data.resize(static_cast<std::size_t>(size) + 2);
    }
    out.data.clear();
    return {static_cast<std::uint32_t>(rc)};
  } catch (...) {
    out.data.clear();
    return {ERROR_OUTOFMEMORY};
  }
}

Outcome Win32Store::DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  try {
    KeyHandle handle;
    LONG rc = RegOpenKeyExW(RootOf(hive), Terminated(key).c_str(), 0, KEY_SET_VALUE | kView,
                            handle.out());
    if (rc != ERROR_SUCCESS) return {static_cast<std::uint32_t>(rc)};
    rc = RegDeleteValueW(handle.get(), Terminated(name).c_str());
    return {static_cast<std::uint32_t>(rc)};
  } catch (...) {
    return {ERROR_OUTOFMEMORY};
  }
}

}  // namespace mf::registry
