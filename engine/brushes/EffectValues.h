#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/graphics/CustomEffect.h"

namespace Inkora {

// Sets a custom effect's property by name from a plain value's bytes, as the effects' property
// protocol takes them (a float as 4 bytes, a point as 8).
template <class T>
void SetByName(Platform::Graphics::CustomEffect& effect, std::string_view name, const T& value) {
  effect.SetValue(name, std::span(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)));
}

}  // namespace Inkora
