#pragma once

#include <memory>

#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/LatestRequest.h"

namespace LumivaPro::Editor {

// One picture of a double or colour exposure: the background that fills the canvas or the overlay
// blended over it, at its natural size. Its blend, colourise, black-and-white and opacity come
// from the resource's settings; neither picture can be deleted.
class ExposureSpriteViewModel : public ImageSpriteViewModel {
 public:
  ExposureSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                          std::shared_ptr<IDrawingServices> drawingService);

  // Makes the factory create this kind for the four exposure resources.
  static void RegisterKind();

  bool IsDeletable() const override { return false; }
  // The blend, colourise, black-and-white and opacity keys, each only when present.
  Task ApplySettingsOnSprite(Resource resource) override;
  void SetInitialSize(float pixelWidth, float pixelHeight) override { SetNaturalSize(pixelWidth, pixelHeight); }
  // The eight keys of an exposure, at set-up and at every new picture; "MirrorHorizontal" mirrors
  // once for the sprite's life, a "Coefficient" not above 0 and a "Position" without two numbers
  // are skipped and logged.
  Task ApplyInitialSettings(Resource resource) override;
  // The picture at its natural size, its settings applied again, centred on the board; read and
  // decoded off the user-interface thread without an indicator. The latest picture wins; no file
  // or a failed load changes nothing and is logged.
  Task SetImage(std::shared_ptr<Lumiva::IO::VFile> file) override;

 private:
  LatestRequest imageLoads_;
  bool isMirrored_ = false;
};

}  // namespace LumivaPro::Editor
