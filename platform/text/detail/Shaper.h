#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/TextTypes.h"

typedef const struct hb_language_impl_t* hb_language_t;

namespace Platform::Text::detail {

struct ShapedGlyphs {
  // In logical order, one entry per glyph; a cluster is the byte offset of its first character.
  std::vector<std::uint16_t> glyphs;
  std::vector<float> advances;
  std::vector<GlyphOffset> offsets;
  std::vector<std::uint32_t> clusters;
  float Width() const;
};

struct ShapeRequest {
  std::string_view paragraph;  // the context; offsets below count from its start
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  const FontFace* face = nullptr;
  float emSize = 0;
  bool rightToLeft = false;
  std::uint32_t scriptTag = 0;  // ISO 15924, 0 to let HarfBuzz guess
  hb_language_t language = nullptr;
  bool pairKerning = true;
  float characterSpacing = 0;  // after each cluster, never making it narrower than nothing
};

ShapedGlyphs Shape(const ShapeRequest& request);

// Calls `visit(first, last)` with the glyph indices of each cluster in turn.
template <class Visit>
void ForEachCluster(const ShapedGlyphs& shaped, Visit&& visit) {
  const std::size_t count = shaped.glyphs.size();
  for (std::size_t first = 0; first < count;) {
    std::size_t last = first;
    while (last + 1 < count && shaped.clusters[last + 1] == shaped.clusters[first]) ++last;
    visit(first, last);
    first = last + 1;
  }
}

}  // namespace Platform::Text::detail
