/*
 * Puts a finished effect picture on the board as a sprite whose size and place are computed from
 * the resource. GenerateTexture must run first: it fills the file, rectangle, scale and photo size
 * fields that CreateCanvas and ApplyInitialSettings calculate from. AdjustAndAddDxLayer then sizes
 * the sprite and adds its layer, and ApplyInitialSettings places it again as an offset from the
 * board's centre. ApplySettingsOnSprite swaps in another picture through the same CreateCanvas,
 * replacing the fields only after the new picture has loaded.
 */
#include "editor/document/CanvasEffectSpriteViewModel.h"

#include <cmath>
#include <string>

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/Stream.h"

namespace LumivaPro::Editor {

namespace {

using Keys = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::Runtime::ArgumentException;

// The rectangle and the ratio must give a sprite of some size: every length divides by the
// scale.
void CheckPlacement(const std::shared_ptr<std::vector<std::int32_t>>& coords, float scale) {
  // The finite test is needed as well, because NaN is not <= 0 and would pass the second test
  // alone.
  if (!std::isfinite(scale) || scale <= 0)
    throw ArgumentException("The canvas effect's scale " + std::to_string(scale) + " is not above 0", "FontSize");
  if (!coords || coords->size() < 4)
    throw ArgumentException("The canvas effect needs four coordinates: left, top, width and height", "Coordinates");
  // Left and top are not restricted, so a rectangle may start at or before the photo's edge.
  if ((*coords)[2] <= 0 || (*coords)[3] <= 0)
    throw ArgumentException("The canvas effect's width and height must be above 0", "Coordinates");
}

// The picture's header read on the pool, from a file opened for reading only.
Platform::Threading::Task<Platform::UI::Size> HeaderSizeOnPool(std::shared_ptr<Platform::Storage::Stream> stream) {
  // The task owns the stream, which therefore stays alive until the pool has read it.
  return Platform::Threading::TaskFactory::Run([stream = std::move(stream)] {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = stream->ReadToEnd();
    } catch (...) {
      stream->Close();
      throw;
    }
    // The bytes are in memory by now, so the stream is closed before decoding and a picture that
    // fails to decode leaves no open file behind.
    stream->Close();
    const auto decoder = Platform::Imaging::BitmapDecoder::Create(std::move(bytes));
    return Platform::UI::Size{static_cast<double>(decoder.PixelWidth()), static_cast<double>(decoder.PixelHeight())};
  });
}

Platform::Threading::Task<Platform::UI::Size> PictureSize(std::shared_ptr<Lumiva::IO::VFile> file) {
  if (!file) throw Platform::Runtime::ArgumentNullException({}, "VFile is null");
  auto stream = co_await file->OpenExistingForReadAsync();
  co_return co_await HeaderSizeOnPool(std::move(stream));
}

}  // namespace

// Virtual calls made in a constructor do not reach further derived classes; the qualified call
// shows that this class's Activate is the one that runs.
CanvasEffectSpriteViewModel::CanvasEffectSpriteViewModel(
    Editor::ToolType toolType, std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
    std::shared_ptr<IDrawingServices> drawingService)
    : TransformSpriteBase(toolType, std::move(commonServices), std::move(drawingService)) {
  CanvasEffectSpriteViewModel::Activate();
}

void CanvasEffectSpriteViewModel::RegisterKind() {
  SpriteFactory::Register<CanvasEffectSpriteViewModel>("CanvasEffectSpriteViewModel");
}

Platform::Threading::Task<CanvasEffectSpriteViewModel::Image> CanvasEffectSpriteViewModel::GenerateTexture(
    Resource resource) {
  if (!resource) throw Platform::Runtime::ArgumentNullException("resource");
  // Checked before the fields are written and before anything is read, so a refused resource
  // leaves the sprite's earlier values alone.
  CheckPlacement(resource->Coordinates, resource->FontSize);
  file_ = resource->EffectVfile;
  coords_ = *resource->Coordinates;
  scale_ = resource->FontSize;
  // The photo's size serves one purpose here: CreateCanvas compares its two sides to tell whether
  // the rectangle is swapped.
  const auto photo = co_await PictureSize(resource->ItemVFile);
  originalHeight_ = Platform::Runtime::CheckedTruncate<std::int32_t>(photo.Height, 0);
  originalWidth_ = Platform::Runtime::CheckedTruncate<std::int32_t>(photo.Width, 0);
  co_return co_await ImageConverter().CreateUImage(file_);
}

