/*
 * Stores drawing calls so that tests can examine them after the layout has been drawn.
 */
#pragma once

#include <vector>

#include "platform/text/TextRenderer.h"

namespace Platform::Text::Testing {

// Keeps what a layout draws, in order.
class RecordingRenderer final : public TextRenderer {
 public:
  struct Run {
    Graphics::PointF origin;
    GlyphRun run;
  };
  std::vector<Run> runs;
  std::vector<Graphics::RectF> underlines;
  std::vector<Graphics::RectF> strikethroughs;

  // Keeps a copy of the run. Runs and bars go to separate lists, so their order relative to each
  // other is lost.
  void DrawGlyphRun(Graphics::PointF origin, const GlyphRun& run) override { runs.push_back({origin, run}); }
  void DrawUnderline(const Graphics::RectF& bar) override { underlines.push_back(bar); }
  void DrawStrikethrough(const Graphics::RectF& bar) override { strikethroughs.push_back(bar); }
};

}  // namespace Platform::Text::Testing
