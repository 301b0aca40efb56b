#include "catalogues/explorers/CommonTextItem.h"

#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

// The text lists draw each item's text in its own font, size, weight and colour.
PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::CommonTextItem) {
  using I = Lumiva::ViewModels::ItemsExplorers::CommonTextItem;
  type.Base<Platform::Runtime::Object>();
  Platform::Runtime::FieldAsProperty(type, "Text", &I::Text);
  Platform::Runtime::FieldAsProperty(type, "FontSize", &I::FontSize);
  Platform::Runtime::FieldAsProperty(type, "FontFamily", &I::FontFamily);
  Platform::Runtime::FieldAsProperty(type, "FontWeight", &I::FontWeight);
  Platform::Runtime::FieldAsProperty(type, "ForegroundColor", &I::ForegroundColor);
}
