#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Object.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// A text style or a user's font of the text explorer. FontFamily is a font address, "#" and the
// family name; FontWeight and ForegroundColor only dress the caption.
class CommonTextItem : public Platform::Runtime::Object {
 public:
  using OptionalText = std::optional<std::string>;

  OptionalText Text;
  OptionalText FontSize;
  OptionalText FontFamily;
  OptionalText FontWeight;
  OptionalText ForegroundColor;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
