#pragma once

#include <cstdint>
#include <string_view>

namespace LumivaPro::Analytics::Common {

// The tool values of usage events; the member's name is what is sent.
enum class ToolName : std::int32_t {
  photo = 0,
  template_ = 1,
  polygon = 2,
  magic = 3,
  filter = 4,
  double_exposure = 5,
  color_exposure = 6,
  pixel_stretch = 7,
  sketch = 8,
  collage = 9,
  style_transfer = 10,
  canvas_effect = 11,
  editor = 12,
};

// "template" for template_ (a C++ keyword).
std::string_view ToString(ToolName value) noexcept;

}  // namespace LumivaPro::Analytics::Common
