/*
 * Turns a tool value into its event text by using it as an array index.
 */
#include "analytics/Common/ToolName.h"

#include <array>

namespace LumivaPro::Analytics::Common {

std::string_view ToString(ToolName value) noexcept {
  // The order must match the enum's numbers: editor, 12, picks the last of 13.
  static constexpr std::array<std::string_view, 13> kNames{
      "photo",         "template", "polygon",       "magic",  "filter",         "double_exposure", "color_exposure",
      "pixel_stretch", "sketch",   "collage",       "style_transfer", "canvas_effect", "editor"};
  // A negative value wraps to a huge index and yields the empty view.
  auto index = static_cast<std::size_t>(value);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace LumivaPro::Analytics::Common
