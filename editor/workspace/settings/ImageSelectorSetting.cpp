/*
 * Stores the chosen image and registers it by name as a property.
 */
#include "editor/workspace/settings/ImageSelectorSetting.h"

#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

ImageSelectorSetting::ImageSelectorSetting() = default;
ImageSelectorSetting::~ImageSelectorSetting() = default;

void ImageSelectorSetting::SelectedImage(Image value) {
  // Must come before SetValueAndCallBack, which would replace the last image with null and run the
  // handler.
  if (!value) return;
  SetValueAndCallBack(selectedImage_, std::move(value), "SelectedImage");
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ImageSelectorSetting) {
  using LumivaPro::Editor::ImageSelectorSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  type.Property("SelectedImage", &ImageSelectorSetting::SelectedImage, &ImageSelectorSetting::SelectedImage);
}
