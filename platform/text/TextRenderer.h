#pragma once

#include "platform/graphics/Types.h"
#include "platform/text/GlyphRun.h"

namespace Platform::Text {

// Receives a layout's drawing: its glyph runs line by line, each line's underlines and then
// its strikethroughs. Positions are in the layout's coordinates plus the origin given to Draw.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // `baselineOrigin`: the run's pen start on its baseline, the right end of a right-to-left run.
  virtual void DrawGlyphRun(Graphics::PointF baselineOrigin, const GlyphRun& run) = 0;
  virtual void DrawUnderline(const Graphics::RectF& bar) = 0;
  virtual void DrawStrikethrough(const Graphics::RectF& bar) = 0;
};

}  // namespace Platform::Text
