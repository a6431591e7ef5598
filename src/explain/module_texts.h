// The texts of a module's own string table, as Windows loads them for the user's language
// (module_texts_win32.cpp). The program's resource script includes
// tweaks/settings_text.rc.
#pragma once

#include <string>

#include "explain/texts.h"

namespace mf::explain {

class ModuleTexts final : public Texts {
 public:
  // `module` is an HMODULE; null stands for the program's own exe.
  explicit ModuleTexts(void* module = nullptr) noexcept : module_(module) {}
  [[nodiscard]] std::wstring Text(int id) const override;

 private:
  void* module_;
};

}  // namespace mf::explain
