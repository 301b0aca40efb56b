/*
 * Keeps the state of one sprite and carries it over to the engine layer that draws it. Positions
 * and sizes are held in UI units, which are layer pixels times S(). The geometry setters change
 * only the view model until RenderSprite or SetDxSizes copies the values to the layer, while
 * adjustments, opacity, colour and shadow are written to the layer at once. SetupSprite has to
 * finish before those setters are used, because it makes the layer that Layer() hands out. Dispose
 * takes the layer and its companions out of the engine again.
 */
#include "editor/document/SpriteViewModelBase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "editor/document/BlendModeNames.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/Brush.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/Colors.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/LogManager.h"

namespace LumivaPro::Editor {

namespace {

}  // namespace

// The corners in the order top left, top right, bottom right, bottom left, as they lie before
// rotation.
struct SpriteViewModelBase::Corners {
  std::array<Platform::UI::Point, 4> points;
};

// Makes no layer yet: Layer() throws until InitDrawingContext has run.
SpriteViewModelBase::SpriteViewModelBase(Editor::ToolType toolType,
                                         std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                         std::shared_ptr<IDrawingServices> drawingService)
    : Lumiva::ViewModelBase(std::move(commonServices)),
      drawingService_(std::move(drawingService)),
      spriteType_(toolType),
      colorBrush_(std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Colors::White())) {
  IsEnabled(true);
}

// Makes no engine calls of its own; Dispose is what takes the layers out of the engine.
SpriteViewModelBase::~SpriteViewModelBase() = default;

// The common way to the main layer: it checks the thread and turns a missing layer into an
// exception, so callers can use the reference without a test.
Inkora::Layer& SpriteViewModelBase::Layer() const {
  AssertUiThread();
  if (!dxLayer_) throw Platform::Runtime::InvalidOperationException("The sprite has no layer");
  return *dxLayer_;
}

// The converter is the drawing service itself seen through another interface, so a service used
// with sprites that load pictures or make icons has to implement both.
IImageConverter& SpriteViewModelBase::ImageConverter() const {
  auto converter = dynamic_cast<IImageConverter*>(drawingService_.get());
  if (!converter) throw Platform::Runtime::InvalidOperationException("The drawing service converts no images");
  return *converter;
}

// Keeps the image without touching the layer; callers hand the layer its texture themselves.
void SpriteViewModelBase::SetTextureImage(Image image) { textureImage_ = std::move(image); }

void SpriteViewModelBase::RestoreEraseableTexture(std::shared_ptr<Inkora::XUImage> texture) {
  const auto layer = GetEraseableLayer();
  if (!layer || !texture) return;
  restoredTexture_ = Inkor::UImage::CreateUImage(texture);
  // An erase still waiting in the layer would land on the restored picture.
  layer->ClearAllBrushes();
  // Moved last, because the image kept in restoredTexture_ is made from the same pointer.
  layer->SetTexture(std::move(texture));
}

// ---- set-up and tear-down ----

