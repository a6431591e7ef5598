// Where the console program's text goes: results to standard output, diagnostics to
// standard error. Lines end in '\n'; the Win32 console writes them as Windows expects.
#pragma once

#include <string_view>

namespace mf::cli {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Out(std::wstring_view text) = 0;
  virtual void Err(std::wstring_view text) = 0;
};

}  // namespace mf::cli
