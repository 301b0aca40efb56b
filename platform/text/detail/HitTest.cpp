/*
 * Maps between text positions and places in a laid-out text, for carets, pointer hits and
 * selections. Spans turns line lengths into text ranges, and ClustersOf turns a run's glyph
 * advances into horizontal extents; CaretAt, PositionAt and RangeBoxes build on these two.
 * Everything is computed from the LaidOutText on each call, and nothing is kept in between.
 */
#include "platform/text/detail/HitTest.h"

#include <algorithm>
#include <cmath>

namespace Platform::Text::detail {
namespace {

// One cluster of a run: its text and the part of the line its glyphs cover.
struct Cluster {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  float left = 0;
  float right = 0;
};

// Neighbouring glyphs with the same cluster value form one cluster, which ends where the next
// begins or at textEnd. Values 0, 0, 1 with advances 5, 3, 6 from x 10 cover 10 to 18 and 18 to
// 24; right to left from x 24 they cover 16 to 24 and 10 to 16.
std::vector<Cluster> ClustersOf(const PlacedRun& placed) {
  std::vector<Cluster> clusters;
  const GlyphRun& run = placed.run;
  const bool rtl = run.IsRightToLeft();
  float pen = 0;
  for (std::size_t g = 0; g < placed.clusters.size();) {
    Cluster c{placed.clusters[g], placed.textEnd, 0, 0};
    float width = 0;
    std::size_t next = g;
    for (; next < placed.clusters.size() && placed.clusters[next] == c.start; ++next) width += run.glyphAdvances[next];
    if (next < placed.clusters.size()) c.end = placed.clusters[next];
    const float from = rtl ? placed.baselineOrigin.x - pen - width : placed.baselineOrigin.x + pen;
    c.left = from;
    c.right = from + width;
    clusters.push_back(c);
    pen += width;
    g = next;
  }
  return clusters;
}

float LineEndX(const PlacedLine& line) {
  float right = line.metrics.left;
  for (const PlacedRun& placed : line.runs) {
    const float width = placed.run.Width();
    // A right-to-left run has its origin at its right edge, so its width is not added.
    right = std::max(right, placed.run.IsRightToLeft() ? placed.baselineOrigin.x : placed.baselineOrigin.x + width);
  }
  return right;
}

// The caret's x for `position` on `line`; a position after the line's glyphs stands at their end.
float CaretX(const PlacedLine& line, std::uint32_t position) {
  for (const PlacedRun& placed : line.runs) {
    if (position < placed.textStart || position >= placed.textEnd) continue;
    for (const Cluster& c : ClustersOf(placed)) {
      // A position inside a cluster snaps to the cluster's leading edge, which is the right one in
      // right-to-left text.
      if (position < c.end) return placed.run.IsRightToLeft() ? c.right : c.left;
    }
  }
  return LineEndX(line);
}

struct LineSpan {
  const PlacedLine* line;
  std::uint32_t start;
  std::uint32_t end;  // its line break included
};

std::vector<LineSpan> Spans(const LaidOutText& text) {
  std::vector<LineSpan> spans;
  std::uint32_t at = 0;
  for (const PlacedLine& line : text.lines) {
    spans.push_back({&line, at, at + line.metrics.length});
    at += line.metrics.length;
  }
  return spans;
}

HitTestMetrics Box(const LineSpan& span, std::uint32_t from, std::uint32_t to) {
  const float a = CaretX(*span.line, from);
  const float b = to == from ? a : CaretX(*span.line, to);
  return {from, to - from, std::min(a, b), span.line->metrics.top, std::abs(b - a), span.line->metrics.height};
}

}  // namespace

HitTestMetrics CaretAt(const LaidOutText& text, std::uint32_t position) {
  const auto spans = Spans(text);
  if (spans.empty()) return {};
  position = std::min(position, spans.back().end);
  for (const LineSpan& span : spans) {
    // A position where two lines meet belongs to the later one: with lines of 6 and 4 units, 6
    // stands on the second. Only the end of the text, 10, falls through to the last line.
    if (position < span.end) return Box(span, position, position);
  }
  return Box(spans.back(), position, position);
}

std::uint32_t PositionAt(const LaidOutText& text, float x, float y) {
  const auto spans = Spans(text);
  if (spans.empty()) return 0;
  // A point below all lines keeps this last one; a point above them already passes the first
  // line's test.
  const LineSpan* span = &spans.back();
  for (const LineSpan& s : spans) {
    if (y < s.line->metrics.top + s.line->metrics.height) {
      span = &s;
      break;
    }
  }
  const PlacedLine& line = *span->line;
  std::vector<std::pair<Cluster, bool>> clusters;
  for (const PlacedRun& placed : line.runs) {
    for (const Cluster& c : ClustersOf(placed)) clusters.emplace_back(c, placed.run.IsRightToLeft());
  }
  if (clusters.empty()) return span->start;
  // Right-to-left clusters come out from right to left, but the search below needs them from left
  // to right.
  std::sort(clusters.begin(), clusters.end(),
            [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
  for (const auto& [c, rtl] : clusters) {
    // The half that was hit decides the side. The left edge of a right-to-left cluster is its end
    // in the text.
    if (x < (c.left + c.right) / 2) return rtl ? c.end : c.start;
  }
  const auto& [last, rtl] = clusters.back();
  return rtl ? last.start : last.end;
}

std::vector<HitTestMetrics> RangeBoxes(const LaidOutText& text, std::uint32_t start, std::uint32_t end) {
  const auto spans = Spans(text);
  if (spans.empty()) return {};
  end = std::min(end, spans.back().end);
  // A start beyond the end collapses onto it, which gives a single caret box.
  start = std::min(start, end);
  if (start == end) return {CaretAt(text, start)};
  std::vector<HitTestMetrics> boxes;
  for (const LineSpan& span : spans) {
    const std::uint32_t from = std::max(start, span.start), to = std::min(end, span.end);
    if (from < to) boxes.push_back(Box(span, from, to));
  }
  return boxes;
}

}  // namespace Platform::Text::detail
