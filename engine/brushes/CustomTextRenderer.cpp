/*
 * Turns a layout's text callbacks into geometry and paints it on the target. Glyph runs pass
 * through the outline cache into a path, underlines and strikethroughs become rectangles, and all
 * three end in Paint. The target, brushes and cache are borrowed, so they must outlive the
 * renderer.
 */
#include "engine/brushes/CustomTextRenderer.h"

#include "engine/brushes/GlyphOutlineCache.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RectangleGeometry.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

std::shared_ptr<StrokeStyle> RoundStroke() {
  StrokeStyleProperties properties;
  properties.startCap = properties.endCap = properties.dashCap = CapStyle::Round;
  properties.lineJoin = LineJoin::Round;
  properties.miterLimit = 30;
  return StrokeStyle::Create(properties);
}

}  // namespace

// A null background brush leaves out the boxes. The round stroke style is made once here and
// shared by glyph runs and underlines.
CustomTextRenderer::CustomTextRenderer(DeviceContext& target, const Platform::Graphics::Brush& outlineBrush,
                                       const Platform::Graphics::Brush* backgroundBrush,
                                       const Platform::Graphics::Brush& fillBrush, float strokeWidth, GlyphOutlineCache& glyphs)
    : target_(target),
      outline_(outlineBrush),
      background_(backgroundBrush),
      fill_(fillBrush),
      strokeWidth_(strokeWidth),
      glyphs_(glyphs),
      round_(RoundStroke()) {}

void CustomTextRenderer::Paint(const Geometry& shape, const StrokeStyle* style) {
  // A width that is not positive has no outline to draw.
  if (strokeWidth_ > 0) target_.DrawGeometry(shape, outline_, strokeWidth_, style);
  // With a width of 4 the stroke reaches 2 units to each side of the edge; an opaque fill then
  // hides the inner 2.
  target_.FillGeometry(shape, fill_);
}

void CustomTextRenderer::DrawGlyphRun(PointF baselineOrigin, const Platform::Text::GlyphRun& run) {
  // Without a font face there are neither outlines nor metrics, so not even the background box is
  // drawn.
  if (!run.fontFace) return;
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  glyphs_.WriteRun(*run.fontFace, run.fontEmSize, run.glyphIndices, run.glyphAdvances, run.glyphOffsets,
                   run.IsRightToLeft(), *sink, baselineOrigin);
  // The sink has to be closed before the path can be drawn.
  sink->Close();
  if (background_) {
    const auto& metrics = run.fontFace->Metrics();
    // Font metrics are in design units: at em size 20 with 2000 units per em the scale is 0.01, so
    // an ascent of 1800 puts the box's top 18 above the baseline and a descent of 400 its bottom 4
    // below.
    const float scale = run.fontEmSize / static_cast<float>(metrics.designUnitsPerEm);
    target_.FillRectangle({baselineOrigin.x, baselineOrigin.y - static_cast<float>(metrics.ascent) * scale,
                           baselineOrigin.x + run.Width(),
                           baselineOrigin.y + static_cast<float>(metrics.descent) * scale},
                          *background_);
  }
  Paint(*path, round_.get());
}

// The round join gives the outlined bar rounded corners, unlike a strikethrough.
void CustomTextRenderer::DrawUnderline(const RectF& bar) {
  const auto shape = RectangleGeometry::Create(bar);
  Paint(*shape, round_.get());
}

void CustomTextRenderer::DrawStrikethrough(const RectF& bar) {
  // No style: flat caps and a miter join, so the bar keeps square corners.
  const auto shape = RectangleGeometry::Create(bar);
  Paint(*shape, nullptr);
}

}  // namespace Inkora
