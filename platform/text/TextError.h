#pragma once

#include <cstdint>

namespace Platform::Text::ErrorCode {

// Text failures are GraphicsExceptions (platform/graphics/GraphicsException.h) carrying these
// codes, or the general ones there, so the engine wraps text and drawing failures alike.
inline constexpr std::int32_t FileFormat = static_cast<std::int32_t>(0x88985000u);
inline constexpr std::int32_t NoFont = static_cast<std::int32_t>(0x88985002u);
inline constexpr std::int32_t FileNotFound = static_cast<std::int32_t>(0x88985003u);
inline constexpr std::int32_t FileAccess = static_cast<std::int32_t>(0x88985004u);

}  // namespace Platform::Text::ErrorCode
