/*
 * Formats an item's size for display and registers its name, title and that text for lookup by
 * name; the raw width and height are not registered.
 */
#include "editor/workspace/Item.h"

#include "platform/globalization/CultureInfo.h"
#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Explorers {

std::string Item::Dimension() const {
  auto culture = Platform::Globalization::CultureInfo::CurrentCulture();
  // Width is written first, although the type declares Height first.
  return culture.NumberText(Width) + "x" + culture.NumberText(Height) + "px";
}

}  // namespace LumivaPro::Explorers

// The explorers' lists show an item's title, size and icon by name.
PLATFORM_TYPE(LumivaPro::Explorers::Item) {
  using I = LumivaPro::Explorers::Item;
  type.Base<Platform::Runtime::Object>();
  Platform::Runtime::FieldAsProperty(type, "Name", &I::Name);
  Platform::Runtime::FieldAsProperty(type, "Title", &I::Title);
  type.Property("Dimension", &I::Dimension);
}
