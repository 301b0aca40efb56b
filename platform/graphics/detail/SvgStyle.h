#pragma once

#include <string>

#include "platform/graphics/GeometrySink.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/Types.h"
#include "platform/graphics/detail/SvgSyntax.h"

namespace Platform::Graphics {
class SvgElement;
}

namespace Platform::Graphics::detail::svg {

struct Paint {
  enum class Kind { None, Color, CurrentColor };
  Kind kind = Kind::None;
  ColorF color;
};

// The painting properties of one element after inheritance.
struct Style {
  Paint fill{Paint::Kind::Color, {0, 0, 0, 1}};
  float fillOpacity = 1;
  FillMode fillRule = FillMode::Winding;
  Paint stroke;
  float strokeOpacity = 1;
  Length strokeWidth{1, false};
  CapStyle lineCap = CapStyle::Flat;
  // SVG's miter turns into a bevel past the limit.
  LineJoin lineJoin = LineJoin::MiterOrBevel;
  float miterLimit = 4;
  ColorF color{0, 0, 0, 1};
  FillMode clipRule = FillMode::Winding;
  bool visible = true;

  // Not inherited.
  float opacity = 1;
  bool displayed = true;
  std::string clipPath;  // the id that clip-path names; empty for none

  // The paint's colour with `opacity` folded into its alpha; none paints nothing.
  std::optional<ColorF> ColorOf(const Paint& paint, float opacity) const;
};

// The element's presentation attributes, then its style attribute, over what it inherits from
// `parent`. Values that do not parse are ignored, as CSS ignores them.
Style Cascade(const Style& parent, const SvgElement& element);

}  // namespace Platform::Graphics::detail::svg
