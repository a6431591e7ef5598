#include <windows.h>

#include "explain/module_texts.h"

namespace mf::explain {

std::wstring ModuleTexts::Text(int id) const {
  if (id <= 0 || id > 0xFFFF) return {};
  HMODULE module = module_ != nullptr ? static_cast<HMODULE>(module_) : GetModuleHandleW(nullptr);
  // With a buffer size of 0, LoadStringW hands out a pointer into the resource itself and
  // returns its length: the text is not NUL-terminated there and has no length limit.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(module, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) return {};
  return {text, static_cast<std::size_t>(length)};
}

}  // namespace mf::explain
