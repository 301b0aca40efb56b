/*
 * Registers CoordinateSetting's two coordinates and two button icons by name, each with a getter
 * and a setter.
 */
#include "editor/workspace/settings/CoordinateSetting.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

CoordinateSetting::CoordinateSetting() = default;
CoordinateSetting::~CoordinateSetting() = default;

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::CoordinateSetting) {
  using LumivaPro::Editor::CoordinateSetting;
  // The base type's own registration holds the shared properties, such as SettingName and
  // IsVisible, so they are not listed again here.
  type.Base<LumivaPro::Editor::SettingBase>();
  type.Property("CoordinateX", &CoordinateSetting::CoordinateX, &CoordinateSetting::CoordinateX);
  type.Property("CoordinateY", &CoordinateSetting::CoordinateY, &CoordinateSetting::CoordinateY);
  type.Property("ButtonXIcon", &CoordinateSetting::ButtonXIcon, &CoordinateSetting::ButtonXIcon);
  type.Property("ButtonYIcon", &CoordinateSetting::ButtonYIcon, &CoordinateSetting::ButtonYIcon);
}
