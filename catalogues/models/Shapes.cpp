/*
 * Maps an erase shape's two strings to JSON members of the same names and gives bindings the icon
 * address. ResourceUrl is read from JSON but is not registered as a property.
 */
#include "catalogues/models/Shapes.h"

#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::Models::ExplorerDataModels {

const Platform::Json::Members<Shapes>& Shapes::JsonMembers() {
  // Built on the first call and shared by later ones.
  static const auto members = Platform::Json::Members<Shapes>(Platform::Json::Policy::MemberName)
                                  .Field("IconUrl", &Shapes::IconUrl)
                                  .Field("ResourceUrl", &Shapes::ResourceUrl);
  return members;
}

}  // namespace Lumiva::Models::ExplorerDataModels

PLATFORM_TYPE(Lumiva::Models::ExplorerDataModels::Shapes) {
  type.Base<Platform::Runtime::Object>();
  // The shape-erase list shows each shape's icon.
  Platform::Runtime::FieldAsProperty(type, "IconUrl", &Lumiva::Models::ExplorerDataModels::Shapes::IconUrl);
}
