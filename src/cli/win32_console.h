// The Win32 console: text for a console window goes through WriteConsoleW, so that every
// character shows whatever the console's code page; text for a file or a pipe is UTF-8 with
// CR LF line ends. Declared in a portable header; defined only in the Windows build.
#pragma once

#include "cli/console.h"

namespace mf::cli {

class Win32Console final : public Console {
 public:
  void Out(std::wstring_view text) override;
  void Err(std::wstring_view text) override;
  [[nodiscard]] std::string In(std::size_t limit) override;
};

}  // namespace mf::cli
