/*
 * Fits the picture into the free area and moves the sprites along with it. The fit has two
 * callers: SetSize, for a changed area, scales the sprites by the ratios the fit leaves in scaleX_
 * and scaleY_; SwapChainOnUpdated, for a changed pixel size, places each sprite from the old and
 * new sizes. dontResize_ keeps the first from rescaling sprites while the second is at work. The
 * scale and the shown size are also written to CanvasValues, which is process-wide.
 */
#include "editor/workspace/DrawingViewModel.h"

#include <cmath>
#include <exception>

#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/TextSpriteViewModel.h"
#include "platform/runtime/ServiceProvider.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor::Workspace {

namespace {

// Clears a flag however the scope is left: one sprite that throws must not stop every later
// pixel-size change.
class ClearOnExit {
 public:
  explicit ClearOnExit(bool& flag) : flag_(flag) {}
  ~ClearOnExit() { flag_ = false; }
  ClearOnExit(const ClearOnExit&) = delete;
  ClearOnExit& operator=(const ClearOnExit&) = delete;

 private:
  bool& flag_;
};

}  // namespace

DrawingViewModel::DrawingViewModel(std::shared_ptr<IDrawingServices> drawingService,
                                   std::shared_ptr<SpritesModel> spriteModel)
    : drawingService_(std::move(drawingService)), spriteModel_(std::move(spriteModel)) {
  // Set through the setter so that the copy in CanvasValues starts at 1 too; the field itself
  // begins at 0.
  SwapChainScale(1.0F);
}

DrawingViewModel::~DrawingViewModel() = default;

void DrawingViewModel::ProvideServices() {
  ServiceRegistrations::Provide<DrawingViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<DrawingViewModel>(provider.GetRequiredService<IDrawingServices>(),
                                              provider.GetRequiredService<SpritesModel>());
  });
}

void DrawingViewModel::SwapChainScale(float value) {
  SetProperty(swapChainScale_, value, "SwapChainScale");
  // Written even when SetProperty finds no change, so the shared copy follows whichever view model
  // set its scale last.
  CanvasValues::SwapChainScaleStatic(value);
}

CanvasSize DrawingViewModel::SwapChainPixelSize() const { return drawingService_->SwapChainCurrentSize(); }

float DrawingViewModel::GetSwapChainArea() const {
  // These are engine pixels, so the area does not depend on how large the picture is shown.
  const auto size = SwapChainPixelSize();
  return size.Height * size.Width;
}

bool DrawingViewModel::CalculateSwapChainSize(double width, double height) {
  const auto areaWidth = static_cast<float>(width), areaHeight = static_cast<float>(height);
  // Tested after the narrowing to float, because a tiny double can become 0 there. A zero side
  // stored as the first actual size would later be divided by.
  if (!std::isfinite(areaWidth) || !std::isfinite(areaHeight) || areaWidth == 0 || areaHeight == 0) return false;
  ActualWidth(areaWidth);
  ActualHeight(areaHeight);
  // The first fit has no earlier shown size, so the free area stands in for it and the ratios
  // below have something to divide by.
  if (!CanvasValues::SwapChainActualSize()) CanvasValues::SwapChainActualSize(CanvasSize(areaWidth, areaHeight));
  const auto pixels = SwapChainPixelSize();
  if (pixels.Width == 0 || pixels.Height == 0) return false;
  // The smaller ratio makes the whole picture fit. An area of 1000 by 800 and 2000 by 1000 pixels
  // give min(0.5, 0.8) = 0.5, so the picture is shown at 1000 by 500.
  const float scale = std::min(areaWidth / pixels.Width, areaHeight / pixels.Height);
  if (scale > 0) SwapChainScale(scale);
  Height(SwapChainScale() * pixels.Height);
  Width(SwapChainScale() * pixels.Width);
  // Copied before the new size is stored below, because the ratios are new over previous: a width
  // going from 1000 to 500 gives a scaleX_ of 0.5.
  const auto previous = *CanvasValues::SwapChainActualSize();
  scaleX_ = Width() / previous.Width;
  scaleY_ = Height() / previous.Height;
  CanvasValues::SwapChainActualSize(CanvasSize(Width(), Height()));
  return true;
}

void DrawingViewModel::SetSize(double width, double height) {
  // The fit stands first in the condition, so it runs even while dontResize_ is set; only the
  // sprite rescale is held back.
  if (CalculateSwapChainSize(width, height) && !dontResize_) SetSpritesScales(scaleX_, scaleY_);
}

void DrawingViewModel::SetSpritesScales(float scaleX, float scaleY) {
  for (const auto& sprite : *spriteModel_->Sprites()) sprite->CalculateSizesAndPositions(scaleX, scaleY);
}

