// Stores for tests that run the same cases against the in-memory registry and, in the
// Windows build, against the real one under a scratch key that is emptied first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "registry/store.h"

namespace mf::test {

// Win32KeptKeys is the real registry through a store that keeps each key it opened open
// for its life, opened to read and change at once, as the console program's changes run.
enum class Backend { Memory, Win32, Win32KeptKeys };

// The backends this build can run: Memory everywhere, the Win32 ones only on Windows.
std::vector<Backend> AvailableBackends();
std::string BackendName(Backend b);

// A fresh store; for Win32 the scratch tree under HKCU is deleted first.
std::unique_ptr<registry::Store> MakeStore(Backend b);
bool KeyExists(Backend b, registry::Store& store, registry::Hive hive, const std::wstring& key);

// The scratch key under HKEY_CURRENT_USER that the real-registry tests may use freely.
inline constexpr wchar_t kScratchKey[] = L"Software\\MarrowfenTest";
inline const std::wstring kScratchPath = L"HKEY_CURRENT_USER\\Software\\MarrowfenTest\\";

}  // namespace mf::test
