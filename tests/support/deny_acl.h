// Makes a real registry key refuse value changes for as long as the object lives:
// its DACL denies KEY_SET_VALUE, KEY_CREATE_SUB_KEY and DELETE to Everyone (or the access
// rights given). The previous DACL is restored on destruction (the owner may always
// rewrite it).
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

namespace mf::test {

class DenyValueChanges {
 public:
  DenyValueChanges(HKEY root, const std::wstring& subkey, DWORD denied = 0x10006);
  ~DenyValueChanges();
  DenyValueChanges(const DenyValueChanges&) = delete;
  DenyValueChanges& operator=(const DenyValueChanges&) = delete;
  [[nodiscard]] bool active() const { return active_; }

  // KEY_QUERY_VALUE alone: values can be written and deleted but not read.
  static constexpr DWORD kQueryValue = KEY_QUERY_VALUE;

 private:
  HKEY key_ = nullptr;
  std::vector<unsigned char> saved_;
  bool active_ = false;
};

}  // namespace mf::test
#endif