CanvasEffectSpriteViewModel::Task CanvasEffectSpriteViewModel::AdjustAndAddDxLayer() {
  // The set-up's first load is the result: it is not read again.
  CreateCanvas(TextureImage());
  DrawingService()->AddLayer(DxLayer());
  co_return;
}

// With coordinates 100, 200, 300, 400, a scale of 2 and S() at 1, the sides come to 150 and 200,
// the left to 50 and the top to 100.
void CanvasEffectSpriteViewModel::CreateCanvas(Image image) {
  SetTextureImage(image);
  DxLayer()->SetTexture(image->InnerUImage());
  const float s = S();
  const float width = static_cast<float>(coords_[2]) / scale_ * s;
  const float height = static_cast<float>(coords_[3]) / scale_ * s;
  // A landscape photo's rectangle comes with its width and height swapped.
  if (originalWidth_ > originalHeight_) {
    // The 150 by 200 of the example becomes a width of 200 and a height of 150. A square photo
    // takes the other branch.
    Width(height);
    Height(width);
  } else {
    Width(width);
    Height(height);
  }
  CanvasTop(coords_[1] / scale_ * s);
  CanvasLeft(coords_[0] / scale_ * s);
}

CanvasEffectSpriteViewModel::Task CanvasEffectSpriteViewModel::CreateLayerItemModelAsync(Resource) {
  MakeLayerRow();
  co_return;
}

CanvasEffectSpriteViewModel::Task CanvasEffectSpriteViewModel::ApplyInitialSettings(Resource resource) {
  // Until the sprite's frame has loaded, CanvasLeft and CanvasTop are offsets from the board's
  // centre; CreateCanvas's plain values are not.
  const CanvasSize board = CanvasValues::ActualSizeOr(DrawingService()->SwapChainCurrentSize());
  const float s = S();
  // This is the distance between the two centres: a top of 100 and a height of 200 on a board 1000
  // high give 100 - 500 + 100 = -300. Height() must already be set by CreateCanvas.
  CanvasTop(coords_[1] * s / scale_ - board.Height / 2.0 + Height() / 2.0);
  CanvasLeft(coords_[0] * s / scale_ - board.Width / 2.0 + Width() / 2.0);
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (settings && settings->ContainsKey(Keys::Opacity)) Opacity(settings->GetFloatValue(Keys::Opacity));
  co_return;
}

CanvasEffectSpriteViewModel::Task CanvasEffectSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  if (!resource) throw Platform::Runtime::ArgumentNullException("resource");
  // The stored scale is checked, not the resource's own, because CreateCanvas goes on dividing by
  // it.
  CheckPlacement(resource->Coordinates, scale_);
  // Numbered before the wait: if call 1 finishes after call 2 has begun, it finds 2 here and drops
  // its picture.
  const auto request = ++resultRequest_;
  // Kept in locals during the load, so that the fields go on describing the picture still shown,
  // even if the load throws.
  auto file = resource->EffectVfile;
  auto coords = *resource->Coordinates;
  auto image = co_await ImageConverter().CreateUImage(file);
  // The sprite may have been disposed of or lost its layer during the wait. Nothing else holds the
  // new picture yet, so it is disposed of here.
  if (IsDisposed() || request != resultRequest_ || !DxLayer()) {
    image->Dispose();
    co_return;
  }
  file_ = std::move(file);
  coords_ = std::move(coords);
  CreateCanvas(image);
  if (LayerItemModel()) LayerItemModel()->BannerWb(CreateIcon());
}

Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> CanvasEffectSpriteViewModel::GetDrawableImage() {
  co_return DxLayer()->GetTexture()->GetCopy(DrawingService()->GetContext());
}

void CanvasEffectSpriteViewModel::Activate() { ShowTransformHandles(); }

void CanvasEffectSpriteViewModel::Deactivate() {
  SwitchFrameOff();
  MiddleManipulation(CanExpandBtn());
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::CanvasEffectSpriteViewModel) { type.Base<LumivaPro::Editor::TransformSpriteBase>(); }
