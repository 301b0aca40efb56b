#pragma once

#include <memory>

#include "editor/document/TransformSpriteBase.h"

namespace LumivaPro::Editor {

// The sprite of a placed picture: a photo, a sticker or a mask. Numbers in its initial values are
// read in the invariant culture, as the template parser writes them.
class ImageSpriteViewModel : public TransformSpriteBase {
 public:
  ImageSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                       std::shared_ptr<IDrawingServices> drawingService);

  // Makes the factory create this kind for photos, stickers and masks.
  static void RegisterKind();

  Task CreateLayerItemModelAsync(Resource resource) override;
  // Reads the eight keys it knows, in order, each only when present; a key that fails ends the
  // set-up with its error.
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  void Activate() override;
  void Deactivate() override;

  // The crop frame (view units, relative to the sprite) sent in texture pixels; the texture
  // keeps its size and the engine clears what lies outside.
  void Crop(float x, float y, float width, float height);
  void OnFlipHorizontal() { FlipHorizontal(); }
  void OnFlipVertical() { FlipVertical(); }
  void UndoCrop() {}
  void SetTextStrokeColor() {}
  void SetThickness() {}

  float CropShapeStartPointX() const { return cropShapeStartPointX_; }
  void CropShapeStartPointX(float value) { SetProperty(cropShapeStartPointX_, value, "CropShapeStartPointX"); }
  float CropShapeStartPointY() const { return cropShapeStartPointY_; }
  void CropShapeStartPointY(float value) { SetProperty(cropShapeStartPointY_, value, "CropShapeStartPointY"); }
  float CropShapeWidth() const { return cropShapeWidth_; }
  void CropShapeWidth(float value) { SetProperty(cropShapeWidth_, value, "CropShapeWidth"); }
  float CropShapeHeight() const { return cropShapeHeight_; }
  void CropShapeHeight(float value) { SetProperty(cropShapeHeight_, value, "CropShapeHeight"); }
  float Thickness() const { return thickness_; }
  void Thickness(float value) { SetProperty(thickness_, value, "Thickness"); }
  const Brush& StrokeColorBrush() const { return strokeColorBrush_; }
  void StrokeColorBrush(Brush value) { SetProperty(strokeColorBrush_, std::move(value), "StrokeColorBrush"); }

 protected:
  // A picture fixed as a background: no handle shows and no gesture moves it.
  void FixFrame();
  // The picture keeps its pixel size on the board: pixels × S.
  void SetNaturalSize(float pixelWidth, float pixelHeight);

 private:
  void ApplyStretch(const std::string& text);
  void ApplyPositionAndSize(const std::string& text);

  float cropShapeStartPointX_ = 0, cropShapeStartPointY_ = 0, cropShapeWidth_ = 0, cropShapeHeight_ = 0;
  float thickness_ = 0;
  Brush strokeColorBrush_;
};

}  // namespace LumivaPro::Editor
