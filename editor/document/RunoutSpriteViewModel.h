#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/document/TransformSpriteBase.h"
#include "platform/graphics/Types.h"

namespace Inkora {
class RunOutBrush;
}

namespace LumivaPro::Editor {

// The stretch effects: the picture's pixels smeared out from a cut line (the engine's run-out
// effect) or pulled around a centre (its radial stretch), redrawn from the untouched source at
// every change, so that settings never accumulate. Lengths are in source pixels; the direction
// numbers are the engine kernel's (0 down, 1 right, 2 up, 3 left, 4 up and down, 5 left and
// right), whatever the icon names say.
class RunoutSpriteViewModel : public StaticSpriteViewModel {
 public:
  // The stretch kinds, as the catalogue item's text names them.
  enum class Kind : std::int32_t { Horizontal = 0, Vertical = 1, SplitHorizontal = 2, SplitVertical = 3, Radial = 4 };

  RunoutSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                        std::shared_ptr<IDrawingServices> drawingService);

  static void RegisterKind();

  Task ApplySettingsOnSprite(Resource resource) override;
  void SetInitialSize(float pixelWidth, float pixelHeight) override;
  void DisposeAdditionalResources() override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  void Activate() override;
  void Deactivate() override;
  // A copy of the layer as last drawn, made again only after a draw of a newer setting.
  Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> GetDrawableImage() override;
  bool PersonInvertMode() const override { return true; }
  // The centre handle dragged to (x, y) in view units.
  void EllipseManipulation(float x, float y) override;

  // Sets the kind up from the item's text and draws; a text that names no kind changes nothing
  // but still draws.
  void CreateRunout(const Resource& resource);
  void OnRunoutDownRightArrowButton();
  void OnRunoutUpLeftArrowButton();

  // ---- settings-panel values ----
  float StretchPosition() const { return stretchPosition_; }
  void StretchPosition(float value);
  float StretchRotate() const { return stretchRotate_; }
  void StretchRotate(float value);
  float StretchLength() const { return stretchLength_; }
  void StretchLength(float value);
  float StretchDepth() const { return stretchDepth_; }
  void StretchDepth(float value);
  float StretchRadius() const { return stretchRadius_; }
  void StretchRadius(float value);
  float StretchStartAngle() const { return stretchStartAngle_; }
  void StretchStartAngle(float value);
  float StretchEndAngle() const { return stretchEndAngle_; }
  void StretchEndAngle(float value);
  bool IsSplitStretch() const { return isSplitStretch_; }
  void IsSplitStretch(bool value) { SetProperty(isSplitStretch_, value, "IsSplitStretch"); }
  bool IsAdvanced() const { return isAdvanced_; }
  void IsAdvanced(bool value) { SetProperty(isAdvanced_, value, "IsAdvanced"); }
  const std::string& UpLeftResourceName() const { return upLeftResourceName_; }
  void UpLeftResourceName(std::string value) { SetProperty(upLeftResourceName_, std::move(value), "UpLeftResourceName"); }
  const std::string& DownRightResourceName() const { return downRightResourceName_; }
  void DownRightResourceName(std::string value) {
    SetProperty(downRightResourceName_, std::move(value), "DownRightResourceName");
  }
  float EllipseTranslationX() const { return ellipseTranslationX_; }
  void EllipseTranslationX(float value) { SetProperty(ellipseTranslationX_, value, "EllipseTranslationX"); }
  float EllipseTranslationY() const { return ellipseTranslationY_; }
  void EllipseTranslationY(float value) { SetProperty(ellipseTranslationY_, value, "EllipseTranslationY"); }

  // ---- what the brush is given ----
  std::int32_t RunoutType() const { return runoutType_; }
  std::int32_t Direction() const { return direction_; }
  Platform::Graphics::PointF Left() const { return left_; }
  Platform::Graphics::PointF Right() const { return right_; }
  Platform::Graphics::PointF Center() const { return center_; }
  float Length() const { return length_; }
  float Radius() const { return radius_; }
  float Depth() const { return depth_; }
  float StartAngle() const { return startAngle_; }
  float EndAngle() const { return endAngle_; }
  double MaxAngle() const { return maxAngle_; }
  std::int32_t DeltaRotate() const { return deltaRotate_; }

 private:
  enum class BrushSize { SourcePixels, ViewSize };

  void SetPosition(float position);
  void SetStretchRotate(float angle);
  void SetLength(float length);
  void SetDepth(float depth);
  void SetRadius(float radius);
  void PlaceLine();
  // The first draw of a kind.
  void AddBrush() { QueueBrush(BrushSize::SourcePixels); }
  // A settings change.
  void AddBrushForSettings() { QueueBrush(BrushSize::ViewSize); }
  // A brush still waiting undrawn in the layer takes the new values; otherwise a new one is queued.
  void QueueBrush(BrushSize size);
  void ConfigEllipse();

  Platform::Graphics::PointF left_, right_, center_;
  float radius_ = 0, startAngle_ = 0, endAngle_ = 0, depth_ = 0;
  std::int32_t runoutType_ = 0;
  std::shared_ptr<Inkora::RunOutBrush> runOutBrush_;
  std::shared_ptr<Lumiva::IO::VFile> file_;
  std::int32_t direction_ = 0;
  float width_ = 0, height_ = 0;
  float length_ = 0;
  double maxAngle_ = 0;
  std::int32_t deltaPosition_ = 0, deltaRotate_ = 0;
  Image sourceImage_, copyImage_;
  bool updated_ = false;
  std::shared_ptr<Inkora::XUImage> drawableImage_;
  bool isSplitStretch_ = false, isAdvanced_ = false;
  float stretchRotate_ = 0, stretchPosition_ = 50, stretchLength_ = 50, stretchStartAngle_ = 90,
        stretchEndAngle_ = 270, stretchRadius_ = 100, stretchDepth_ = 0;
  std::string upLeftResourceName_, downRightResourceName_;
  float ellipseTranslationX_ = 0, ellipseTranslationY_ = 0;
};

}  // namespace LumivaPro::Editor