SpriteViewModelBase::Task SpriteViewModelBase::SetupSprite(Resource resource) {
  // The order of the steps matters: the drawing context supplies the pixel size for SetInitialSize
  // and the layer that the later steps may use.
  AssertUiThread();
  std::exception_ptr failure;
  try {
    ResourceContext(resource);
    co_await InitDrawingContext(resource);
    SetInitialSize(initialPixelWidth_, initialPixelHeight_);
    co_await CreateLayerItemModelAsync(resource);
    co_await ApplyInitialSettings(resource);
    // Cleared last, because setters used while the sprite is being set up, such as SetColor, mark
    // it as changed.
    HasChanges(false);
  } catch (...) {
    // Kept so that the clean-up below can swallow its own errors and still report the one that
    // stopped the set-up.
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // Nothing half-made stays in the picture.
  try {
    // Each clean-up step has its own try block, so a failure in this one does not skip the next.
    // The layer may still be null here, which the removal accepts.
    RemoveLayerBlock();
  } catch (...) {
  }
  try {
    DisposeAdditionalResources();
  } catch (...) {
  }
  std::rethrow_exception(failure);
}

SpriteViewModelBase::Task SpriteViewModelBase::InitDrawingContext(Resource resource) {
  dxLayer_ = std::make_shared<Inkora::Layer>();
  dxLayer_->IsCenterTranslation(true);
  // The layer needs its record from the start, since SetVignette writes to it without a null
  // check.
  dxLayer_->SetAdjustInfo(std::make_shared<Inkora::AdjustInfo>());
  auto image = co_await GenerateTexture(resource);
  if (!image) {
    throw Platform::Runtime::InvalidOperationException("The sprite of tool type " + Editor::ToString(spriteType_) +
                                                       " made no image");
  }
  // Remembered in picture pixels; SetupSprite uses the two values for their proportion, not as the
  // size on screen.
  initialPixelWidth_ = static_cast<float>(image->PixelWidth());
  initialPixelHeight_ = image->PixelHeight();
  SetTextureImage(image);
  dxLayer_->SetTexture(image->InnerUImage());
  // Comes after the texture and the adjustment record are in place, so the layer is complete at
  // this point.
  co_await AdjustAndAddDxLayer();
}

// May run more than once: the layers are looked up again each time, but the disposed notification
// goes out on the first call alone. The flag is set before the removal, so code that runs during
// it already sees a disposed sprite.
void SpriteViewModelBase::Dispose() {
  const bool first = !isDisposed_;
  isDisposed_ = true;
  RemoveLayerBlock();
  DisposeAdditionalResources();
  if (first) disposed_();
}

// The companions go first and the main layer last. The pointers are kept, so a later call meets
// layers that are already out of the engine.
void SpriteViewModelBase::RemoveLayerBlock() {
  for (const auto& companion : CompanionLayers()) DisposeDxLayerAndRemoveFromEngine(companion);
  DisposeDxLayerAndRemoveFromEngine(dxLayer_);
}

// ---- the sprite's engine layers ----

LayerBlocks::Block SpriteViewModelBase::LayerBlock() const {
  // The main layer stands first and the companions follow in their own order, without null
  // entries.
  LayerBlocks::Block block{dxLayer_};
  for (const auto& companion : CompanionLayers())
    if (companion) block.push_back(companion);
  return block;
}

// The block is passed as it was before the new layer joins it. The list grows only after the call
// returns, so an exception there leaves it unchanged.
void SpriteViewModelBase::AddCompanionLayer(const std::shared_ptr<Inkora::Layer>& layer) {
  drawingService_->Blocks().AddCompanion(LayerBlock(), layer);
  companionLayers_.push_back(layer);
}

void SpriteViewModelBase::RemoveCompanionLayer(const std::shared_ptr<Inkora::Layer>& layer) {
  // std::erase returns how many entries it removed, so a layer that is not a companion of this
  // sprite is left alone.
  if (!layer || std::erase(companionLayers_, layer) == 0) return;
  drawingService_->Blocks().Unmark(layer);
  DisposeDxLayerAndRemoveFromEngine(layer);
}

// Takes the layer out of the engine before unloading its texture, so the engine does not hold a
// layer whose picture is gone. The index test and the IsLoaded test make a repeated call skip what
// is already done.
void SpriteViewModelBase::DisposeDxLayerAndRemoveFromEngine(const std::shared_ptr<Inkora::Layer>& layer) {
  AssertUiThread();
  if (!layer) return;
  if (drawingService_->GetLayerIndexOnEngine(layer) != -1) drawingService_->RemoveLayer(layer);
  if (auto texture = layer->GetTexture(); texture && texture->IsLoaded()) texture->Unload();
}

// ---- geometry ----

void SpriteViewModelBase::Width(float value) {
  // The pixel size follows the UI size: with S() at 2, a width of 300 gives a PixelWidth of 150.
  // The layer is not touched.
  SetProperty(width_, value, "Width");
  PixelWidth(value / S());
}

void SpriteViewModelBase::Height(float value) {
  SetProperty(height_, value, "Height");
  PixelHeight(value / S());
}

void SpriteViewModelBase::PixelWidth(float value) {
  // IsWidthLarge has no setter of its own here, so its bindings are told whenever the pixel width
  // changes.
  if (SetProperty(pixelWidth_, value, "PixelWidth")) NotifyPropertyChanged("IsWidthLarge");
}

void SpriteViewModelBase::PixelHeight(float value) {
  if (SetProperty(pixelHeight_, value, "PixelHeight")) NotifyPropertyChanged("IsHeightLarge");
}

// Takes a size in pixels. With the dimensions locked, the other side follows in proportion: for a
// sprite of 200 by 100 and S() at 2, a width of 150 pixels gives v = 300, then Height 150 and
// Width 300.
void SpriteViewModelBase::SetPxWidthFromSpriteDimension(float pixels) {
  const float v = pixels * S();
  // Has to come before Width(v), because the proportion is read from the old width_.
  if (isSpriteDimensionLocked_) Height(v / width_ * height_);
  Width(v);
}

void SpriteViewModelBase::SetPxHeightFromSpriteDimension(float pixels) {
  const float v = pixels * S();
  // Mirrors the width case: the old height_ is needed, so Height(v) waits until the width is done.
  if (isSpriteDimensionLocked_) Width(v / height_ * width_);
  Height(v);
}

SpriteViewModelBase::Task SpriteViewModelBase::ApplySettingsOnSprite(Resource) { co_return; }

// Moves the sprite along when the canvas, centred in the swap chain, changes size. The old margin
// is taken off, the rest is scaled and the new margin is added. With a swap chain of 1000 and a
// canvas of 800, a left of 300 lies 200 inside the canvas; a new canvas of 400 in a swap chain of
// 600 makes that 100 plus a margin of 100, so 200. The old canvas width must not be zero.
void SpriteViewModelBase::CalculatePositions(CanvasSize current, CanvasSize oldSwapChain, CanvasSize oldCanvas,
                                             CanvasSize newCanvas, CanvasSize) {
  // One ratio, the widths', serves both axes.
  const double r = static_cast<double>(newCanvas.Width) / oldCanvas.Width;
  CanvasLeft((canvasLeft_ - (oldSwapChain.Width - oldCanvas.Width) * 0.5) * r + (current.Width - newCanvas.Width) * 0.5);
  CanvasTop((canvasTop_ - (oldSwapChain.Height - oldCanvas.Height) * 0.5) * r +
            (current.Height - newCanvas.Height) * 0.5);
  // Runs once both coordinates hold their new values.
  SetDxPosition();
}

void SpriteViewModelBase::RenderSprite(Platform::UI::Point point) { RenderSprite(point, dxLayer_); }

// Copies the whole geometry to the given layer: sizes and position are divided by S() to get layer
// pixels, while the rotation goes over as it is. The position comes from the point, not from
// canvasLeft_ and canvasTop_. A null layer is ignored.
void SpriteViewModelBase::RenderSprite(Platform::UI::Point point, const std::shared_ptr<Inkora::Layer>& layer) {
  if (!layer) return;
  AssertUiThread();
  const float s = S();
  layer->Width(width_ / s);
  layer->Height(height_ / s);
  layer->Rotation(rotation_);
  layer->TranslationX(static_cast<float>(point.X / s));
  layer->TranslationY(static_cast<float>(point.Y / s));
}

// Moves the layer only; its width, height and rotation stay as they are, unlike in RenderSprite.
void SpriteViewModelBase::CollageRenderSprite(Platform::UI::Point point, const std::shared_ptr<Inkora::Layer>& layer) {
  if (!layer) return;
  AssertUiThread();
  layer->TranslationX(static_cast<float>(point.X / S()));
  layer->TranslationY(static_cast<float>(point.Y / S()));
}

void SpriteViewModelBase::CalculateSizesAndPositions(double scaleX, double scaleY) {
  // Both factors are checked before anything is written, so a ratio taken against a zero size
  // changes nothing instead of spreading infinity or NaN through the geometry.
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) return;
  Width(static_cast<float>(width_ * scaleX));
  Height(static_cast<float>(height_ * scaleY));
  CanvasLeft(canvasLeft_ * scaleX);
  CanvasTop(canvasTop_ * scaleY);
}

