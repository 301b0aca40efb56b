/*
 * Turns a canvas size into text and back, and names its two fields for JSON.
 */
#include "editor/document/CanvasSize.h"

#include <cmath>

#include "platform/globalization/NumberText.h"

namespace LumivaPro::Editor {

namespace {

float CanvasSizePart(std::string_view text) {
  double value = 0;
  if (!Platform::Globalization::TryParseInvariantDouble(text, value)) return 0;
  const auto narrowed = static_cast<float>(value);
  // Checked after narrowing, since 1e39 is a finite double but too large for a float.
  return std::isfinite(narrowed) ? narrowed : 0.0f;
}

}  // namespace

std::string CanvasSize::ToString() const {
  using Platform::Globalization::InvariantNumberText;
  return "Width : " + InvariantNumberText(Width) + " , " + "Height : " + InvariantNumberText(Height);
}

CanvasSize CanvasSize::StringToSize(std::string_view text) {
  // Without the " ," that ends the width there is no width part, and no height after it.
  const auto firstColon = text.find(':');
  if (firstColon == std::string_view::npos) return {};
  // For "Width : 1080 , Height : 1920" the first colon is at 6 and this finds 12, so the width
  // part is the five characters " 1080".
  const auto comma = text.find(" ,", firstColon + 1);
  if (comma == std::string_view::npos) return {};
  const auto nextColon = text.find(':', comma);
  // A missing second colon costs only the height; the width is still read.
  const float height = nextColon == std::string_view::npos ? 0.0f : CanvasSizePart(text.substr(nextColon + 1));
  return CanvasSize(CanvasSizePart(text.substr(firstColon + 1, comma - firstColon - 1)), height);
}

const Platform::Json::Members<CanvasSize>& CanvasSize::JsonMembers() {
  static const auto members = Platform::Json::Members<CanvasSize>(Platform::Json::Policy::DataMembers)
                                  .Field("Width", &CanvasSize::Width)
                                  .Field("Height", &CanvasSize::Height);
  return members;
}

}  // namespace LumivaPro::Editor
