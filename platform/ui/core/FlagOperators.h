#pragma once

#include <type_traits>

namespace Platform::UI {

// Opts an enumeration of bit flags into |, & and HasFlag:
//   template <> struct IsFlagEnum<Sample> : std::true_type {};
template <class E>
struct IsFlagEnum : std::false_type {};

template <class E>
  requires IsFlagEnum<E>::value
constexpr E operator|(E a, E b) {
  using U = std::underlying_type_t<E>;
  return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}

template <class E>
  requires IsFlagEnum<E>::value
constexpr E operator&(E a, E b) {
  using U = std::underlying_type_t<E>;
  return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}

// True when every bit of `flag` is set in `value`.
template <class E>
  requires IsFlagEnum<E>::value
constexpr bool HasFlag(E value, E flag) {
  return (value & flag) == flag;
}

}  // namespace Platform::UI
