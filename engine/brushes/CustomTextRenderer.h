#pragma once

#include <memory>

#include "platform/graphics/Brush.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/text/TextRenderer.h"

namespace Inkora {

class GlyphOutlineCache;

// Paints a layout as outlined text into a device context that is drawing: behind each glyph
// run an optional box from the font's ascent to its descent, then every glyph, underline and
// strikethrough stroked with the outline brush and filled with the fill brush over it. Inline
// objects are not supported.
class CustomTextRenderer final : public Platform::Text::TextRenderer {
 public:
  CustomTextRenderer(Platform::Graphics::DeviceContext& target, const Platform::Graphics::Brush& outlineBrush,
                     const Platform::Graphics::Brush* backgroundBrush, const Platform::Graphics::Brush& fillBrush,
                     float strokeWidth, GlyphOutlineCache& glyphs);

  bool IsPixelSnappingDisabled() const { return false; }
  Platform::Graphics::Matrix3x2 GetCurrentTransform() const { return target_.Transform(); }
  float GetPixelsPerDip() const { return target_.DpiX() / 96.0f; }

  void DrawGlyphRun(Platform::Graphics::PointF baselineOrigin, const Platform::Text::GlyphRun& run) override;
  void DrawUnderline(const Platform::Graphics::RectF& bar) override;
  void DrawStrikethrough(const Platform::Graphics::RectF& bar) override;

 private:
  // Stroke first, fill over it: the fill covers the inner half of the outline.
  void Paint(const Platform::Graphics::Geometry& shape, const Platform::Graphics::StrokeStyle* style);

  Platform::Graphics::DeviceContext& target_;
  const Platform::Graphics::Brush& outline_;
  const Platform::Graphics::Brush* background_;
  const Platform::Graphics::Brush& fill_;
  float strokeWidth_;
  GlyphOutlineCache& glyphs_;
  std::shared_ptr<Platform::Graphics::StrokeStyle> round_;
};

}  // namespace Inkora
