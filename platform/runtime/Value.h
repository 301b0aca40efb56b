#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace Platform::Runtime {

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct ObjectPointer : std::false_type {};
template <class T>
  requires std::derived_from<T, Object>
struct ObjectPointer<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
}  // namespace detail

// A boxed value of any type, or null. Reads are strict: a value is read back only as the type it
// was stored as (texts as std::string, objects as any base or derived class that the object is).
class Value {
 public:
  Value() noexcept = default;
  Value(std::nullptr_t) noexcept {}  // NOLINT: null converts implicitly, as it does when boxed
  Value(const char* text) : Value(std::string(text)) {}

  template <class T>
    requires(!std::same_as<std::decay_t<T>, Value> && !std::same_as<std::decay_t<T>, std::nullptr_t> &&
             !std::is_same_v<std::decay_t<T>, const char*> && !std::is_same_v<std::decay_t<T>, char*>)
  Value(T&& value) {  // NOLINT: boxing is implicit by design
    Store(std::forward<T>(value));
  }

  bool IsEmpty() const noexcept { return !value_.has_value(); }
  const std::type_info& Type() const noexcept { return value_.type(); }
  // Fully qualified name of the stored type; "null" when empty.
  std::string TypeName() const;

  template <class T>
  bool Is() const noexcept {
    if constexpr (detail::ObjectPointer<T>::value) {
      auto object = std::any_cast<std::shared_ptr<Object>>(&value_);
      return object && std::dynamic_pointer_cast<typename detail::ObjectPointer<T>::Element>(*object);
    } else {
      return std::any_cast<T>(&value_) != nullptr;
    }
  }

  // Unboxes; a null value read as a type that cannot be null fails with a null-reference error,
  // a value of another type with an invalid-cast error.
  template <class T>
  T As() const {
    if constexpr (detail::IsOptional<T>::value) {
      if (IsEmpty()) return std::nullopt;
      return As<typename T::value_type>();
    } else if constexpr (detail::ObjectPointer<T>::value) {
      if (IsEmpty()) return nullptr;
      auto object = std::any_cast<std::shared_ptr<Object>>(&value_);
      if (!object) throw InvalidCastException();
      auto cast = std::dynamic_pointer_cast<typename detail::ObjectPointer<T>::Element>(*object);
      if (!cast) throw InvalidCastException();
      return cast;
    } else {
      if (IsEmpty()) throw NullReferenceException();
      auto stored = std::any_cast<T>(&value_);
      if (!stored) throw InvalidCastException();
      return *stored;
    }
  }

  template <class T>
  const T* TryGet() const noexcept {
    return std::any_cast<T>(&value_);
  }

  friend bool operator==(const Value& a, const Value& b);

 private:
  template <class T>
  void Store(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (detail::IsOptional<D>::value) {
      if (value) Store(*std::forward<T>(value));
    } else if constexpr (detail::ObjectPointer<D>::value) {
      if (value) {
        value_ = std::static_pointer_cast<Object>(std::forward<T>(value));
        equals_ = &EqualAs<std::shared_ptr<Object>>;
      }
    } else {
      value_ = std::forward<T>(value);
      if constexpr (std::equality_comparable<D>) equals_ = &EqualAs<D>;
    }
  }

  template <class T>
  static bool EqualAs(const std::any& a, const std::any& b) {
    auto x = std::any_cast<T>(&a);
    auto y = std::any_cast<T>(&b);
    return x && y && *x == *y;
  }

  std::any value_;
  bool (*equals_)(const std::any&, const std::any&) = nullptr;
};

}  // namespace Platform::Runtime
