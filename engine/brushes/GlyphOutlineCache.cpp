/*
 * Caches glyph outlines as lists of drawing steps and writes text runs by shifting each outline to
 * its glyph's place. WriteRun has the face walk the run for positions, fetches each glyph's steps
 * through Outline, which records them on a miss, and replays them into the sink. Closing the sink
 * is left to the caller.
 */
#include "engine/brushes/GlyphOutlineCache.h"

#include <functional>

namespace Inkora {

using namespace Platform::Graphics;
using Platform::Text::FontFace;
using Platform::Text::GlyphOffset;

// Stores the calls a face makes for one outline as steps. Fill mode and close are dropped, because
// WriteRun sets the mode itself for the whole run.
class GlyphOutlineCache::Recorder final : public GeometrySink {
 public:
  explicit Recorder(std::vector<Step>& steps) : steps_(steps) {}
  void SetFillMode(FillMode) override {}
  void BeginFigure(PointF start, FigureBegin begin) override {
    steps_.push_back({Step::Begin, static_cast<std::uint8_t>(begin), {start, {}, {}}});
  }
  void AddLine(PointF point) override { steps_.push_back({Step::Line, 0, {point, {}, {}}}); }
  void AddBezier(const BezierSegment& b) override {
    steps_.push_back({Step::Bezier, 0, {b.point1, b.point2, b.point3}});
  }
  void AddQuadraticBezier(const QuadraticBezierSegment& b) override {
    steps_.push_back({Step::Quadratic, 0, {b.point1, b.point2, {}}});
  }
  void EndFigure(FigureEnd end) override { steps_.push_back({Step::End, static_cast<std::uint8_t>(end), {}}); }
  void Close() override {}

 private:
  std::vector<Step>& steps_;
};

std::size_t GlyphOutlineCache::KeyHash::operator()(const Key& key) const noexcept {
  std::size_t h = std::hash<const void*>()(key.face);
  h ^= std::hash<float>()(key.emSize) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= std::hash<std::uint16_t>()(key.glyph) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

// The reference lasts only until a later call finds the cache full and empties it, so use it
// before asking for another glyph.
const std::vector<GlyphOutlineCache::Step>& GlyphOutlineCache::Outline(const FontFace& face, float emSize,
                                                                       std::uint16_t glyph) {
  const Key key{&face, emSize, glyph};
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second.steps;
  if (glyphs_.size() >= Capacity) glyphs_.clear();
  // The key holds a bare address; sharing ownership here keeps the face alive, so no other face
  // can take that address while the entry exists. The face must itself be held by a shared_ptr.
  Entry entry{std::static_pointer_cast<const FontFace>(face.shared_from_this()), {}};
  Recorder recorder(entry.steps);
  const std::uint16_t one[1] = {glyph};
  // Recorded at the origin, so that one outline serves every position.
  face.GetGlyphRunOutline(emSize, one, {}, {}, false, recorder, {});
  return glyphs_.emplace(key, std::move(entry)).first->second.steps;
}

void GlyphOutlineCache::WriteRun(const FontFace& face, float emSize, std::span<const std::uint16_t> glyphs,
                                 std::span<const float> advances, std::span<const GlyphOffset> offsets,
                                 bool isRightToLeft, GeometrySink& sink, PointF baselineOrigin) {
  sink.SetFillMode(FillMode::Winding);
  face.WalkGlyphRun(emSize, glyphs, advances, offsets, isRightToLeft, baselineOrigin, [&](std::size_t i, PointF at) {
    // A recorded point (3, -7) for a glyph at (100, 50) goes out as (103, 43).
    const auto move = [at](PointF p) { return PointF{p.x + at.x, p.y + at.y}; };
    for (const Step& step : Outline(face, emSize, glyphs[i])) {
      switch (step.kind) {
        case Step::Begin: sink.BeginFigure(move(step.points[0]), static_cast<FigureBegin>(step.flag)); break;
        case Step::Line: sink.AddLine(move(step.points[0])); break;
        case Step::Bezier:
          sink.AddBezier({move(step.points[0]), move(step.points[1]), move(step.points[2])});
          break;
        case Step::Quadratic: sink.AddQuadraticBezier({move(step.points[0]), move(step.points[1])}); break;
        case Step::End: sink.EndFigure(static_cast<FigureEnd>(step.flag)); break;
      }
    }
  });
}

}  // namespace Inkora
