/*
 * Answers questions about one font face and writes glyph runs as geometry. Facts about the face
 * come from a FontData that several FontFace objects can share, while the simulations belong to
 * each object. For a run, WalkGlyphRun supplies each glyph's origin and WriteOutline maps that
 * glyph's design-unit outline into the sink. Bold is asked of the outline itself; oblique is a
 * shear applied while mapping.
 */
#include "platform/text/FontFace.h"

#include <hb.h>

#include <cmath>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/detail/FontData.h"

namespace Platform::Text {
namespace {

using Graphics::PointF;

// The slant of the oblique simulation: tan 12°.
constexpr float ObliqueShear = 0.21255656f;

void WriteOutline(const detail::GlyphOutline& outline, float scale, float shear, PointF origin,
                  Graphics::GeometrySink& sink) {
  // Design units have y pointing up and the target has it pointing down, hence the minus. With
  // scale 0.02 and origin (10, 50), the point (100, 500) lands at (12, 40); the oblique shear
  // moves x on to about 14.13 and leaves y alone.
  auto map = [&](PointF p) { return PointF{origin.x + (p.x + shear * p.y) * scale, origin.y - p.y * scale}; };
  using Verb = detail::GlyphOutline::Verb;
  bool open = false;
  std::size_t next = 0;
  for (Verb verb : outline.verbs) {
    // The points of all verbs lie in one flat array, so `next` must advance by exactly what each
    // verb uses: 1, 1, 2 or 3.
    const PointF* p = outline.points.data() + next;
    switch (verb) {
      case Verb::Move:
        // There is no verb for closing, so a new Move ends the figure before it and the line after
        // the loop ends the last one. A glyph with no verbs adds nothing.
        if (open) sink.EndFigure(Graphics::FigureEnd::Closed);
        sink.BeginFigure(map(p[0]), Graphics::FigureBegin::Filled);
        open = true;
        next += 1;
        break;
      case Verb::Line:
        sink.AddLine(map(p[0]));
        next += 1;
        break;
      case Verb::Quadratic:
        sink.AddQuadraticBezier({map(p[0]), map(p[1])});
        next += 2;
        break;
      case Verb::Cubic:
        sink.AddBezier({map(p[0]), map(p[1]), map(p[2])});
        next += 3;
        break;
    }
  }
  if (open) sink.EndFigure(Graphics::FigureEnd::Closed);
}

}  // namespace

FontFace::FontFace(std::shared_ptr<detail::FontData> data, FontSimulations simulations)
    : data_(std::move(data)), simulations_(simulations) {}

std::shared_ptr<FontFace> FontFace::FromFile(const std::filesystem::path& path, std::uint32_t index,
                                             FontSimulations simulations) {
  return std::shared_ptr<FontFace>(new FontFace(detail::FontData::Load(path, index), simulations));
}

std::shared_ptr<FontFace> FontFace::WithSimulations(FontSimulations simulations) const {
  // The font data is shared, not loaded again, and the given simulations replace the present ones
  // instead of adding to them.
  return std::shared_ptr<FontFace>(new FontFace(data_, simulations));
}

const std::filesystem::path& FontFace::FilePath() const { return data_->Path(); }
std::uint32_t FontFace::Index() const { return data_->Index(); }
const FontMetrics& FontFace::Metrics() const { return data_->Metrics(); }
FontWeight FontFace::Weight() const { return data_->Weight(); }
FontStyle FontFace::Style() const { return data_->Style(); }
FontStretch FontFace::Stretch() const { return data_->Stretch(); }
std::uint32_t FontFace::GlyphCount() const { return data_->GlyphCount(); }
const std::vector<LocalizedName>& FontFace::Win32FamilyNames() const { return data_->Win32FamilyNames(); }

std::optional<std::string> FontFace::Win32FamilyName() const {
  const auto& names = data_->Win32FamilyNames();
  if (names.empty()) return std::nullopt;
  // US English wins wherever it stands in the list; otherwise the first name is used.
  for (const LocalizedName& name : names) {
    if (name.languageId == EnglishUnitedStates) return name.text;
  }
  return names.front().text;
}

std::uint16_t FontFace::GlyphIndex(char32_t codepoint) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 stands for a missing character. An index above 0xFFFF gives 0 too, since cutting it to
  // 16 bits would name another glyph.
  if (!hb_font_get_nominal_glyph(data_->HbFont(), codepoint, &glyph) || glyph > 0xFFFF) return 0;
  return static_cast<std::uint16_t>(glyph);
}

std::int32_t FontFace::DesignGlyphAdvance(std::uint16_t glyph) const {
  // The simulations play no part here, so a simulated bold face reports the same advance as the
  // plain one.
  return hb_font_get_glyph_h_advance(data_->HbFont(), glyph);
}

void FontFace::GetGlyphRunOutline(float emSize, std::span<const std::uint16_t> glyphs,
                                  std::span<const float> advances,
                                  std::span<const GlyphOffset> offsets, bool isRightToLeft,
                                  Graphics::GeometrySink& sink, PointF baselineOrigin) const {
  // NaN is not less than 0, so the finite test is what catches it. A size of 0 is allowed.
  if (!std::isfinite(emSize) || emSize < 0) {
    throw Graphics::GraphicsException(Graphics::ErrorCode::InvalidArgument, "The em size must be finite and not negative");
  }
  if ((!advances.empty() && advances.size() != glyphs.size()) ||
      (!offsets.empty() && offsets.size() != glyphs.size())) {
    throw Graphics::GraphicsException(Graphics::ErrorCode::InvalidArgument,
                                      "Advances and offsets must be empty or one per glyph");
  }
  // An em size of 20 with 1000 design units per em gives 0.02.
  const float scale = emSize / static_cast<float>(Metrics().designUnitsPerEm);
  const bool bold = HasSimulation(simulations_, FontSimulations::Bold);
  const float shear = HasSimulation(simulations_, FontSimulations::Oblique) ? ObliqueShear : 0;
  // With winding fill, overlapping contours of the same direction stay solid; alternate fill would
  // cut holes where they cross.
  sink.SetFillMode(Graphics::FillMode::Winding);
  // The sink is not closed here, so the caller can add more figures and has to finish it.
  WalkGlyphRun(emSize, glyphs, advances, offsets, isRightToLeft, baselineOrigin,
               [&](std::size_t i, PointF origin) {
                 WriteOutline(*data_->Outline(glyphs[i], bold), scale, shear, origin, sink);
               });
}

}  // namespace Platform::Text
