#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/document/LatestRequest.h"
#include "editor/document/PatternAddress.h"
#include "editor/document/TransformSpriteBase.h"
#include "platform/graphics/Color.h"

namespace Inkora {
class GradientBrushInfo;
}

namespace LumivaPro::Editor {

// The document's background: the bottom layer, filled with a colour, a two-colour gradient or a
// pattern picture, whose size is the drawing board's. Resizing the canvas resizes the board.
class CanvasSpriteViewModel : public TransformSpriteBase {
 public:
  // 3840 × 2160: the largest board a request may ask for.
  static constexpr double PixelLimit = 8294400;
  // The packaged canvases; an untouched one is hidden when the picture is saved.
  static constexpr const char* PackagedCanvasFolder = "ms-appx:///Assets/resources/canvas";

  CanvasSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                        std::shared_ptr<IDrawingServices> drawingService);

  // Makes the factory create this kind for canvas resources.
  static void RegisterKind();

  // ---- properties ----
  const std::optional<std::string>& PatternUrl() const { return patternUrl_; }
  // The user's pick: an absolute path is accepted here, unlike in a resource's settings.
  void PatternUrl(std::optional<std::string> value);
  float Angle() const { return angle_; }
  void Angle(float value);
  float Depth() const { return depth_; }
  void Depth(float value);
  const Brush& FirstGradientStop() const { return firstGradientStop_; }
  void FirstGradientStop(Brush value);
  const Brush& SecondGradientStop() const { return secondGradientStop_; }
  void SecondGradientStop(Brush value);
  // The gradient's record, made with the sprite and kept for its life.
  const std::shared_ptr<Inkora::GradientBrushInfo>& GradientBrushInfo() const { return gradient_; }
  // True for a packaged canvas nobody changed.
  bool NeedHide() const;

  // ---- the gradient ----
  // Ignored when either brush is missing or the first is the platform's transparent colour.
  void SetCanvasLinearGradient(const Brush& first, const Brush& second);
  // Stores the angle; repaints once a gradient exists.
  void SetAngle(float angle);
  // Ignored for a transparent first colour; repaints once a gradient exists.
  void SetDepth(float depth);

  // ---- the pattern ----
  // Loads the picture as the layer's texture; the latest request wins, and a failed load leaves
  // the texture as it was and is logged. Never fails.
  Task SetPattern(std::string url, AddressOrigin origin = AddressOrigin::UserPick);

  // ---- the board ----
  // 0 in either side restores the board's first size.
  void UpdateDrawingBoardSize(CanvasSize size);
  // The board is at or above the limit.
  bool CheckSizes() const;
  // The packaged picture and the first board size again, HasChanges false. A failed reload
  // changes nothing and fails the task.
  Task Reset();

  // ---- overrides ----
  bool IsDeletable() const override { return false; }
  using TransformSpriteBase::PixelHeight;
  using TransformSpriteBase::PixelWidth;
  float PixelWidth() const override;
  float PixelHeight() const override;
  bool IsWidthLarge() const override { return CheckSizes(); }
  bool IsHeightLarge() const override { return CheckSizes(); }
  // A request above the limit, not finite or below 1 is refused: the bound fields are told to
  // read the board's size again.
  void SetPxWidthFromSpriteDimension(float width) override;
  void SetPxHeightFromSpriteDimension(float height) override;
  Task ApplySettingsOnSprite(Resource resource) override;
  // Centres the canvas in `area`; the other sizes are not read.
  void CalculatePositions(CanvasSize area, CanvasSize oldSwapChain, CanvasSize oldCanvas, CanvasSize newCanvas,
                          CanvasSize newCanvasPixels) override;
  void SetUwpSizes(CanvasSize size) override;
  void SetDxSizes(CanvasSize) override {}
  CanvasSize CalculateUwpSizes(CanvasSize, CanvasSize) override { return {}; }
  Task CreateLayerItemModelAsync(Resource resource) override;
  // Each key of the bag only when present and not null, in the order of the canvas's keys. A
  // "Size" or "CanvasInitialSize" that is no CanvasSize fails the set-up; a board size out of
  // bounds, a refused "Background" and a ratio that is not above 0 are skipped and logged.
  Task ApplyInitialSettings(Resource resource) override;
  // The resource's picture; without a file, a transparent picture of the board's first size.
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  // At the bottom of the picture.
  Task AdjustAndAddDxLayer() override;

 private:
  void CreateLinearGradient(Platform::Graphics::Color first, Platform::Graphics::Color second);
  void DrawGradientOnCanvas();
  bool IsFirstColorTransparent() const;
  void RequestBoard(float width, float height);
  void RefuseBoardRequest();
  void ApplyBoardSize(const char* key, CanvasSize size);
  Image TransparentBoardTexture();
  void ShowTexture(const Image& image);

  std::optional<std::string> patternUrl_;
  std::shared_ptr<Inkora::GradientBrushInfo> gradient_;
  float angle_ = 0;
  float depth_ = 50;
  Brush firstGradientStop_;
  Brush secondGradientStop_;
  bool hasGradient_ = false;
  LatestRequest textureLoads_;
};

}  // namespace LumivaPro::Editor