// Makes the longer side a third of the swap chain's shorter side and keeps the picture's
// proportions. With a swap chain of 1200 by 900 and S() at 1, m is 300, so a picture of 600 by 400
// becomes 300 by 200 and one of 400 by 600 becomes 200 by 300. A square takes the second branch
// and gets m on both sides.
void SpriteViewModelBase::SetInitialSize(float pixelWidth, float pixelHeight) {
  const CanvasSize swapChain = drawingService_->SwapChainCurrentSize();
  const float m = std::min(swapChain.Width, swapChain.Height) * S() / 3.0F;
  if (pixelWidth > pixelHeight) {
    Width(m);
    Height(m * pixelHeight / pixelWidth);
  } else {
    Height(m);
    Width(m * pixelWidth / pixelHeight);
  }
}

void SpriteViewModelBase::SetUwpSizes(CanvasSize size) {
  Width(size.Width);
  Height(size.Height);
}

// Takes UI units like SetUwpSizes, but writes layer pixels and therefore needs the layer to exist.
void SpriteViewModelBase::SetDxSizes(CanvasSize size) {
  Layer().Width(size.Width / S());
  Layer().Height(size.Height / S());
}

// Keeps the share of the canvas that the sprite covers, each axis on its own. A sprite 200 wide on
// a canvas of 800 covers a quarter; on a new canvas of 1200 pixels with S() at 0.5 it gets 1200 /
// 4 * 0.5 = 150. The result is in UI units.
CanvasSize SpriteViewModelBase::CalculateUwpSizes(CanvasSize oldSize, CanvasSize newPixelSize) {
  return CanvasSize(newPixelSize.Width / (oldSize.Width / width_) * S(),
                    newPixelSize.Height / (oldSize.Height / height_) * S());
}

