#pragma once

#include <memory>

#include "editor/document/ImageSpriteViewModel.h"

namespace LumivaPro::Editor {

// A photo used as the fixed background at its natural size: it never shows a transform frame and
// cannot be deleted.
class PhotoAsCanvasSpriteViewModel : public ImageSpriteViewModel {
 public:
  PhotoAsCanvasSpriteViewModel(Editor::ToolType toolType,
                               std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                               std::shared_ptr<IDrawingServices> drawingService);

  // Makes the factory create this kind for static photos.
  static void RegisterKind();

  bool IsDeletable() const override { return false; }
  void SetInitialSize(float pixelWidth, float pixelHeight) override { SetNaturalSize(pixelWidth, pixelHeight); }
  void Activate() override {}
};

}  // namespace LumivaPro::Editor
