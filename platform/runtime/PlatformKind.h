#pragma once

#include <cstdint>

namespace Platform::Runtime {

// The device family an application model is made for; the values are the ones peers know.
enum class PlatformKind : std::int32_t {
  Windows = 0,
  WindowsPhone = 1,
};

}  // namespace Platform::Runtime
