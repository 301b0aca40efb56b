#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/GeometrySink.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextTypes.h"

namespace Platform::Text {

// Glyphs of one face, size and direction, in logical order, as a layout hands them to its
// renderer. A right-to-left run (odd bidi level) advances leftwards from its origin.
struct GlyphRun {
  std::shared_ptr<const FontFace> fontFace;
  float fontEmSize = 0;
  std::vector<std::uint16_t> glyphIndices;
  std::vector<float> glyphAdvances;
  std::vector<GlyphOffset> glyphOffsets;
  std::uint8_t bidiLevel = 0;

  bool IsRightToLeft() const { return bidiLevel % 2 == 1; }
  float Width() const;
  // The glyph outlines with the baseline origin at `baselineOrigin`; the sink is not closed.
  void GetOutline(Graphics::GeometrySink& sink, Graphics::PointF baselineOrigin = {}) const;
  // The same as a finished path geometry, ready to fill or stroke.
  std::shared_ptr<Graphics::PathGeometry> Outline(Graphics::PointF baselineOrigin = {}) const;
};

}  // namespace Platform::Text
