#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Platform::Runtime {

// The argument a refused truncation names in its argument error.
struct TruncatedArgument {
  std::string_view Name;
};

namespace detail {

template <class T>
concept TruncationTarget = std::integral<T> && !std::same_as<T, bool>;

// The value toward zero when T holds it; none for NaN, infinities and values beyond T, where a
// plain cast is undefined behaviour.
template <TruncationTarget T, std::floating_point F>
std::optional<T> Truncated(F value) noexcept {
  if (!std::isfinite(value)) return std::nullopt;
  const F whole = std::trunc(value);
  // 2^digits is a power of two, so it is exact in F (or infinite, when every finite F fits).
  const F end = std::ldexp(F(1), std::numeric_limits<T>::digits);
  const F first = std::is_signed_v<T> ? -end : F(0);
  if (whole < first || whole >= end) return std::nullopt;
  return static_cast<T>(whole);
}

[[noreturn]] void ThrowUntruncatable(std::string_view argument, long double value, std::string_view target);

}  // namespace detail

// Float to integer, truncated toward zero like a cast, for computed and received numbers. NaN, an
// infinity or a value outside T gives `fallback` instead.
template <detail::TruncationTarget T, std::floating_point F>
T CheckedTruncate(F value, std::type_identity_t<T> fallback) noexcept {
  return detail::Truncated<T>(value).value_or(fallback);
}

// The same, where such a value is the caller's error: an argument error naming `argument`
// (out-of-range for a finite value beyond T).
template <detail::TruncationTarget T, std::floating_point F>
T CheckedTruncate(F value, TruncatedArgument argument) {
  if (const auto truncated = detail::Truncated<T>(value)) return *truncated;
  detail::ThrowUntruncatable(argument.Name, static_cast<long double>(value),
                             std::is_signed_v<T> ? "a signed integer" : "an unsigned integer");
}

}  // namespace Platform::Runtime
