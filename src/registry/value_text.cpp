#include "registry/value_text.h"

#include <cstring>

namespace mf::registry {

std::wstring ValueText(const RawValue& value) {
  switch (static_cast<ValueType>(value.type)) {
    case ValueType::Dword: {
      if (value.data.size() < 4) return {};
      std::uint32_t n = 0;
      for (int i = 3; i >= 0; --i) n = (n << 8) | value.data[static_cast<std::size_t>(i)];
      return std::to_wstring(n);
    }
    case ValueType::String:
    case ValueType::ExpandString: {
      std::wstring text;
      const std::size_t units = value.data.size() / 2;
      text.reserve(units);
      for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<wchar_t>(value.data[2 * i] | (value.data[2 * i + 1] << 8));
        if (unit == L'\0') break;
        text.push_back(unit);
      }
      return text;
    }
    default:
      return {};
  }
}

}  // namespace mf::registry
