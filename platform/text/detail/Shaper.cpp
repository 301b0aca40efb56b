/*
 * Shapes one stretch of a paragraph with HarfBuzz and converts the result to scaled, logically
 * ordered glyph arrays. Shape fills a buffer, sets direction, script and language, runs the
 * shaper, then copies the output into four parallel arrays, adding character spacing last because
 * it works on finished clusters.
 */
#include "platform/text/detail/Shaper.h"

#include <hb.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "platform/text/detail/FontData.h"

namespace Platform::Text::detail {
namespace {

struct BufferFree {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

void AddSpacing(ShapedGlyphs& shaped, float spacing) {
  ForEachCluster(shaped, [&](std::size_t first, std::size_t last) {
    float clusterWidth = 0;
    for (std::size_t i = first; i <= last; ++i) clusterWidth += shaped.advances[i];
    // Spacing goes on the cluster's last glyph so that a base and its marks stay together. A
    // cluster 3 wide with spacing -5 loses only 3 and ends at 0.
    shaped.advances[last] += std::max(spacing, -clusterWidth);
  });
}

}  // namespace

float ShapedGlyphs::Width() const { return std::accumulate(advances.begin(), advances.end(), 0.0f); }

ShapedGlyphs Shape(const ShapeRequest& r) {
  std::unique_ptr<hb_buffer_t, BufferFree> buffer(hb_buffer_create());
  // Passing the whole paragraph with a range lets HarfBuzz see the neighbouring characters, which
  // matters for joining scripts, and makes cluster values count from the paragraph's start.
  hb_buffer_add_utf8(buffer.get(), r.paragraph.data(), static_cast<int>(r.paragraph.size()), r.start,
                     static_cast<int>(r.end - r.start));
  hb_buffer_set_direction(buffer.get(), r.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (r.scriptTag != 0) hb_buffer_set_script(buffer.get(), hb_script_from_iso15924_tag(r.scriptTag));
  if (r.language) hb_buffer_set_language(buffer.get(), r.language);
  // Fills in only what is still unset, so it must follow the setters above.
  hb_buffer_guess_segment_properties(buffer.get());
  const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
  hb_shape(r.face->Data()->HbFont(), buffer.get(), r.pairKerning ? nullptr : &noKerning,
           r.pairKerning ? 0 : 1);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  const float scale = r.emSize / static_cast<float>(r.face->Metrics().designUnitsPerEm);
  ShapedGlyphs shaped;
  shaped.glyphs.reserve(count);
  shaped.advances.reserve(count);
  shaped.offsets.reserve(count);
  shaped.clusters.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // HarfBuzz gives a right-to-left run in visual order; runs are handed on in logical order.
    const unsigned k = r.rightToLeft ? count - 1 - i : i;
    const float offsetX = static_cast<float>(positions[k].x_offset) * scale;
    // Glyph ids are stored in 16 bits; a larger one becomes 0, the missing glyph, instead of
    // wrapping round to an unrelated glyph.
    shaped.glyphs.push_back(infos[k].codepoint <= 0xFFFF ? static_cast<std::uint16_t>(infos[k].codepoint) : 0);
    shaped.advances.push_back(static_cast<float>(positions[k].x_advance) * scale);
    // The sign flips so that a positive offset points along the run's direction, leftwards here.
    shaped.offsets.push_back({r.rightToLeft ? -offsetX : offsetX, static_cast<float>(positions[k].y_offset) * scale});
    shaped.clusters.push_back(infos[k].cluster);
  }
  if (r.characterSpacing != 0) AddSpacing(shaped, r.characterSpacing);
  return shaped;
}

}  // namespace Platform::Text::detail
