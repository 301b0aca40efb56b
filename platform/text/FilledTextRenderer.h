#pragma once

#include "platform/graphics/Brush.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/text/TextRenderer.h"

namespace Platform::Text {

// Fills glyphs, underlines and strikethroughs with one brush into a device context that is
// drawing.
class FilledTextRenderer final : public TextRenderer {
 public:
  FilledTextRenderer(Graphics::DeviceContext& context, const Graphics::Brush& brush)
      : context_(context), brush_(brush) {}

  void DrawGlyphRun(Graphics::PointF baselineOrigin, const GlyphRun& run) override;
  void DrawUnderline(const Graphics::RectF& bar) override;
  void DrawStrikethrough(const Graphics::RectF& bar) override;

 private:
  Graphics::DeviceContext& context_;
  const Graphics::Brush& brush_;
};

}  // namespace Platform::Text
