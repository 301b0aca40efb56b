#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace LumivaPro::Editor {

// The face part a canvas-effect collage is built for. The names are the AI service's words.
enum class CanvasMatchType : std::int32_t { half_face_left = 0, half_face_right = 1, mouth = 2, eyes = 3, nose = 4 };

// The art category of a canvas-effect collage. The tool never draws rococo.
enum class CanvasCategory : std::int32_t {
  sculpture = 0,
  impressionism = 1,
  neoclassicism = 2,
  engravings = 3,
  renaissance = 4,
  rococo = 5,
};

// The name exactly as the enumeration spells it ("half_face_left").
std::string_view NameOf(CanvasMatchType value);
std::string_view NameOf(CanvasCategory value);
// The face part with that number; none outside 0 to 4.
std::optional<CanvasMatchType> CanvasMatchTypeFromNumber(std::int64_t number);

}  // namespace LumivaPro::Editor
