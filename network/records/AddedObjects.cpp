/*
 * Holds the table that links a template layer's JSON keys to the members of AddedObjects. The keys
 * are written in lower case while the members are in capitalised form, so the link between the two
 * exists nowhere but in this list.
 */
#include "network/records/AddedObjects.h"

namespace LumivaPro::Network {

// The local static is built once, on the first call, and the language makes that first call safe
// across threads. Callers share the one table by reference, and it lives until the program ends.
const Platform::Json::Members<AddedObjects>& AddedObjects::JsonMembers() {
  using A = AddedObjects;
  // A member added to the struct needs its own line here as well, since its name alone doesn't
  // give the key. Note "blendmode", which has no underscore although the other keys of several
  // words do. Renaming a member without changing its pointer fails to compile, whereas a mistyped
  // key compiles and simply names another key.
  static const auto members = Platform::Json::Members<A>(Platform::Json::Policy::ExplicitKeys)
                                  .Field("vertical_flipped", &A::VerticalFlipped)
                                  .Field("suggested_width", &A::SuggestedWidth)
                                  .Field("letter_spacing", &A::LetterSpacing)
                                  .Field("center", &A::Center)
                                  .Field("text", &A::Text)
                                  .Field("fill_color", &A::FillColor)
                                  .Field("user_applied_scale", &A::UserAppliedScale)
                                  .Field("alignment", &A::Alignment)
                                  .Field("opacity", &A::Opacity)
                                  .Field("type", &A::Type)
                                  .Field("blendmode", &A::BlendMode)
                                  .Field("stroke_width", &A::StrokeWidth)
                                  .Field("stroke_color", &A::StrokeColor)
                                  .Field("horizontal_flipped", &A::HorizontalFlipped)
                                  .Field("font", &A::Font)
                                  .Field("rotation", &A::Rotation)
                                  .Field("scale", &A::Scale)
                                  .Field("line_spacing", &A::LineSpacing)
                                  .Field("font_resource", &A::FontResource)
                                  .Field("text_resource", &A::TextResource)
                                  .Field("is_absolute_color", &A::IsAbsoluteColor)
                                  .Field("sticker_resource", &A::StickerResource)
                                  .Field("rect", &A::Rect)
                                  .Field("brush", &A::Brush)
                                  .Field("color", &A::Color)
                                  .Field("shadow_color", &A::ShadowColor)
                                  .Field("shadow_offset_x", &A::ShadowOffsetX)
                                  .Field("shadow_offset_y", &A::ShadowOffsetY)
                                  .Field("shadow_opacity", &A::ShadowOpacity)
                                  .Field("result_sticker", &A::ResultSticker)
                                  .Field("result_image", &A::ResultImage);
  // Returned by reference, so the table isn't copied on each call.
  return members;
}

}  // namespace LumivaPro::Network
