#pragma once

#include <string_view>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/text/FontCollection.h"
#include "platform/text/GlyphRun.h"
#include "platform/text/TextTypes.h"
#include "platform/text/detail/StyleRuns.h"

namespace Platform::Text::detail {

struct PlacedRun {
  Graphics::PointF baselineOrigin;
  GlyphRun run;
  // The run's text and each glyph's cluster, as byte offsets into the whole text.
  std::uint32_t textStart = 0;
  std::uint32_t textEnd = 0;
  std::vector<std::uint32_t> clusters;
};

struct PlacedLine {
  LineMetrics metrics;
  std::vector<PlacedRun> runs;  // in visual order, left to right
  std::vector<Graphics::RectF> underlines;
  std::vector<Graphics::RectF> strikethroughs;
};

struct LaidOutText {
  std::vector<PlacedLine> lines;
  TextMetrics metrics;
};

struct LayoutInput {
  std::string_view text;  // valid UTF-8
  std::string_view familyName;
  FontCollection* collection = nullptr;
  FontStretch stretch = FontStretch::Normal;
  std::string_view localeName;
  const StyleRuns* styles = nullptr;
  float maxWidth = 0;
  float maxHeight = 0;
  TextAlignment alignment = TextAlignment::Leading;
  WordWrapping wrapping = WordWrapping::Wrap;
  LineSpacing lineSpacing;
};

// Finds bidi levels, scripts and break opportunities with Pango and faces through the
// collection, shapes with HarfBuzz, and breaks, aligns and stacks the lines itself. Fails with
// NoFont when the collection has no font at all.
LaidOutText LayOut(const LayoutInput& input);

}  // namespace Platform::Text::detail
