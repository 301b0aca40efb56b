#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/document/TransformSpriteBase.h"

namespace LumivaPro::Editor {

// The face canvas effect's result, placed over the part of the photo it was made for. The
// resource carries the result (EffectVfile), its rectangle in photo pixels (Coordinates: left,
// top, width, height) and the ratio those are divided by (FontSize); the photo itself (ItemVFile)
// is read only for its size.
class CanvasEffectSpriteViewModel : public TransformSpriteBase {
 public:
  CanvasEffectSpriteViewModel(Editor::ToolType toolType,
                              std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                              std::shared_ptr<IDrawingServices> drawingService);

  static void RegisterKind();

  // Another result of the same photo: its picture, size and place, the scale kept. A placement
  // that cannot be used is refused before anything changes; of two results chosen in a row the
  // later one wins.
  Task ApplySettingsOnSprite(Resource resource) override;
  // CreateCanvas has sized the sprite.
  void SetInitialSize(float, float) override {}
  Task CreateLayerItemModelAsync(Resource resource) override;
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  void Activate() override;
  void Deactivate() override;
  Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> GetDrawableImage() override;
  bool PersonInvertMode() const override { return true; }

 private:
  // The result's picture, size and plain position from the fields.
  void CreateCanvas(Image image);

  std::shared_ptr<Lumiva::IO::VFile> file_;
  std::vector<std::int32_t> coords_;
  std::int32_t originalWidth_ = 0, originalHeight_ = 0;
  float scale_ = 0;
  std::uint64_t resultRequest_ = 0;
};

}  // namespace LumivaPro::Editor