void SpriteViewModelBase::CalculateSizes(CanvasSize oldCanvasActual, CanvasSize newCanvasPixels) {
  if (!HandleSizeCalculatedResult()) return;
  // Worked out once before either setter runs, because it reads width_ and height_, which
  // SetUwpSizes overwrites.
  const CanvasSize size = CalculateUwpSizes(oldCanvasActual, newCanvasPixels);
  SetUwpSizes(size);
  SetDxSizes(size);
}

// Zoom is a percentage added to a remembered base size, so repeated calls do not build on one
// another. From a base width of 200, a zoom of 50 gives 300, a zoom of 0 gives 200 again and a
// zoom of -100 gives 0.
void SpriteViewModelBase::SetZoom(float zoom) {
  // The base is taken on the first call, and taken anew as long as one of its sides is zero.
  if (widthSetting_ == 0 || heightSetting_ == 0) {
    widthSetting_ = width_;
    heightSetting_ = height_;
  }
  const float f = zoom / 100.0F + 1.0F;
  const float w0 = width_;
  const float h0 = height_;
  Width(f * widthSetting_);
  Height(f * heightSetting_);
  // Half of the change in size is taken off the position, so the centre stays where it was:
  // growing from 200 to 300 moves the left edge by -50. The old sizes were saved above because the
  // setters have replaced them by now.
  CanvasTop(canvasTop_ + (h0 - height_) * 0.5);
  CanvasLeft(canvasLeft_ + (w0 - width_) * 0.5);
}

// Fits the layer's present size, in pixels, into the given size. For a layer of 400 by 200 and a
// target of 800 by 800 at scale 1, a is 2 and b is 4: "Uniform" gives 800 by 400, "UniformToFill"
// 1600 by 800 and "Fill" 800 by 800. Any other name keeps the layer's size and ignores the scale.
void SpriteViewModelBase::SetSize(CanvasSize size, const std::string& stretch, float scale) {
  const float w0 = Layer().Width();
  const float h0 = Layer().Height();
  const float a = size.Width / w0;
  const float b = size.Height / h0;
  float width = w0;
  float height = h0;
  if (stretch == "UniformToFill" || stretch == "Uniform") {
    const float k = stretch == "Uniform" ? std::min(a, b) : std::max(a, b);
    width = k * scale * w0;
    height = k * scale * h0;
  } else if (stretch == "Fill") {
    width = scale * size.Width;
    height = scale * size.Height;
  }
  // Back to UI units; the layer keeps its old size until it is next written to.
  Width(width * S());
  Height(height * S());
}

