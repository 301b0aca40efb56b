#include "editor/workspace/Item.h"

#include "platform/globalization/CultureInfo.h"

namespace LumivaPro::Explorers {

std::string Item::Dimension() const {
  auto culture = Platform::Globalization::CultureInfo::CurrentCulture();
  return culture.NumberText(Width) + "x" + culture.NumberText(Height) + "px";
}

}  // namespace LumivaPro::Explorers
