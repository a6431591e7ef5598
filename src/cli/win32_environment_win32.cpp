/*
 * Windows side of the console program's environment. Most calls forward to free functions; the run
 * store and the local policy are found at the first request and cached. CheckWritable asks the
 * run's Win32Store first, so the rights check and the later writes share handles, and falls back
 * to CheckKeyWritable, which only opens keys. ResourceString and ResourceVersion read the
 * program's own string table and version resource by hand.
 */
#include "cli/win32_environment.h"

#include <windows.h>

#include <cstring>
#include <span>

#include "explain/running_windows.h"
#include "registry/unique_handles_win32.h"
#include "registry/win32_root_win32.h"

namespace mf::cli {

operations::RunStore Win32Environment::RunStore() {
  // Found once; each call returns a copy of the cached store.
  if (!store_) store_ = operations::ThisProcessRunStore();
  return *store_;
}

operations::UtcTime Win32Environment::Now() {
  return operations::UtcNow();
}

registry::Outcome Win32Environment::CheckWritable(registry::Hive hive, std::wstring_view key) {
  if (keys_ != nullptr) {
    const registry::Outcome opened = keys_->OpenToChange(hive, key);
    // Only kNotFound falls through to the walk up the parents; success or any other error is the
    // store's answer.
    if (opened.error != registry::error::kNotFound) return opened;
  }
  return CheckKeyWritable(hive, key);
}

void Win32Environment::ExpectChanges() {
  // Without a store there are no kept handles to open.
  if (keys_ != nullptr) keys_->OpenKeysToChange();
}

std::optional<std::wstring> Win32Environment::LoadText(int id) {
  return ResourceString(id);
}

std::wstring Win32Environment::Version() {
  return ResourceVersion();
}

tweaks::WindowsVersion Win32Environment::RunningWindows() {
  return explain::RunningWindows();
}

const explain::LocalPolicy& Win32Environment::LocalGroupPolicy() {
  if (!policy_) policy_ = explain::ReadLocalPolicy();
  return *policy_;
}

registry::Outcome CheckKeyWritable(registry::Hive hive, std::wstring_view key) {
  std::wstring path(key);
  REGSAM access = KEY_SET_VALUE;
  // Example: for "Software\A\B" with B missing, B fails KEY_SET_VALUE with ERROR_FILE_NOT_FOUND,
  // so "Software\A" is tried with KEY_CREATE_SUB_KEY; success there means the value can be
  // created. An empty path opens the root itself, and failing there returns the error.
  for (;;) {
    win32::UniqueKey handle;
    const LONG rc = RegOpenKeyExW(registry::RootOf(hive), path.c_str(), 0,
                                  access | registry::kRegistryView, handle.put());
    if (rc == ERROR_SUCCESS) return {};
    if (rc != ERROR_FILE_NOT_FOUND || path.empty()) return {static_cast<std::uint32_t>(rc)};
    // The key is missing: changing its value creates it under the nearest existing parent.
    const auto slash = path.find_last_of(L'\\');
    path.resize(slash == std::wstring::npos ? 0 : slash);
    access = KEY_CREATE_SUB_KEY;
  }
}

// The string table is kept in blocks of 16 strings, block n + 1 holding ids 16n to 16n + 15,
// each a length and that many UTF-16 units: what LoadStringW reads, without user32.
std::optional<std::wstring> ResourceString(int id) {
  // An id outside 1..65535 has no block; the highest, 0xFFFF, lands in block 4096, which still
  // fits a WORD.
  if (id <= 0 || id > 0xFFFF) return std::nullopt;
  // Example: id 37 gives block 3, and the loop skips 37 % 16 = 5 entries before it.
  const auto block = static_cast<WORD>(id / 16 + 1);
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(block), MAKEINTRESOURCEW(6));
  if (found == nullptr) return std::nullopt;
  const HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* units = loaded != nullptr ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
  const DWORD size = SizeofResource(nullptr, found) / sizeof(WCHAR);
  if (units == nullptr) return std::nullopt;
  const std::span<const WCHAR> table(units, size);
  std::size_t at = 0;
  // Each skip passes one length unit and that many characters; the bounds check stops at a
  // truncated block instead of reading past it.
  for (int i = 0; i < id % 16; ++i) {
    if (at >= table.size()) return std::nullopt;
    at += 1 + std::size_t{table[at]};
  }
  // A length of zero means the id has no string, so it gives nothing rather than an empty string.
  if (at >= table.size() || table[at] == 0 || at + 1 + table[at] > table.size()) {
    return std::nullopt;
  }
  const std::span<const WCHAR> text = table.subspan(at + 1, table[at]);
  return std::wstring(text.begin(), text.end());
}

std::wstring ResourceVersion() {
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
  if (found == nullptr) return {};
  const HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* bytes = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  const DWORD size = SizeofResource(nullptr, found);
  if (bytes == nullptr) return {};
  const std::span<const BYTE> resource(bytes, size);
  // VS_FIXEDFILEINFO starts with its signature, on a 4-byte boundary.
  constexpr DWORD kSignature = 0xFEEF04BD;
  // Scans in 4-byte steps for the signature instead of walking the VS_VERSIONINFO headers; memcpy
  // copies the struct out, so no unaligned read is made.
  for (std::size_t at = 0; at + sizeof(VS_FIXEDFILEINFO) <= resource.size(); at += 4) {
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, resource.subspan(at).data(), sizeof info);
    if (info.dwSignature != kSignature) continue;
    return std::to_wstring(HIWORD(info.dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(info.dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(info.dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(info.dwFileVersionLS));
  }
  return {};
}

}  // namespace mf::cli
