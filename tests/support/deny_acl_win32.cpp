/*
 * Makes a registry key refuse value changes while a DenyValueChanges object lives. The constructor
 * opens or creates the key with rights to read and rewrite its DACL, saves the current DACL, then
 * installs one that denies the given rights to Everyone and allows everything else. The destructor
 * puts the saved DACL back and closes the key; active() is true only when the new DACL was set.
 */
#include "support/deny_acl.h"

#include <sddl.h>

#include <cwchar>

namespace mf::test {

DenyValueChanges::DenyValueChanges(HKEY root, const std::wstring& subkey, DWORD denied) {
  if (RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0,
                      READ_CONTROL | WRITE_DAC | KEY_WOW64_64KEY, nullptr, &key_,
                      nullptr) != ERROR_SUCCESS) {
    key_ = nullptr;
    return;
  }
  DWORD size = 0;
  // The first call, with no buffer, only asks for the size. If the size or the second read fails,
  // saved_ stays empty and the destructor falls back to an allow-all DACL.
  RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, nullptr, &size);
  saved_.resize(size);
  if (size == 0 ||
      RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data(), &size) != ERROR_SUCCESS) {
    saved_.clear();
  }
  PSECURITY_DESCRIPTOR sd = nullptr;
  wchar_t sddl[64];
  // The deny entry comes before the allow entry, so the denial wins for the rights it names.
  swprintf(sddl, 64, L"D:(D;;0x%lx;;;WD)(A;;KA;;;WD)", static_cast<unsigned long>(denied));
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) {
    return;
  }
  active_ = RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, sd) == ERROR_SUCCESS;
  LocalFree(sd);
}

DenyValueChanges::~DenyValueChanges() {
  if (key_ == nullptr) return;
  if (active_) {
    if (!saved_.empty()) {
      RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data());
    } else {
      PSECURITY_DESCRIPTOR sd = nullptr;
      if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;KA;;;WD)", SDDL_REVISION_1,
                                                               &sd, nullptr)) {
        RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, sd);
        LocalFree(sd);
      }
    }
  }
  RegCloseKey(key_);
}

}  // namespace mf::test
