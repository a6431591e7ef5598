// Where the console program's text goes: results to standard output, diagnostics to
// standard error. Lines end in '\n'; the Win32 console writes them as Windows expects.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mf::cli {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Out(std::wstring_view text) = 0;
  virtual void Err(std::wstring_view text) = 0;
  // Standard input read to its end, as bytes: at most `limit` + 1 of them, so that a caller
  // can tell input longer than `limit`. Empty when there is none: no stream, or a console
  // window, which a program run by another never waits on.
  [[nodiscard]] virtual std::string In(std::size_t limit) {
    static_cast<void>(limit);
    return {};
  }
};

}  // namespace mf::cli
