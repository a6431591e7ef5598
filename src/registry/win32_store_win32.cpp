#include "registry/win32_store.h"

#include "registry/win32_root_win32.h"

#include <windows.h>

#include <array>
#include <string>
#include <unordered_map>

#include "registry/name_case.h"
#include "registry/unique_handles_win32.h"

namespace mf::registry {
namespace {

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

// Opens `key` for `access`; with `create`, a missing key (and its missing parents) is made.
// Opening first: it is cheaper than creating, and what almost every write needs.
LONG Open(Hive hive, std::wstring_view key, REGSAM access, bool create, win32::UniqueKey& handle) {
  const Terminated name(key);
  LONG rc = RegOpenKeyExW(RootOf(hive), name.c_str(), 0, access | kView, handle.put());
  if (rc == ERROR_FILE_NOT_FOUND && create) {
    rc = RegCreateKeyExW(RootOf(hive), name.c_str(), 0, nullptr, 0, access | kView, nullptr,
                         handle.put(), nullptr);
  }
  return rc;
}

LONG TooLarge(DWORD type, RawValue& out) noexcept {
  out.type = type;
  out.data.clear();
  return static_cast<LONG>(error::kMoreData);
}

// Reads one value from an open key. Most values fit a small buffer on the stack: one call
// and one copy of their bytes. Larger ones are sized and read again; the loop covers a value
// that grows between the two calls. A value too large is never copied.
LONG Query(HKEY key, const wchar_t* name, RawValue& out) {
  {
    std::array<BYTE, 256> small{};
    DWORD type = 0;
    auto size = static_cast<DWORD>(small.size());
    const LONG rc = RegQueryValueExW(key, name, nullptr, &type, small.data(), &size);
    if (rc == ERROR_SUCCESS) {
      out.type = type;
      out.data.assign(small.begin(), small.begin() + size);
      return rc;
    }
    if (rc != ERROR_MORE_DATA) {
      out.data.clear();
      return rc;
    }
    if (size > kMaxValueBytes) return TooLarge(type, out);
    out.data.resize(static_cast<std::size_t>(size) + 2);
  }
  LONG rc = ERROR_MORE_DATA;
  for (int attempt = 0; attempt < 8 && rc == ERROR_MORE_DATA; ++attempt) {
    DWORD type = 0;
    auto size = static_cast<DWORD>(out.data.size());
    rc = RegQueryValueExW(key, name, nullptr, &type, out.data.data(), &size);
    if (rc == ERROR_SUCCESS) {
      out.type = type;
      out.data.resize(size);
    } else if (rc == ERROR_MORE_DATA) {
      if (size > kMaxValueBytes) return TooLarge(type, out);
      out.data.resize(static_cast<std::size_t>(size) + 2);
    }
  }
  if (rc != ERROR_SUCCESS) out.data.clear();
  return rc;
}

}  // namespace

// The handles kept open by a Keys::KeepOpen store, by hive and key with its letters folded as
// the registry compares them: one for reading values and one for changing them, or one handle
// opened for both.
class Win32Store::KeptKeys {
 public:
  KeptKeys() = default;
  KeptKeys(const KeptKeys&) = delete;
  KeptKeys& operator=(const KeptKeys&) = delete;
  ~KeptKeys() = default;

  static std::wstring Id(Hive hive, std::wstring_view key) {
    std::wstring id;
    id.reserve(key.size() + 1);
    id += static_cast<wchar_t>(L'0' + (static_cast<std::uint32_t>(hive) & 0xF));
    AppendFoldedName(id, key);
    return id;
  }

  // The handle kept for `access` (KEY_QUERY_VALUE or KEY_SET_VALUE), or null.
  [[nodiscard]] HKEY Find(const std::wstring& id, REGSAM access) const {
    const auto found = keys_.find(id);
    if (found == keys_.end()) return nullptr;
    return access == KEY_SET_VALUE ? found->second.Change() : found->second.Read();
  }

  [[nodiscard]] bool Has(const std::wstring& id) const { return keys_.contains(id); }

  // Takes the handle, opened for `granted`, over for what it was opened for and nothing is
  // kept for yet; unless enough keys are kept already (a .reg file of many keys).
  void Keep(std::wstring id, REGSAM granted, win32::UniqueKey& handle) {
    if (keys_.size() >= kMostKept && !keys_.contains(id)) return;
    Handles& kept = keys_[std::move(id)];
    const bool reads = (granted & KEY_QUERY_VALUE) == KEY_QUERY_VALUE && kept.Read() == nullptr;
    const bool changes = (granted & KEY_SET_VALUE) == KEY_SET_VALUE && kept.Change() == nullptr;
    if (reads && changes) {
      kept.both = std::move(handle);
    } else if (reads) {
      kept.read = std::move(handle);
    } else if (changes) {
      kept.change = std::move(handle);
    }
  }

  // Closes what is kept for the key: it was deleted, and is opened afresh.
  void Forget(const std::wstring& id) { keys_.erase(id); }

  bool to_change = false;  // keys first opened for reading are opened for changing too

 private:
  struct Handles {
    win32::UniqueKey read;
    win32::UniqueKey change;
    win32::UniqueKey both;  // one handle opened for reading and changing
    [[nodiscard]] HKEY Read() const noexcept { return read ? read.get() : both.get(); }
    [[nodiscard]] HKEY Change() const noexcept { return change ? change.get() : both.get(); }
  };

