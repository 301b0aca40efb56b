#pragma once

#include <functional>
#include <memory>

#include "editor/document/CanvasSize.h"
#include "editor/document/UImage.h"
#include "platform/runtime/IDisposable.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBaseNew.h"

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Editor {
class IDrawingServices;
class SpriteViewModelBase;
class SpritesModel;
}  // namespace LumivaPro::Editor

namespace LumivaPro::Editor::Workspace {

// The editor's canvas: fits the picture into the free area without distortion, keeps the view
// units per engine pixel that every sprite converts with (CanvasValues), keeps the sprites on
// their picture points when the area or the picture's pixel size changes, turns taps into
// selections and saves the flattened picture. User-interface thread only.
class DrawingViewModel : public Lumiva::ViewModelBaseNew, public Platform::Runtime::IDisposable {
 public:
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Sprite = std::shared_ptr<SpriteViewModelBase>;

  DrawingViewModel(std::shared_ptr<IDrawingServices> drawingService, std::shared_ptr<SpritesModel> spriteModel);
  ~DrawingViewModel() override;

  // Supplies the locator's row "DrawingViewModel": one per editor scope.
  static void ProvideServices();

  const std::shared_ptr<IDrawingServices>& DrawingService() const { return drawingService_; }
  const std::shared_ptr<SpritesModel>& SpriteModel() const { return spriteModel_; }

  float Width() const { return width_; }
  void Width(float value) { SetProperty(width_, value, "Width"); }
  float Height() const { return height_; }
  void Height(float value) { SetProperty(height_, value, "Height"); }
  float ActualWidth() const { return actualWidth_; }
  void ActualWidth(float value) { SetProperty(actualWidth_, value, "ActualWidth"); }
  float ActualHeight() const { return actualHeight_; }
  void ActualHeight(float value) { SetProperty(actualHeight_, value, "ActualHeight"); }
  float SwapChainScale() const { return swapChainScale_; }
  // Also the process-wide copy the sprites read.
  void SwapChainScale(float value);
  bool IsTapEnabled() const { return isTapEnabled_; }
  void IsTapEnabled(bool value) { SetProperty(isTapEnabled_, value, "IsTapEnabled"); }
  CanvasSize SwapChainPixelSize() const;
  float GetSwapChainArea() const;
  // What the last completed fit found: the new shown size over the previous one.
  float ScaleRatioX() const { return scaleX_; }
  float ScaleRatioY() const { return scaleY_; }

  // Fits the picture into the free area. An area that is zero or not finite, or a swap chain
  // with a zero dimension, changes nothing (the ratios keep their values); a scale that is not
  // above 0 keeps the previous one. True when the fit ran to its end.
  bool CalculateSwapChainSize(double width, double height);
  // The fit, then the sprites follow it, unless a pixel-size change is being applied. A fit that
  // changed nothing rescales nothing: its ratios are those of an earlier fit.
  void SetSize(double width, double height);
  void SetSpritesScales(float scaleX, float scaleY);
  // The drawing service calls this after it rebuilt the swap chain for a new pixel size: the
  // picture is fitted again and every sprite keeps its place on the picture.
  void SwapChainOnUpdated();

  // Taps. With no sprite: SelectSprite keeps the current sprite and leaves group view; the other
  // two do nothing. A text being typed keeps every tap.
  void SelectSprite(const Sprite& sprite);
  void AddSpriteToSelection(const Sprite& sprite);
  void AddSpriteToGroupSelection(const Sprite& sprite);

  void OnMousePressed();
  void OnMouseReleased();
  void OnMouseMoved() {}
  bool IsMousePressed() const { return mousePressed_; }
  void OnBind(const std::function<void(const std::shared_ptr<IDrawingServices>&)>& callback);
  void Draw();
  // The flattened picture in a temporary file, with an auxiliary canvas hidden; none when the
  // save failed (logged). The canvas gets its opacity back in every outcome.
  Platform::Threading::Task<File> Save(Inkor::ImageType type);
  void Dispose() override;

 private:
  bool TextIsBeingEdited() const;

  std::shared_ptr<IDrawingServices> drawingService_;
  std::shared_ptr<SpritesModel> spriteModel_;
  bool dontResize_ = false, mousePressed_ = false, isTapEnabled_ = false;
  float width_ = 0, height_ = 0, actualWidth_ = 0, actualHeight_ = 0, swapChainScale_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace LumivaPro::Editor::Workspace