void DrawingViewModel::SwapChainOnUpdated() {
  if (dontResize_) return;
  dontResize_ = true;
  ClearOnExit clear(dontResize_);
  // Taken before the fit below overwrites them; the sprites need both the old and the new view
  // sizes.
  const float oldScale = SwapChainScale(), oldWidth = Width(), oldHeight = Height();
  const CanvasSize old = drawingService_->GreenSwapChainOldPixelSize();
  CalculateSwapChainSize(ActualWidth(), ActualHeight());
  const CanvasSize now = SwapChainPixelSize();
  if (old.Width == 0 || old.Height == 0) {
    // Nothing was shown at the old size, so no sprite has a place to keep.
    drawingService_->GreenSwapChainOldPixelSize(now);
    return;
  }
  const float ratioWidth = now.Width / old.Width, ratioHeight = now.Height / old.Height;
  // The largest rectangle with the old proportions inside the new pixels. From 1000 by 500 to 800
  // by 800 the ratios are 0.8 and 1.6, so the width decides and the region is 800 by 400.
  const CanvasSize region = ratioHeight > ratioWidth ? CanvasSize(now.Width, old.Height * ratioWidth)
                                                     : CanvasSize(old.Width * ratioHeight, now.Height);
  const float scale = SwapChainScale();
  const CanvasSize regionShown(scale * region.Width, scale * region.Height);
  const CanvasSize oldPicture(oldScale * old.Width, oldScale * old.Height);
  const CanvasSize shown(Width(), Height());
  const CanvasSize oldShown(oldWidth, oldHeight);
  for (const auto& sprite : *spriteModel_->Sprites()) {
    sprite->CalculateSizes(oldPicture, region);
    sprite->CalculatePositions(shown, oldShown, oldPicture, regionShown, region);
  }
  // The region is recorded, not the full new size, so the next change is measured from the
  // rectangle the sprites were fitted to: 800 by 400 in the example above.
  drawingService_->GreenSwapChainOldPixelSize(region);
  // Groups come after the sprite loop, so their points are updated when every sprite has its new
  // size and position.
  for (const auto& group : *spriteModel_->SpritesGroups()) {
    group->UpdatePoints(nullptr, false, true);
    group->UpdatePoints(spriteModel_->SelectedSprites(), false, true);
  }
}

bool DrawingViewModel::TextIsBeingEdited() const {
  // The cast gives null both for no current sprite and for one that is not text, and either counts
  // as not editing.
  const auto text = std::dynamic_pointer_cast<TextSpriteViewModel>(spriteModel_->CurrentSprite());
  return text && text->EditMode();
}

void DrawingViewModel::SelectSprite(const Sprite& sprite) {
  if (TextIsBeingEdited()) return;
  if (sprite) spriteModel_->CurrentSprite(sprite);
  spriteModel_->IsGroupView(false);
}

void DrawingViewModel::AddSpriteToSelection(const Sprite& sprite) {
  if (sprite && !TextIsBeingEdited()) spriteModel_->AddSpriteToSelection(sprite, false);
}

void DrawingViewModel::AddSpriteToGroupSelection(const Sprite& sprite) {
  if (sprite && !TextIsBeingEdited()) spriteModel_->AddSpriteToSelection(sprite, true);
}

void DrawingViewModel::OnMousePressed() {
  const auto& current = spriteModel_->CurrentSprite();
  if (current && current->Mode() == Modes::EraserMode) mousePressed_ = true;
}

void DrawingViewModel::OnMouseReleased() {
  const auto& current = spriteModel_->CurrentSprite();
  if (current && current->Mode() == Modes::EraserMode) mousePressed_ = false;
}

void DrawingViewModel::OnBind(const std::function<void(const std::shared_ptr<IDrawingServices>&)>& callback) {
  if (callback) callback(drawingService_);
}

void DrawingViewModel::Draw() { drawingService_->Draw(); }

Platform::Threading::Task<DrawingViewModel::File> DrawingViewModel::Save(Inkor::ImageType type) {
  // Held by shared pointer across the save, so the opacity can be put back on this same canvas
  // even if the sprite list changes meanwhile.
  std::shared_ptr<CanvasSpriteViewModel> canvas;
  float opacity = 0;
  const auto& sprites = *spriteModel_->Sprites();
  if (!sprites.Empty()) canvas = std::dynamic_pointer_cast<CanvasSpriteViewModel>(sprites[0]);
  if (canvas) {
    opacity = canvas->Opacity();
    if (canvas->NeedHide()) canvas->Opacity(0);
  }
  File file;
  try {
    file = co_await drawingService_->SaveAsFileAsync(type);
  } catch (...) {
    // The exception stops here so that the opacity is restored below on failure too; the caller
    // sees only a null file.
    Managers::LogManager::LogError(std::current_exception());
    file = nullptr;
  }
  if (canvas) canvas->Opacity(opacity);
  co_return file;
}

void DrawingViewModel::Dispose() {
  if (drawingService_) drawingService_->SwapChainOnUpdated({});
}

}  // namespace LumivaPro::Editor::Workspace

// What the canvas's markup binds to.
PLATFORM_TYPE(LumivaPro::Editor::Workspace::DrawingViewModel) {
  using V = LumivaPro::Editor::Workspace::DrawingViewModel;
  type.Base<Lumiva::ViewModelBaseNew>();
  // Registered without a setter, so bindings can read the sprite model but not replace it.
  type.Property("SpriteModel", &V::SpriteModel);
  type.Property("Width", &V::Width, &V::Width);
  type.Property("Height", &V::Height, &V::Height);
  type.Property("SwapChainScale", &V::SwapChainScale, &V::SwapChainScale);
  type.Property("IsTapEnabled", &V::IsTapEnabled, &V::IsTapEnabled);
}
