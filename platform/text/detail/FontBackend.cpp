/*
 * Turns fonts chosen by Pango and fontconfig into FontFaces. LoadFace describes the wanted font
 * and lets the font map pick one; FaceFor reads the file and index behind it, and SimulationsFor
 * decides what that file lacks. Faces are cached by path, index and simulations, so repeated
 * requests share one object.
 */
#include "platform/text/detail/FontBackend.h"

#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>

#include "platform/graphics/GraphicsException.h"
#include "platform/text/TextError.h"

namespace Platform::Text::detail {

// Takes over the caller's reference to `config`, which the destructor releases after the map that
// uses it.
FontBackend::FontBackend(FcConfig* config) : config_(config), map_(pango_ft2_font_map_new()) {
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config_);
}

FontBackend::~FontBackend() {
  g_object_unref(map_);
  FcConfigDestroy(config_);
}

std::shared_ptr<FontFace> FontBackend::FaceFor(PangoFont* font, FontWeight requestedWeight,
                                               FontStyle requestedStyle) {
  if (font == nullptr || !PANGO_IS_FC_FONT(font)) return nullptr;
  FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
  FcChar8* file = nullptr;
  int index = 0;
  // The string belongs to the pattern, so it is copied into `path` below. A missing index leaves
  // 0, the file's first face.
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
  const std::string path(reinterpret_cast<const char*>(file));
  const auto faceIndex = static_cast<std::uint32_t>(index);

  // `base` is still used after the second lookup may insert, so faces_ must keep references valid
  // across insertions. If FromFile throws, the entry stays null and the next request loads it
  // again.
  auto& base = faces_[{path, faceIndex, FontSimulations::None}];
  if (!base) base = FontFace::FromFile(path, faceIndex);
  // Judged on the face's own tables: fontconfig's rules may already call a synthesised face bold.
  const FontSimulations simulations = SimulationsFor(*base, requestedWeight, requestedStyle);
  // With nothing to simulate this is the same entry as `base`, already filled.
  auto& face = faces_[{path, faceIndex, simulations}];
  if (!face) face = base->WithSimulations(simulations);
  return face;
}

std::shared_ptr<FontFace> FontBackend::LoadFace(PangoContext* context, std::string_view family,
                                                FontWeight weight, FontStyle style,
                                                FontStretch stretch) {
  PangoPtr<PangoFontDescription> description(pango_font_description_new());
  const std::string name(family);
  pango_font_description_set_family(description.get(), name.c_str());
  pango_font_description_set_weight(description.get(), ToPango(weight));
  pango_font_description_set_style(description.get(), ToPango(style));
  pango_font_description_set_stretch(description.get(), ToPango(stretch));
  // Outlines scale: any size picks the same face.
  pango_font_description_set_absolute_size(description.get(), 12 * PANGO_SCALE);
  // When Pango finds no font, FaceFor turns the null into a null face.
  PangoPtr<PangoFont> font(pango_font_map_load_font(map_, context, description.get()));
  return FaceFor(font.get(), weight, style);
}

PangoWeight ToPango(FontWeight weight) { return static_cast<PangoWeight>(weight); }

PangoStyle ToPango(FontStyle style) {
  switch (style) {
    case FontStyle::Oblique: return PANGO_STYLE_OBLIQUE;
    case FontStyle::Italic: return PANGO_STYLE_ITALIC;
    case FontStyle::Normal: break;
  }
  return PANGO_STYLE_NORMAL;
}

PangoStretch ToPango(FontStretch stretch) {
  if (stretch == FontStretch::Undefined) return PANGO_STRETCH_NORMAL;
  // Pango counts the same widths from 0 instead of 1: Normal, 5 here, is 4 there.
  return static_cast<PangoStretch>(static_cast<int>(stretch) - 1);
}

FontSimulations SimulationsFor(const FontFace& face, FontWeight weight, FontStyle style) {
  constexpr int BoldFrom = static_cast<int>(FontWeight::SemiBold);
  FontSimulations simulations = FontSimulations::None;
  // Bold is added only across the SemiBold line: asking for 700 from a 400 face adds it, from a
  // 600 face does not, and neither does asking for 500 from a 400 face.
  if (static_cast<int>(weight) >= BoldFrom && static_cast<int>(face.Weight()) < BoldFrom) {
    simulations = simulations | FontSimulations::Bold;
  }
  // A face that is already oblique or italic serves either request without a further slant.
  if (style != FontStyle::Normal && face.Style() == FontStyle::Normal) {
    simulations = simulations | FontSimulations::Oblique;
  }
  return simulations;
}

}  // namespace Platform::Text::detail
