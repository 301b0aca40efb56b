#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Security {

// A 128-bit identifier. Its text is 32 lower-case hexadecimal digits in groups of 8-4-4-4-12
// joined by hyphens, safe in file names and stable in settings. Bytes are kept in text order, so
// ordering by value is ordering by text.
class Guid {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  constexpr Guid() noexcept = default;
  constexpr explicit Guid(const Bytes& bytes) noexcept : bytes_(bytes) {}

  // A new random (version 4) identifier.
  static Guid NewGuid();
  static constexpr Guid Empty() noexcept { return Guid(); }

  // Accepts the 36-character form in either letter case, the same between braces, or the 32 digits
  // alone; anything else is a format error.
  static Guid Parse(std::string_view text);
  static std::optional<Guid> TryParse(std::string_view text) noexcept;

  std::string ToString() const;
  const Bytes& ToBytes() const noexcept { return bytes_; }
  bool IsEmpty() const noexcept { return *this == Guid(); }

  friend constexpr bool operator==(const Guid&, const Guid&) noexcept = default;
  friend constexpr std::strong_ordering operator<=>(const Guid&, const Guid&) noexcept = default;

 private:
  Bytes bytes_{};
};

}  // namespace Platform::Security

template <>
struct std::hash<Platform::Security::Guid> {
  std::size_t operator()(const Platform::Security::Guid& guid) const noexcept;
};
