/*
 * Converts resource kinds to and from their names. Both functions hand the work to the runtime's
 * enum helpers, and the type block at the end supplies the name for each value. A new kind needs
 * an entry there as well as in the enum.
 */
#include "editor/document/ResourceItemType.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

// The whole name has to match: "StaticPhoto" gives the member with value 18, "staticphoto" gives
// nullopt.
std::optional<ResourceItemType> ParseResourceItemType(std::string_view name) {
  return Platform::Runtime::ParseEnumMember<ResourceItemType>(name);
}

std::string ToString(ResourceItemType value) { return Platform::Runtime::EnumMemberName(value); }

}  // namespace LumivaPro::Editor

// The entries follow the enum's order, from 0 to 25, which makes a missing one easy to spot. The
// texts are what the sprite configuration is matched against, so changing one breaks the
// configurations that use it.
PLATFORM_TYPE(LumivaPro::Editor::ResourceItemType) {
  using LumivaPro::Editor::ResourceItemType;
  type.Member("Canvas", ResourceItemType::Canvas);
  type.Member("Photo", ResourceItemType::Photo);
  type.Member("Lut", ResourceItemType::Lut);
  type.Member("Text", ResourceItemType::Text);
  type.Member("Magic", ResourceItemType::Magic);
  type.Member("Mask", ResourceItemType::Mask);
  type.Member("Polygon", ResourceItemType::Polygon);
  type.Member("Sketch", ResourceItemType::Sketch);
  type.Member("SketchPolygon", ResourceItemType::SketchPolygon);
  type.Member("SketchBackground", ResourceItemType::SketchBackground);
  type.Member("Sticker", ResourceItemType::Sticker);
  type.Member("Brushes", ResourceItemType::Brushes);
  type.Member("Stretch", ResourceItemType::Stretch);
  type.Member("PixelStretch", ResourceItemType::PixelStretch);
  type.Member("DoubleExposureBackground", ResourceItemType::DoubleExposureBackground);
  type.Member("DoubleExposureOverlay", ResourceItemType::DoubleExposureOverlay);
  type.Member("ColorExposureBackground", ResourceItemType::ColorExposureBackground);
  type.Member("ColorExposureOverlay", ResourceItemType::ColorExposureOverlay);
  type.Member("StaticPhoto", ResourceItemType::StaticPhoto);
  type.Member("ShapeErase", ResourceItemType::ShapeErase);
  type.Member("CollageImage", ResourceItemType::CollageImage);
  type.Member("Collage", ResourceItemType::Collage);
  type.Member("GroupSprites", ResourceItemType::GroupSprites);
  type.Member("MultiSelection", ResourceItemType::MultiSelection);
  type.Member("CanvasEffect", ResourceItemType::CanvasEffect);
  type.Member("StyleTransfer", ResourceItemType::StyleTransfer);
}
