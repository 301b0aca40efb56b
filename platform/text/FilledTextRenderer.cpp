/*
 * Fills a run's outline, built at its baseline origin, and the bars as rectangles; the context and
 * brush are held by reference and must outlive the renderer.
 */
#include "platform/text/FilledTextRenderer.h"

namespace Platform::Text {

void FilledTextRenderer::DrawGlyphRun(Graphics::PointF baselineOrigin, const GlyphRun& run) {
  context_.FillGeometry(*run.Outline(baselineOrigin), brush_);
}

void FilledTextRenderer::DrawUnderline(const Graphics::RectF& bar) {
  context_.FillRectangle(bar, brush_);
}

void FilledTextRenderer::DrawStrikethrough(const Graphics::RectF& bar) {
  context_.FillRectangle(bar, brush_);
}

}  // namespace Platform::Text
