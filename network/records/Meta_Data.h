#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// The style of a text template; numbers and colours stay the texts the backend sends.
class Meta_Data : public Platform::Runtime::Object {
 public:
  using Text = std::optional<std::string>;

  Text font_name;
  Text border_grad_bottom_color;
  Text border_grad_top_color;
  Text border_color;
  Text border_paint_style;
  Text border_stroke_width;
  Text border_text_size;
  Text text_grad_bottom_color;
  Text text_grad_top_color;
  Text text_color;
  Text text_font_type_path;
  Text text_paint_style;
  Text text_stroke_width;
  Text text_size;

  static const Platform::Json::Members<Meta_Data>& JsonMembers();
};

}  // namespace LumivaPro::Network
