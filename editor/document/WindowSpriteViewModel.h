#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/LatestRequest.h"
#include "editor/document/TransformSpriteBase.h"
#include "network/records/TemplateParts.h"

namespace Inkora {
class TemplateBrushInfo;
class TemplateBrush;
}  // namespace Inkora
namespace Platform::UI {
class PathGeometry;
}

namespace LumivaPro::Editor {

// One photo window of a template: a photo shown through the window's outline (a polygon, or a
// rounded rectangle), covering the outline's box, panned, zoomed, flipped and replaced inside it;
// moving or resizing it makes it the sprite's rectangle. DxLayer holds the photo unseen (Alpha
// 0); the path layer, its companion, holds a blank picture of the photo's size and one brush
// that draws the photo cut to the outline. Without "Rotate" the template builds no outline: the
// base layer shows the whole photo. Lengths: S is the swap chain's pixel size (Sw × Sh), A the
// fitted board in view units, k the canvas scale.
class WindowSpriteViewModel : public TransformSpriteBase {
 public:
  using Geometry = std::shared_ptr<Platform::UI::PathGeometry>;

  WindowSpriteViewModel(Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                        std::shared_ptr<IDrawingServices> drawingService);
  ~WindowSpriteViewModel() override;

  // Makes the factory create this kind for template windows.
  static void RegisterKind();

  // ---- overrides, in slot order ----
  bool IsDeletable() const override { return false; }
  // After the base's: the outline becomes the sprite's rectangle and the window layer is made
  // again in its place.
  void CalculatePositions(CanvasSize current, CanvasSize oldSwapChain, CanvasSize oldCanvas, CanvasSize newCanvas,
                          CanvasSize newCanvasPixels) override;
  void CalculateSizesAndPositions(double scaleX, double scaleY) override;
  void DisposeAdditionalResources() override;
  void SetDxSizes(CanvasSize size) override;
  Task CreateLayerItemModelAsync(Resource resource) override;
  // The template's values; with "Rotate" present the outline of "TemplateCollagePath" is built,
  // and an outline that cannot be read fails the set-up.
  Task ApplyInitialSettings(Resource resource) override;
  Platform::Threading::Task<Image> GenerateTexture(Resource resource) override;
  Task AdjustAndAddDxLayer() override;
  void Activate() override;
  // A new photo, refitted to the window; no file or a failed load changes nothing and is logged;
  // of overlapping calls the latest wins. Shows the loading indicator until it ends.
  Task SetImage(std::shared_ptr<Lumiva::IO::VFile> file) override;
  // The record's scales become (1 + (FakeZoomValue + zoom) ÷ 100) × the base scales: zoom 0 is
  // the cover fit.
  void SetZoom(float zoom) override;

  // ---- the window ----
  // Replaces the window layer's brushes by one new brush over the record, ended at once.
  void AddBrush();
  // Fits a photo of width × height pixels to cover the outline's box.
  void CalculateScale(float width, float height);
  // Pans the photo by (dx, dy) view units.
  void WindowSpriteTranslation(float dx, float dy);
  void HorizontalFlip();
  void VerticalFlip();

  // The outline in unit coordinates of the board.
  const std::vector<Platform::UI::Point>& Path() const { return path_; }
  float RadiusX() const { return radiusX_; }
  float RadiusY() const { return radiusY_; }
  const Geometry& FramePath() const { return framePath_; }
  bool IsRect() const { return isRect_; }
  bool IsPath() const { return isPath_; }

  // ---- what the window holds, for the views and tests ----
  const std::shared_ptr<Inkora::TemplateBrushInfo>& TemplateBrushInfo() const { return info_; }
  const std::shared_ptr<Inkora::Layer>& PathLayer() const { return pathLayer_; }
  std::int32_t FakeZoomValue() const { return fakeZoomValue_; }
  float BaseScaleX() const { return scaleX_; }
  float BaseScaleY() const { return scaleY_; }
  const std::optional<Network::Position>& Translation() const { return translation_; }
  float BorderThickness() const { return borderThickness_; }

 protected:
  std::shared_ptr<Inkora::AdjustInfo> AdjustedRecord() const override;

 private:
  void SetAndCalculatePath(const std::string& text);
  void SetAndCalculatePath();
  void CalculatingSizes();
  void InitPathLayer(float pixelWidth, float pixelHeight);
  void AddBrushToPathLayer(float pixelWidth, float pixelHeight);
  void GivePathTexture(float pixelWidth, float pixelHeight);
  void AddWindowBrush(const std::shared_ptr<Inkora::TemplateBrush>& brush);
  // Of the two leftmost points (a stable sort by X), the upper one; the second when level.
  Platform::UI::Point FramePosition() const;
  void SetPath(std::vector<Platform::UI::Point> value);
  void SetRadii(float value);
  void SetShape(bool isRect);
  void SetFramePath(Geometry value);

  std::shared_ptr<Inkora::TemplateBrushInfo> info_;
  std::vector<Platform::UI::Point> path_;
  std::shared_ptr<Inkora::Layer> pathLayer_;
  Image pathTexture_;
  float radiusX_ = 0, radiusY_ = 0;
  double deltaWidth_ = 0, deltaHeight_ = 0;
  Geometry framePath_;
  bool isRect_ = false, isPath_ = false;
  float radius_ = 0, borderThickness_ = 0;
  std::string pathString_;
  std::optional<Network::Position> translation_;
  float scaleX_ = 1.0F, scaleY_ = 1.0F;
  std::int32_t currentBitmapImagePixelWidth_ = 0, currentBitmapImagePixelHeight_ = 0;
  std::int32_t fakeZoomValue_ = 0;
  LatestRequest imageLoads_;
};

}  // namespace LumivaPro::Editor
