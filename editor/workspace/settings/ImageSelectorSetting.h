#pragma once

#include <memory>

#include "editor/document/ResourceContext.h"
#include "editor/workspace/settings/SettingBase.h"

namespace LumivaPro::Editor {

// A setting item holding a chosen image. Choosing nothing keeps the last choice, silently.
class ImageSelectorSetting : public SettingBase {
 public:
  using Image = std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>;

  ImageSelectorSetting();
  ~ImageSelectorSetting() override;

  const Image& SelectedImage() const { return selectedImage_; }
  // Null is ignored: no store, no notice, no call back.
  void SelectedImage(Image value);

 private:
  Image selectedImage_;
};

}  // namespace LumivaPro::Editor
