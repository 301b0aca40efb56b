#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/graphics/GeometrySink.h"
#include "platform/text/FontFace.h"

namespace Inkora {

// Glyph outlines by face, size and glyph, so that laying out one more character does not outline
// the whole text again. A glyph is kept as the figures FontFace writes for it at the origin and
// replayed at its pen position.
class GlyphOutlineCache {
 public:
  // Writes the glyphs exactly where FontFace::GetGlyphRunOutline puts them.
  void WriteRun(const Platform::Text::FontFace& face, float emSize, std::span<const std::uint16_t> glyphs,
                std::span<const float> advances, std::span<const Platform::Text::GlyphOffset> offsets,
                bool isRightToLeft, Platform::Graphics::GeometrySink& sink,
                Platform::Graphics::PointF baselineOrigin);
  std::size_t Size() const { return glyphs_.size(); }
  void Clear() { glyphs_.clear(); }

  // Beyond this many glyphs the cache starts again: a long session of font changes must not
  // grow it without bound.
  static constexpr std::size_t Capacity = 8192;

 private:
  struct Step {
    enum Kind : std::uint8_t { Begin, Line, Bezier, Quadratic, End } kind;
    std::uint8_t flag;  // FigureBegin or FigureEnd
    Platform::Graphics::PointF points[3];
  };
  struct Key {
    const Platform::Text::FontFace* face;
    float emSize;
    std::uint16_t glyph;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };
  struct Entry {
    std::shared_ptr<const Platform::Text::FontFace> face;  // keeps the key's face alive
    std::vector<Step> steps;
  };
  class Recorder;

  const std::vector<Step>& Outline(const Platform::Text::FontFace& face, float emSize, std::uint16_t glyph);

  std::unordered_map<Key, Entry, KeyHash> glyphs_;
};

}  // namespace Inkora