  static constexpr std::size_t kMostKept = 256;
  std::unordered_map<std::wstring, Handles> keys_;
};

namespace {

// Opens the key for `access`; with kept keys that are to be changed, a key not kept yet is
// opened for reading and changing at once where this process may, else for `access` alone.
LONG OpenFor(const Win32Store::KeptKeys* kept, const std::wstring& id, Hive hive,
             std::wstring_view key, REGSAM access, bool create, win32::UniqueKey& handle,
             REGSAM& granted) {
  if (kept != nullptr && kept->to_change && access == KEY_QUERY_VALUE && !kept->Has(id)) {
    granted = KEY_QUERY_VALUE | KEY_SET_VALUE;
    const LONG rc = Open(hive, key, granted, create, handle);
    if (rc != ERROR_ACCESS_DENIED) return rc;
  }
  granted = access;
  return Open(hive, key, access, create, handle);
}

// Makes `call(HKEY)` on the key opened for `access` (made first when `create` and missing).
// With kept keys, the handle comes from them or joins them; a kept handle whose key was
// deleted meanwhile is dropped, and the call made once more on a freshly opened key.
template <typename Call>
Outcome OnKey(Win32Store::KeptKeys* kept, Hive hive, std::wstring_view key, REGSAM access,
              bool create, const Call& call) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  try {
    std::wstring id;
    if (kept != nullptr) {
      id = Win32Store::KeptKeys::Id(hive, key);
      if (const HKEY open = kept->Find(id, access)) {
        const LONG rc = call(open);
        if (rc != ERROR_KEY_DELETED) return {static_cast<std::uint32_t>(rc)};
        kept->Forget(id);
      }
    }
    win32::UniqueKey handle;
    REGSAM granted = access;
    LONG rc = OpenFor(kept, id, hive, key, access, create, handle, granted);
    if (rc != ERROR_SUCCESS) return {static_cast<std::uint32_t>(rc)};
    rc = call(handle.get());
    if (kept != nullptr && rc != ERROR_KEY_DELETED) kept->Keep(std::move(id), granted, handle);
    return {static_cast<std::uint32_t>(rc)};
  } catch (...) {
    return {ERROR_OUTOFMEMORY};
  }
}

}  // namespace

Win32Store::Win32Store(Keys keys)
    : kept_(keys == Keys::KeepOpen ? std::make_unique<KeptKeys>() : nullptr) {}

Win32Store::~Win32Store() = default;

void Win32Store::OpenKeysToChange() noexcept {
  if (kept_ != nullptr) kept_->to_change = true;
}

Outcome Win32Store::OpenToChange(Hive hive, std::wstring_view key) noexcept {
  if (!IsValidSubkey(key)) return {error::kBadPathname};
  try {
    std::wstring id;
    if (kept_ != nullptr) {
      id = KeptKeys::Id(hive, key);
      if (kept_->Find(id, KEY_SET_VALUE) != nullptr) return {};
    }
    win32::UniqueKey handle;
    const LONG rc = Open(hive, key, KEY_SET_VALUE, false, handle);
    if (rc == ERROR_SUCCESS && kept_ != nullptr) kept_->Keep(std::move(id), KEY_SET_VALUE, handle);
    return {static_cast<std::uint32_t>(rc)};
  } catch (...) {
    return {ERROR_OUTOFMEMORY};
  }
}

Outcome Win32Store::CreateKey(Hive hive, std::wstring_view key) noexcept {
  return OnKey(nullptr, hive, key, KEY_CREATE_SUB_KEY, true, [](HKEY) { return ERROR_SUCCESS; });
}

Outcome Win32Store::SetValue(Hive hive, std::wstring_view key, std::wstring_view name,
                             ValueType type, const std::uint8_t* data, std::size_t size) noexcept {
  if (size > 0xFFFFFFFFu) return {ERROR_INVALID_PARAMETER};
  try {
    const Terminated value_name(name);
    return OnKey(kept_.get(), hive, key, KEY_SET_VALUE, true, [&](HKEY open) {
      return RegSetValueExW(open, value_name.c_str(), 0, static_cast<DWORD>(type), data,
                            static_cast<DWORD>(size));
    });
  } catch (...) {
    return {ERROR_OUTOFMEMORY};
  }
}

Outcome Win32Store::QueryValue(Hive hive, std::wstring_view key, std::wstring_view name,
                               RawValue& out) noexcept {
  try {
    const Terminated value_name(name);
    const Outcome outcome = OnKey(kept_.get(), hive, key, KEY_QUERY_VALUE, false,
                                  [&](HKEY open) { return Query(open, value_name.c_str(), out); });
    if (!outcome.ok()) out.data.clear();
    return outcome;
  } catch (...) {
    out.data.clear();
    return {ERROR_OUTOFMEMORY};
  }
}

Outcome Win32Store::DeleteValue(Hive hive, std::wstring_view key, std::wstring_view name) noexcept {
  try {
    const Terminated value_name(name);
    return OnKey(kept_.get(), hive, key, KEY_SET_VALUE, false,
                 [&](HKEY open) { return RegDeleteValueW(open, value_name.c_str()); });
  } catch (...) {
    return {ERROR_OUTOFMEMORY};
  }
}

}  // namespace mf::registry
