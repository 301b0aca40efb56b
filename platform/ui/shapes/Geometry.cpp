/*
 * Answers bounds and containment questions by converting the geometry to its graphics form for
 * each call, and turns path text into a PathGeometry. Parsing takes an optional fill rule first
 * and hands the rest to the SVG path parser.
 */
#include "platform/ui/shapes/Geometry.h"

#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/SvgPathData.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/shapes/PathGeometry.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// The graphics layer gives edges; the result is a corner with a width and height.
Rect Geometry::Bounds() const {
  auto bounds = ToGraphics()->Bounds();
  return {bounds.left, bounds.top, bounds.Width(), bounds.Height()};
}

bool Geometry::FillContains(Point point) const {
  return ToGraphics()->FillContainsPoint({static_cast<float>(point.X), static_cast<float>(point.Y)});
}

std::shared_ptr<Geometry> Geometry::Parse(std::string_view text) {
  // The fill rule comes first ("F0" even-odd, "F1" nonzero); the rest is the figures.
  std::size_t start = 0;
  while (start < text.size() && Runtime::Ascii::IsSpace(text[start])) ++start;
  // Text without a rule is even-odd.
  auto rule = FillRule::EvenOdd;
  if (start < text.size() && (text[start] == 'F' || text[start] == 'f')) {
    // The digit must follow at once: "F 1" fails, and so does a lone "F" at the end.
    if (start + 1 >= text.size() || (text[start + 1] != '0' && text[start + 1] != '1'))
      throw Runtime::FormatException("Path data: a fill rule must be F0 or F1, at offset " + std::to_string(start));
    rule = text[start + 1] == '1' ? FillRule::Nonzero : FillRule::EvenOdd;
    start += 2;
  }
  auto figures = Graphics::SvgPathData::Parse(text.substr(start));
  // The parser counts from the text it was given, so start is added back: an error at 3 after "F1"
  // is reported at 5.
  if (!figures.IsComplete())
    throw Runtime::FormatException("Path data is malformed at offset " +
                                   std::to_string(start + figures.ErrorOffset()));
  return std::make_shared<PathGeometry>(std::move(figures), rule);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Geometry) { type.Base<Platform::UI::DependencyObject>(); }

PLATFORM_TYPE(Platform::UI::FillRule) {
  type.Member("EvenOdd", Platform::UI::FillRule::EvenOdd);
  type.Member("Nonzero", Platform::UI::FillRule::Nonzero);
}
