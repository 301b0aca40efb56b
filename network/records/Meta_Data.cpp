/*
 * Maps a text template's style to JSON. Apart from the font name, the keys fall into two groups,
 * one for the border and one for the text, with largely parallel entries.
 */
#include "network/records/Meta_Data.h"

namespace LumivaPro::Network {

const Platform::Json::Members<Meta_Data>& Meta_Data::JsonMembers() {
  // Every field has the same type, so an entry that pairs a key with the wrong member still
  // compiles; compare both names when editing. The groups are not fully symmetrical: the partner
  // of "text_size" is "border_text_size", and only the text group has a font path.
  static const auto members = Platform::Json::Members<Meta_Data>(Platform::Json::Policy::MemberName)
                                  .Field("font_name", &Meta_Data::font_name)
                                  .Field("border_grad_bottom_color", &Meta_Data::border_grad_bottom_color)
                                  .Field("border_grad_top_color", &Meta_Data::border_grad_top_color)
                                  .Field("border_color", &Meta_Data::border_color)
                                  .Field("border_paint_style", &Meta_Data::border_paint_style)
                                  .Field("border_stroke_width", &Meta_Data::border_stroke_width)
                                  .Field("border_text_size", &Meta_Data::border_text_size)
                                  .Field("text_grad_bottom_color", &Meta_Data::text_grad_bottom_color)
                                  .Field("text_grad_top_color", &Meta_Data::text_grad_top_color)
                                  .Field("text_color", &Meta_Data::text_color)
                                  .Field("text_font_type_path", &Meta_Data::text_font_type_path)
                                  .Field("text_paint_style", &Meta_Data::text_paint_style)
                                  .Field("text_stroke_width", &Meta_Data::text_stroke_width)
                                  .Field("text_size", &Meta_Data::text_size);
  return members;
}

}  // namespace LumivaPro::Network
