/*
 * Fills a board-sized sprite with a result picture and keeps a separate engine copy for erasing.
 * GenerateTexture makes the first pair, ApplySettingsOnSprite replaces it, and GetDrawableImage
 * hands out copies of the kept image. Disposal unloads that image.
 */
#include "editor/document/BoardResultSpriteViewModel.h"

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/UImage.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

namespace {

// Accepts null and images already unloaded, so callers need no checks of their own.
void Release(const std::shared_ptr<Inkora::XUImage>& image) {
  if (image && image->IsLoaded()) image->Unload();
}

}  // namespace

Platform::Threading::Task<BoardResultSpriteViewModel::Image> BoardResultSpriteViewModel::GenerateTexture(
    Resource resource) {
  file_ = resource ? resource->ItemVFile : nullptr;
  auto image = co_await ImageConverter().CreateUImage(file_);
  // Copied, so that work on the shown picture cannot touch the erasers' source.
  drawingImage_ = image->InnerUImage()->GetCopy(DrawingService()->GetContext());
  co_return image;
}

BoardResultSpriteViewModel::Task BoardResultSpriteViewModel::AdjustAndAddDxLayer() {
  DrawingService()->AddLayer(DxLayer());
  co_return;
}

void BoardResultSpriteViewModel::SetInitialSize(float, float) {
  // Both parameters are ignored; the swap chain's size is passed as the fallback.
  const CanvasSize board = CanvasValues::ActualSizeOr(DrawingService()->SwapChainCurrentSize());
  Width(board.Width);
  Height(board.Height);
}

BoardResultSpriteViewModel::Task BoardResultSpriteViewModel::CreateLayerItemModelAsync(Resource) {
  MakeLayerRow();
  co_return;
}

BoardResultSpriteViewModel::Task BoardResultSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  // If request 2 starts while request 1 is decoding, request 1 resumes, finds 2 in resultRequest_
  // and disposes its own image.
  const auto request = ++resultRequest_;
  // Not a conditional inside the co_await: GCC 12 destroys such a temporary twice.
  auto file = resource ? resource->ItemVFile : nullptr;
  auto image = co_await ImageConverter().CreateUImage(file);
  if (IsDisposed() || request != resultRequest_) {
    image->Dispose();
    co_return;
  }
  if (LayerItemModel()) LayerItemModel()->BannerWb(ImageConverter().CreateIcon(image));
  if (DxLayer()) {
    // Waiting strokes belong to the old picture and must go before the texture changes.
    DxLayer()->ClearAllBrushes();
    SetTextureImage(image);
    DxLayer()->SetTexture(image->InnerUImage());
  }
  // The old source is unloaded before the pointer to it is overwritten.
  Release(drawingImage_);
  drawingImage_ = image->InnerUImage()->GetCopy(DrawingService()->GetContext());
}

Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> BoardResultSpriteViewModel::GetDrawableImage() {
  // Holds before the first texture is generated and again after disposal.
  if (!drawingImage_) throw Platform::Runtime::InvalidOperationException("The sprite holds no result to erase");
  co_return drawingImage_->GetCopy(DrawingService()->GetContext());
}

void BoardResultSpriteViewModel::DisposeAdditionalResources() {
  Release(drawingImage_);
  drawingImage_.reset();
  file_.reset();
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::BoardResultSpriteViewModel) { type.Base<LumivaPro::Editor::StaticSpriteViewModel>(); }