// Rotates the four corner offsets about the sprite's centre. A sprite of 200 by 100 at (0, 0) has
// its centre at (100, 50); turned by 90 degrees, its top left offset (-100, -50) lands at (150,
// -50).
SpriteViewModelBase::Corners SpriteViewModelBase::CornerPoints() const {
  const double cx = canvasLeft_ + width_ / 2.0;
  const double cy = canvasTop_ + height_ / 2.0;
  const double angle = rotation_ * std::numbers::pi / 180.0;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  Corners corners;
  const std::array<std::pair<double, double>, 4> offsets{
      {{-width_ / 2.0, -height_ / 2.0}, {width_ / 2.0, -height_ / 2.0}, {width_ / 2.0, height_ / 2.0}, {-width_ / 2.0, height_ / 2.0}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [dx, dy] = offsets[i];
    corners.points[i] = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return corners;
}

// One side of the upright box around the rotated sprite, found among all four corners because
// rotation decides which one lies outermost. In the 90 degree example above the box runs from 50
// to 150 across and from -50 to 150 down.
double SpriteViewModelBase::MostLeft() const {
  const auto p = CornerPoints().points;
  return std::min({p[0].X, p[1].X, p[2].X, p[3].X});
}
double SpriteViewModelBase::MostRight() const {
  const auto p = CornerPoints().points;
  return std::max({p[0].X, p[1].X, p[2].X, p[3].X});
}
double SpriteViewModelBase::MostTop() const {
  const auto p = CornerPoints().points;
  return std::min({p[0].Y, p[1].Y, p[2].Y, p[3].Y});
}
double SpriteViewModelBase::MostBottom() const {
  const auto p = CornerPoints().points;
  return std::max({p[0].Y, p[1].Y, p[2].Y, p[3].Y});
}

// The place among the blocks, not among single layers; the reorder methods read -1 as having no
// place yet.
std::int32_t SpriteViewModelBase::GetDxLayerIndexOnEngine() const {
  return drawingService_->Blocks().PlaceOf(dxLayer_);
}

namespace {

// The callers decide what is valid and the index serves the message. They check before removing
// anything, so a refused move leaves the order as it was.
void CheckPlace(bool valid, std::int32_t index) {
  if (!valid) {
    throw Platform::Runtime::ArgumentOutOfRangeException("index", "A layer cannot move to index " +
                                                                      std::to_string(index));
  }
}

}  // namespace

void SpriteViewModelBase::ReorderDxLayers(std::int32_t index) {
  auto& blocks = drawingService_->Blocks();
  // The sprite's own block is left out of the count, because it is removed before it is put back.
  // With four blocks including this one, others is 3 and the indexes 0 to 2 are accepted.
  const auto others = blocks.Count() - (GetDxLayerIndexOnEngine() == -1 ? 0 : 1);
  // Like the engine's insertion by index, which refuses the count: the top is the reverse form's.
  CheckPlace(index >= 0 && index < others, index);
  // The whole block is taken out and put back, so the companions keep their place beside the main
  // layer.
  const auto block = LayerBlock();
  blocks.Remove(block);
  blocks.InsertAt(block, index);
}

void SpriteViewModelBase::ReorderDxLayersReverse(std::int32_t index) {
  auto& blocks = drawingService_->Blocks();
  const auto others = blocks.Count() - (GetDxLayerIndexOnEngine() == -1 ? 0 : 1);
  // Here the count itself is valid too: with three other blocks the indexes 0 to 3 are accepted,
  // and a sprite that is alone can still be put at 0.
  CheckPlace(index >= 0 && index <= others, index);
  const auto block = LayerBlock();
  blocks.Remove(block);
  blocks.InsertReverseAt(block, index);
}

// Changes the layer alone; the size, position and rotation held here stay the same.
void SpriteViewModelBase::FlipHorizontal() { Layer().FlipHorizontal(); }
void SpriteViewModelBase::FlipVertical() { Layer().FlipVertical(); }

// The point is handed on in texture pixels with its fraction cut off, without scaling by S() or
// undoing the rotation, so the caller has to convert it first. The layer must have a texture.
bool SpriteViewModelBase::IsTransparent(Platform::UI::Point point) const {
  return Layer().GetTexture()->IsTransparentPixel(drawingService_->GetContext(), static_cast<std::int32_t>(point.X),
                                                  static_cast<std::int32_t>(point.Y));
}

// A sprite without a resource reports the default Guid.
Platform::Security::Guid SpriteViewModelBase::GroupId() const {
  return resourceContext_ ? resourceContext_->ResourceGroupId : Platform::Security::Guid();
}

// ---- pictures ----

Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> SpriteViewModelBase::GetDrawableImage() {
  // Named first: a conditional's temporary inside a co_await is destroyed twice by GCC 12.
  auto file = resourceContext_ ? resourceContext_->ItemVFile : nullptr;
  auto image = co_await ImageConverter().CreateUImage(std::move(file));
  co_return image->InnerUImage();
}

SpriteViewModelBase::Task SpriteViewModelBase::SetImage(std::shared_ptr<Lumiva::IO::VFile> file) {
  // Replaces the picture but keeps the sprite's size and position. A null file or a picture that
  // fails to load leaves the old one in place, and the caller is not told.
  AssertUiThread();
  if (!file) co_return;
  Image image;
  try {
    image = co_await ImageConverter().CreateUImage(file);
  } catch (...) {
    co_return;
  }
  // Checked again because the code after an await could resume on another thread, and the layer
  // and its row belong to the UI thread.
  AssertUiThread();
  if (layerItemModel_) layerItemModel_->BannerWb(ImageConverter().CreateIcon(image));
  SetTextureImage(image);
  Layer().SetTexture(image->InnerUImage());
}

std::shared_ptr<Platform::Imaging::WriteableBitmap> SpriteViewModelBase::CreateIcon() {
  // Made from the layer's current texture rather than from textureImage_, so it shows what the
  // layer holds now.
  return ImageConverter().CreateIcon(Inkor::UImage::CreateUImage(Layer().GetTexture()));
}

namespace {

// Takes the shared pointer by value, so the sprite stays alive until the load has ended even if
// everyone else lets go of it.
Platform::Threading::FireAndForget SetImageOf(std::shared_ptr<SpriteViewModelBase> sprite,
                                              std::shared_ptr<Lumiva::IO::VFile> file) {
  co_await sprite->SetImage(std::move(file));
}

}  // namespace

void SpriteViewModelBase::ResourceContextImage(Resource value) {
  SetProperty(resourceContextImage_, std::move(value), "ResourceContextImage");
  // Null clears the property but leaves the picture as it is.
  if (!resourceContextImage_) return;
  // The setter returns without waiting for the load, so the property changes before the picture
  // does. The sprite must be owned by a shared_ptr for shared_from_this to work.
  SetImageOf(std::static_pointer_cast<SpriteViewModelBase>(shared_from_this()), resourceContextImage_->ItemVFile);
}

Platform::Threading::Task<std::shared_ptr<Platform::Imaging::WriteableBitmap>> SpriteViewModelBase::CreateModelIcon(
    std::shared_ptr<Lumiva::IO::VFile> file) {
  std::shared_ptr<Platform::Imaging::WriteableBitmap> icon;
  if (file) {
    try {
      icon = co_await ImageConverter().CreateIcon(std::move(file));
    } catch (...) {
      icon = nullptr;
    }
  }
  // A missing file, a failed load and an empty result all end in a bitmap of one pixel, so the
  // caller gets a bitmap in each case.
  co_return icon ? icon : std::make_shared<Platform::Imaging::WriteableBitmap>(1, 1);
}

void SpriteViewModelBase::MakeLayerRow(std::optional<std::string> titleKey) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->LayerTitleKey(std::move(titleKey));
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(spriteType_);
  // Reads the layer's texture, so the row can be made only after the layer has one.
  row->BannerWb(CreateIcon());
  // Assigned when the row is complete, so bindings do not see it half filled.
  LayerItemModel(row);
}

// Errors are logged instead of thrown, because this also runs from a brush's completion callback,
// where a failed icon should not disturb the drawing.
void SpriteViewModelBase::UpdateBanner() {
  if (!layerItemModel_) return;
  try {
    layerItemModel_->BannerWb(CreateIcon());
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
  }
}

// ---- adjustments ----

#define LUMIVA_ADJUSTMENT(Name, field, Member, scale)                         \
  void SpriteViewModelBase::Name(float value) {                               \
    SetProperty(field, value, #Name);                                         \
    Set##Name(field);                                                         \
  }                                                                           \
  void SpriteViewModelBase::Set##Name(float value) {                         \
    if (const auto record = AdjustedRecord()) record->Member(value scale);    \
  }

// Each line makes two methods: Contrast stores the value and notifies, then SetContrast writes it
// to the adjustment record without touching the field. The last argument is text pasted after the
// value, so a contrast of 50 arrives as 0.5, while an empty one, as for Hue, passes 50 unchanged.
// Without a record the property still changes.
LUMIVA_ADJUSTMENT(Contrast, contrast_, ContrastValue, / 100.0F)
LUMIVA_ADJUSTMENT(Brightness, brightness_, BrightnessValue, / 100.0F)
LUMIVA_ADJUSTMENT(Hue, hue_, HueValue, )
LUMIVA_ADJUSTMENT(Saturation, saturation_, SaturationValue, / 100.0F)
LUMIVA_ADJUSTMENT(Shadow, shadow_, ShadowValue, / 100.0F)
LUMIVA_ADJUSTMENT(Highlights, highlights_, HighlightValue, / 100.0F)
LUMIVA_ADJUSTMENT(Temperature, temperature_, TemperatureValue, / 100.0F)
LUMIVA_ADJUSTMENT(Tint, tint_, TintValue, / 100.0F)
LUMIVA_ADJUSTMENT(Sharpen, sharpen_, SharpenValue, )
LUMIVA_ADJUSTMENT(Blur, blur_, BlurValue, )
LUMIVA_ADJUSTMENT(Colorize, colorize_, ColorizeValue, )
#undef LUMIVA_ADJUSTMENT

void SpriteViewModelBase::Vignette(float value) {
  SetProperty(vignette_, value, "Vignette");
  SetVignette(vignette_);
}
// Goes straight to the layer's own record, not through AdjustedRecord, and is not scaled.
void SpriteViewModelBase::SetVignette(float value) { Layer().GetAdjustInfo()->VignetteValue(value); }

void SpriteViewModelBase::Bw(bool value) {
  SetProperty(bw_, value, "Bw");
  SetBw(bw_);
}
void SpriteViewModelBase::SetBw(bool value) {
  // The record takes a number, so the switch becomes full grey or none.
  if (const auto record = AdjustedRecord()) record->GrayValue(value ? 1.0F : 0.0F);
}

// The one place that decides which record the adjustments are written to; here it is the main
// layer's.
std::shared_ptr<Inkora::AdjustInfo> SpriteViewModelBase::AdjustedRecord() const { return Layer().GetAdjustInfo(); }

// Writes the stored values to the record that AdjustedRecord returns now, for example after it was
// replaced. It uses the Set forms, so no field changes and no property notification is raised.
void SpriteViewModelBase::ReapplyAdjustments() {
  SetHue(hue_);
  SetHighlights(highlights_);
  SetBlur(blur_);
  SetContrast(contrast_);
  SetSaturation(saturation_);
  SetColorize(colorize_);
  SetShadow(shadow_);
  SetBrightness(brightness_);
  SetTemperature(temperature_);
  SetTint(tint_);
  SetSharpen(sharpen_);
  SetBw(bw_);
}

void SpriteViewModelBase::Opacity(float value) {
  SetProperty(opacity_, value, "Opacity");
  SetOpacity(opacity_);
}
// Turns a percentage into the layer's alpha, 40 into 0.4, and leaves the stored property alone.
void SpriteViewModelBase::SetOpacity(float value) { Layer().Alpha(value / 100.0F); }

// Goes on to SetZoom, so setting this property also changes the width, height and position.
void SpriteViewModelBase::Zoom(float value) {
  SetProperty(zoom_, value, "Zoom");
  SetZoom(zoom_);
}

// Keeps three values in step: the settings value, the rotation that the sprite's frame binds to,
// and the layer's angle, which is written at once without waiting for RenderSprite.
void SpriteViewModelBase::Rotate(float value) {
  SetProperty(rotate_, value, "Rotate");
  Rotation(value);
  Layer().Rotation(value);
}

void SpriteViewModelBase::BlendMode(std::optional<std::string> value) {
  SetProperty(blendMode_, std::move(value), "BlendMode");
  // Null clears the property, and the layer keeps the mode it had.
  if (!blendMode_) return SetBlendMode(std::nullopt);
  // The property keeps the name as given, spaces included; the lookup gets it without them, so
  // "Soft Light" is looked up as "SoftLight".
  SetBlendMode(WithoutWhiteSpace(*blendMode_));
}

void SpriteViewModelBase::SetBlendMode(const std::optional<std::string>& name) {
  if (!name) return;
  const auto mode = ParseBlendMode(*name);
  if (!mode) throw Platform::Runtime::ArgumentException("'" + *name + "' is no blend mode", "name");
  Layer().BlendMode(*mode);
}

void SpriteViewModelBase::ColorBrush(Brush value) {
  SetProperty(colorBrush_, std::move(value), "ColorBrush");
  SetColor(colorBrush_);
}

void SpriteViewModelBase::SetColor(const Brush& brush) {
  if (!brush) return;
  const auto color = brush->Color();
  // Transparent, like a null brush, means no colour was chosen: the layer keeps its fill and the
  // sprite is not marked as changed.
  if (color == Platform::Graphics::Colors::Transparent()) return;
  Layer().FillColor(color);
  HasChanges(true);
}

void SpriteViewModelBase::ShadowBlur(float value) {
  SetProperty(shadowBlur_, value, "ShadowBlur");
  auto& layer = Layer();
  layer.ShadowBlur(value);
  // SetShadowParams takes blur and both offsets together, so the shadow setters read the values
  // they do not change back from the layer. Three fifths of the blur is passed on here, 10 giving
  // 6.
  layer.SetShadowParams(layer.ShadowBlur() * 3.0F / 5.0F, layer.ShadowTranslationX(), layer.ShadowTranslationY(), true);
}

void SpriteViewModelBase::CoordinateX(float value) {
  SetProperty(coordinateX_, value, "CoordinateX");
  auto& layer = Layer();
  // The sign is turned on this axis only: an X of 5 is stored in the layer as -5, while
  // CoordinateY passes its value as it is.
  layer.ShadowTranslationX(-value);
  layer.SetShadowParams(layer.ShadowBlur(), layer.ShadowTranslationX(), layer.ShadowTranslationY(), true);
}

void SpriteViewModelBase::CoordinateY(float value) {
  SetProperty(coordinateY_, value, "CoordinateY");
  auto& layer = Layer();
  layer.ShadowTranslationY(value);
  layer.SetShadowParams(layer.ShadowBlur(), layer.ShadowTranslationX(), layer.ShadowTranslationY(), true);
}

// Makes the given brush the only one in the layer, ends it straight away and refreshes the row's
// banner once it has been drawn.
void SpriteViewModelBase::ShowBrushWhole(Inkora::Layer& layer, const std::shared_ptr<Inkora::Brush>& brush) {
  layer.ClearAllBrushes();
  layer.AddBrush(brush);
  // The callback holds a weak pointer, so a brush waiting to be drawn does not keep the sprite
  // alive; if the sprite is gone by then, nothing happens.
  std::weak_ptr<SpriteViewModelBase> self = std::static_pointer_cast<SpriteViewModelBase>(shared_from_this());
  brush->drawCompleted([self] {
    if (auto sprite = self.lock()) sprite->UpdateBanner();
  });
  // Ended after the callback is set, so the completion cannot come before there is anyone to hear
  // it.
  brush->End();
}

}  // namespace LumivaPro::Editor

