// A value or the reason there is none: what the readers and writers of the exchange formats
// return. Nothing in this area throws.
#pragma once

#include <utility>
#include <variant>

namespace mf::base {

// Holds either a T or an E (which must be different types), built implicitly from either.
template <typename T, typename E>
class [[nodiscard]] Result {
 public:
  Result(T value) : content_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(E error) : content_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  [[nodiscard]] bool ok() const noexcept { return content_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  // Only when ok().
  [[nodiscard]] T& value() & { return std::get<0>(content_); }
  [[nodiscard]] const T& value() const& { return std::get<0>(content_); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(content_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // Only when !ok().
  [[nodiscard]] const E& error() const& { return std::get<1>(content_); }

 private:
  std::variant<T, E> content_;
};

}  // namespace mf::base
