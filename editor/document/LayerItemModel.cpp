/*
 * Turns a row's selection into a border and registers the row and its enum with the runtime.
 * Selection reaches the view through the BorderThickness setter, whose notice a bound row hears.
 */
#include "editor/document/LayerItemModel.h"

#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

std::optional<LayerModelType> ParseLayerModelType(std::string_view name) {
  return Platform::Runtime::ParseEnumMember<LayerModelType>(name);
}

std::string ToString(LayerModelType value) { return Platform::Runtime::EnumMemberName(value); }

// Selecting gives a border of 1, deselecting one of 0. The flag is stored first, so whoever hears
// the border's notice already reads the new IsSelected.
void LayerItemModel::IsSelected(bool value) {
  isSelected_ = value;
  BorderThickness(Platform::UI::Thickness(value ? 1.0 : 0.0));
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::LayerModelType) {
  using LumivaPro::Editor::LayerModelType;
  type.Member("None", LayerModelType::None);
  type.Member("Parent", LayerModelType::Parent);
  type.Member("Child", LayerModelType::Child);
  type.Member("BannerWB", LayerModelType::BannerWB);
  type.Member("BannerURI", LayerModelType::BannerURI);
  type.Member("BannerSVG", LayerModelType::BannerSVG);
}

PLATFORM_TYPE(LumivaPro::Editor::LayerItemModel) {
  using M = LumivaPro::Editor::LayerItemModel;
  type.Base<Lumiva::BindableBase>();
  // What the layer list's rows bind to.
  type.Property("BorderThickness", &M::BorderThickness);
  type.Property("BannerWb", &M::BannerWb);
  type.Property("BannerUri", &M::BannerUri);
}
