/*
 * Measures a run by summing its advances and draws it by passing its arrays to the face; Outline
 * wraps GetOutline in opening and closing a path of its own.
 */
#include "platform/text/GlyphRun.h"

#include <numeric>

namespace Platform::Text {

float GlyphRun::Width() const {
  return std::accumulate(glyphAdvances.begin(), glyphAdvances.end(), 0.0f);
}

void GlyphRun::GetOutline(Graphics::GeometrySink& sink, Graphics::PointF baselineOrigin) const {
  // Without a face nothing is written, so Outline returns a path with no figures.
  if (!fontFace) return;
  fontFace->GetGlyphRunOutline(fontEmSize, glyphIndices, glyphAdvances, glyphOffsets,
                               IsRightToLeft(), sink, baselineOrigin);
}

std::shared_ptr<Graphics::PathGeometry> GlyphRun::Outline(Graphics::PointF baselineOrigin) const {
  auto path = Graphics::PathGeometry::Create();
  auto sink = path->Open();
  sink->SetFillMode(Graphics::FillMode::Winding);
  GetOutline(*sink, baselineOrigin);
  sink->Close();
  return path;
}

}  // namespace Platform::Text
