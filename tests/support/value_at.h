// A value of a test's own, named by a path the test builds at run time (a scratch key
// joined with a name): split as the program splits a path that comes in as text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "registry/registry_path.h"

namespace mf::test {

// The value the path names; a path the test got wrong throws, failing the test.
[[nodiscard]] inline registry::ValuePath At(std::wstring_view path) {
  auto parsed = registry::ParseRegistryPath(path);
  if (!parsed) throw std::invalid_argument("a test's registry path does not parse");
  return std::move(*parsed);
}

// A value as the fixtures take it: a location of the program's, or a path the test spells.
// NOLINTBEGIN(google-explicit-constructor): each is a way of naming the same value.
class ValueAt {
 public:
  ValueAt(const registry::ValueLocation& at) : path_(registry::OwnedPath(at)) {}
  ValueAt(registry::ValuePath path) : path_(std::move(path)) {}
  ValueAt(std::wstring_view text) : path_(At(text)) {}
  ValueAt(const std::wstring& text) : path_(At(text)) {}
  ValueAt(const wchar_t* text) : path_(At(text)) {}

  operator registry::ValueLocation() const noexcept { return path_; }
  [[nodiscard]] const registry::ValuePath& path() const noexcept { return path_; }

 private:
  registry::ValuePath path_;
};
// NOLINTEND(google-explicit-constructor)

}  // namespace mf::test
