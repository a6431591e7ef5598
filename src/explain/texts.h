// The settings' texts by string-table id (tweaks/settings_text_ids.h). The Windows
// programs read them from their own resources; native builds and tests read the resource
// script itself (tests/support/string_table.h).
#pragma once

#include <string>
#include <string_view>

namespace mf::explain {

class Texts {
 public:
  Texts() = default;
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;
  virtual ~Texts() = default;

  // The text with this id, or the empty text when the table has none.
  [[nodiscard]] virtual std::wstring Text(int id) const = 0;
};

// The text with its first "%1" replaced by `value` (a text without one comes back as it is).
[[nodiscard]] std::wstring FillIn(std::wstring_view text, std::wstring_view value);

}  // namespace mf::explain
