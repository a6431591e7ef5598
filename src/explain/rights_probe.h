// Finding the process's rights on Windows (rights_win32.cpp). Both probes open keys and
// close them at once; neither writes anything.
#pragma once

#include <string_view>

#include "explain/rights.h"

namespace mf::explain {

// The machine-wide key that start-up probes: the policies most machine settings write.
inline constexpr std::wstring_view kProbedMachineKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies";

// The token's elevation, and CanWriteMachineKey(kProbedMachineKey).
[[nodiscard]] Rights ProbeRights() noexcept;

// Whether values could be written under HKEY_LOCAL_MACHINE\<subkey> (64-bit view): the key
// opens with KEY_SET_VALUE, or, where it does not exist, its nearest existing parent opens
// with KEY_CREATE_SUB_KEY.
[[nodiscard]] bool CanWriteMachineKey(std::wstring_view subkey) noexcept;

}  // namespace mf::explain