// Publishes the properties by name for data binding. The names have to match the strings that the
// setters pass to SetProperty and NotifyPropertyChanged, or bound views miss the changes. The
// casts choose between a getter and a setter that share one name.
PLATFORM_TYPE(LumivaPro::Editor::SpriteViewModelBase) {
  using S = LumivaPro::Editor::SpriteViewModelBase;
  type.Base<Lumiva::ViewModelBase>();
  // What the sprite's frame binds to.
  type.Property("CanvasLeft", static_cast<double (S::*)() const>(&S::CanvasLeft),
                static_cast<void (S::*)(double)>(&S::CanvasLeft));
  type.Property("CanvasTop", static_cast<double (S::*)() const>(&S::CanvasTop),
                static_cast<void (S::*)(double)>(&S::CanvasTop));
  type.Property("Width", static_cast<float (S::*)() const>(&S::Width), static_cast<void (S::*)(float)>(&S::Width));
  type.Property("Height", static_cast<float (S::*)() const>(&S::Height),
                static_cast<void (S::*)(float)>(&S::Height));
  type.Property("Rotation", static_cast<float (S::*)() const>(&S::Rotation),
                static_cast<void (S::*)(float)>(&S::Rotation));
  type.Property("IsAdvancedContent", static_cast<bool (S::*)() const>(&S::IsAdvancedContent),
                static_cast<void (S::*)(bool)>(&S::IsAdvancedContent));
  type.Property("IsCropeMode", static_cast<bool (S::*)() const>(&S::IsCropeMode),
                static_cast<void (S::*)(bool)>(&S::IsCropeMode));
  type.Property("IsNotCanvas", static_cast<bool (S::*)() const>(&S::IsNotCanvas),
                static_cast<void (S::*)(bool)>(&S::IsNotCanvas));
  type.Property("IsEnabled", static_cast<bool (S::*)() const>(&S::IsEnabled),
                static_cast<void (S::*)(bool)>(&S::IsEnabled));
  // What the dimension box and the layer list bind to.
  type.Property("PixelWidth", static_cast<float (S::*)() const>(&S::PixelWidth));
  // Registered without a setter, so bindings can only read it; a pixel size typed by the user has
  // to come in through SetPxHeightFromSpriteDimension, which also honours the lock.
  type.Property("PixelHeight", static_cast<float (S::*)() const>(&S::PixelHeight));
  type.Property("IsWidthLarge", &S::IsWidthLarge);
  type.Property("IsHeightLarge", &S::IsHeightLarge);
  type.Property("LayerItemModel", &S::LayerItemModel);
  type.Property("RelativePositionToSwapChain",
                static_cast<Platform::UI::Point (S::*)() const>(&S::RelativePositionToSwapChain),
                static_cast<void (S::*)(Platform::UI::Point)>(&S::RelativePositionToSwapChain));
  // What the settings panel's templates bind two-way.
  type.Property("Opacity", &S::Opacity, &S::Opacity);
  // Bound to the full property setters, not the Set forms, so an edit in the panel stores the
  // value, notifies other views and reaches the layer in one step.
  type.Property("Hue", &S::Hue, &S::Hue);
  type.Property("Contrast", &S::Contrast, &S::Contrast);
  type.Property("Brightness", &S::Brightness, &S::Brightness);
  type.Property("Saturation", &S::Saturation, &S::Saturation);
  type.Property("Shadow", &S::Shadow, &S::Shadow);
  type.Property("Highlights", &S::Highlights, &S::Highlights);
  type.Property("Temperature", &S::Temperature, &S::Temperature);
  type.Property("Tint", &S::Tint, &S::Tint);
  type.Property("Sharpen", &S::Sharpen, &S::Sharpen);
  type.Property("Blur", &S::Blur, &S::Blur);
  type.Property("Colorize", &S::Colorize, &S::Colorize);
  type.Property("Vignette", &S::Vignette, &S::Vignette);
  type.Property("Bw", &S::Bw, &S::Bw);
  type.Property("Zoom", &S::Zoom, &S::Zoom);
  type.Property("Rotate", &S::Rotate, &S::Rotate);
  type.Property("BlendMode", &S::BlendMode, &S::BlendMode);
  type.Property("ColorBrush", &S::ColorBrush, &S::ColorBrush);
  type.Property("ShadowBlur", &S::ShadowBlur, &S::ShadowBlur);
  type.Property("CoordinateX", &S::CoordinateX, &S::CoordinateX);
  type.Property("CoordinateY", &S::CoordinateY, &S::CoordinateY);
  // Writing this through a binding also starts loading the new picture in the background.
  type.Property("ResourceContextImage", &S::ResourceContextImage, &S::ResourceContextImage);
}
