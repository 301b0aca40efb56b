/*
 * Drives the board's background: its picture, pattern or two-colour gradient, and the size of the
 * board itself. The gradient setters write one shared record, gradient_, and repaint from it
 * through DrawGradientOnCanvas. SetPattern and Reset load textures asynchronously and share
 * textureLoads_, so a load overtaken by a later one is dropped. Sizes asked for by the user or by
 * settings are checked before they reach the drawing service. ApplyInitialSettings feeds a
 * resource's values through these same paths, in an order that matters for the gradient.
 */
#include "editor/document/CanvasSpriteViewModel.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SettingsValues.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/GradientBrush.h"
#include "engine/brushes/GradientBrushInfo.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/Colors.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/LogManager.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Editor {

namespace {

using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::Graphics::Color;
using Platform::Storage::PathResolver;

// The product is taken in double, where two float sides multiply without rounding. An area equal
// to PixelLimit is still accepted.
bool IsBoardSize(double width, double height) {
  return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1 &&
         width * height <= CanvasSpriteViewModel::PixelLimit;
}

// The exception is built only to be logged; nothing is thrown, so the caller carries on.
void LogRefusal(const std::string& message) {
  LumivaPro::Managers::LogManager::LogError(
      std::make_exception_ptr(Platform::Runtime::ArgumentOutOfRangeException("size", message)));
}

// The gradient runs along the board's diagonal: atan(SH ÷ SW) in degrees.
double DiagonalDegrees(CanvasSize board) {
  // A square board gives 45 degrees, and 1080 by 1920 gives about 60.6.
  return std::atan(static_cast<double>(board.Height) / board.Width) * 180.0 / std::numbers::pi;
}

// The folder of a file as a real path; none when the file names none.
std::optional<std::filesystem::path> RealFolderOf(const Lumiva::IO::VFile& file) {
  try {
    const std::string& path = file.FilePath();
    const auto real = PathResolver::IsApplicationUri(path) ? PathResolver::FromApplicationUri(path)
                                                           : std::filesystem::path(file.FileFullPath());
    // Normalising works on the text of the path alone, so "a/./b" and "a/b" compare equal without
    // touching the disk.
    return real.lexically_normal().parent_path();
  } catch (...) {
    // A path that cannot be resolved counts as no folder, which makes NeedHide answer false
    // instead of throwing.
    return std::nullopt;
  }
}

}  // namespace

// Both stops start as white brushes, not null, so setting just one of them already draws a
// gradient, running to or from white.
CanvasSpriteViewModel::CanvasSpriteViewModel(Editor::ToolType toolType,
                                             std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                             std::shared_ptr<IDrawingServices> drawingService)
    : TransformSpriteBase(toolType, std::move(commonServices), std::move(drawingService)),
      gradient_(std::make_shared<Inkora::GradientBrushInfo>()),
      firstGradientStop_(std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Colors::White())),
      secondGradientStop_(std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Colors::White())) {
  IsNotCanvas(false);
}

void CanvasSpriteViewModel::RegisterKind() {
  SpriteFactory::Register("CanvasSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                       SpriteFactory::Drawing drawing) {
    return std::make_shared<CanvasSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

// ---- properties ----

void CanvasSpriteViewModel::PatternUrl(std::optional<std::string> value) {
  // The load starts even when the address is unchanged. Its task can be dropped because SetPattern
  // logs load failures itself. An empty optional clears the property and leaves the present
  // texture in place.
  SetProperty(patternUrl_, std::move(value), "PatternUrl");
  if (patternUrl_) (void)SetPattern(*patternUrl_, AddressOrigin::UserPick);
}

void CanvasSpriteViewModel::Angle(float value) {
  SetProperty(angle_, value, "Angle");
  SetAngle(angle_);
}

void CanvasSpriteViewModel::Depth(float value) {
  SetProperty(depth_, value, "Depth");
  SetDepth(depth_);
}

void CanvasSpriteViewModel::FirstGradientStop(Brush value) {
  SetProperty(firstGradientStop_, std::move(value), "FirstGradientStop");
  SetCanvasLinearGradient(firstGradientStop_, secondGradientStop_);
}

void CanvasSpriteViewModel::SecondGradientStop(Brush value) {
  SetProperty(secondGradientStop_, std::move(value), "SecondGradientStop");
  SetCanvasLinearGradient(firstGradientStop_, secondGradientStop_);
}

// True only for an untouched canvas whose picture lies directly in the packaged folder; a picture
// in a subfolder has another parent and does not count.
bool CanvasSpriteViewModel::NeedHide() const {
  if (HasChanges()) return false;
  const auto& resource = ResourceContext();
  if (!resource || !resource->ItemVFile) return false;
  const auto folder = RealFolderOf(*resource->ItemVFile);
  return folder && *folder == PathResolver::FromApplicationUri(PackagedCanvasFolder).lexically_normal();
}

// ---- the gradient ----

bool CanvasSpriteViewModel::IsFirstColorTransparent() const {
  // A missing brush counts as transparent too, so SetDepth does nothing in either case.
  return !firstGradientStop_ || firstGradientStop_->Color() == Platform::Graphics::Colors::Transparent();
}

// A transparent first stop means that no gradient is wanted, and the layer is left as it is. A
// transparent second stop is accepted.
void CanvasSpriteViewModel::SetCanvasLinearGradient(const Brush& first, const Brush& second) {
  if (!DxLayer() || !first || !second || first->Color() == Platform::Graphics::Colors::Transparent()) return;
  DxLayer()->FillColor(Platform::Graphics::Colors::Transparent());
  CreateLinearGradient(first->Color(), second->Color());
}

// Fills the whole record anew, which also puts the angle back to the diagonal and the stop back to
// 50. Angle and depth therefore have to be applied after the colours to show.
void CanvasSpriteViewModel::CreateLinearGradient(Color first, Color second) {
  auto& layer = *DxLayer();
  const CanvasSize board = DrawingService()->SwapChainCurrentSize();
  gradient_->m_imageWidth(layer.TexturePixelWidth());
  gradient_->m_imageHeight(layer.TexturePixelHeight());
  const double scale = layer.Scale();
  // The board is divided by the layer's scale: 1080 at a scale of 0.5 is recorded as 2160.
  gradient_->m_width(board.Width / scale);
  gradient_->m_height(board.Height / scale);
  gradient_->m_firstColor(first);
  gradient_->m_secondColor(second);
  // The sum is computed as int, so two bright channels do not wrap: 255 and 254 give 254, and 255
  // and 0 give 127.
  auto half = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a + b) / 2); };
  gradient_->m_middleColor(Color::FromArgb(255, half(first.R, second.R), half(first.G, second.G), half(first.B, second.B)));
  // On a 1080 by 1920 board this is about 180 - 60.6 = 119.4 degrees.
  gradient_->m_angle(static_cast<float>(std::fmod(180.0 - DiagonalDegrees(board), 360.0)));
  // Beyond the end of the line: the middle colour shows once a depth is set.
  gradient_->m_gradientStop(50);
  // From here on the record has sizes, and SetAngle and SetDepth may repaint from it.
  hasGradient_ = true;
  DrawGradientOnCanvas();
}

// Needs a layer, which the callers check for. Each repaint replaces all of the layer's brushes
// with a new one made from the record, so gradients do not pile up. It also marks the canvas as
// changed, which turns NeedHide off.
void CanvasSpriteViewModel::DrawGradientOnCanvas() {
  AssertUiThread();
  auto brush = std::make_shared<Inkora::GradientBrush>(gradient_);
  auto& layer = *DxLayer();
  layer.ClearAllBrushes();
  layer.AddBrush(brush);
  layer.IsDrawNeeded(true);
  brush->End();
  HasChanges(true);
}

void CanvasSpriteViewModel::SetAngle(float angle) {
  // The angle is counted from the diagonal: 0 gives the same direction as a new gradient, and 90
  // on a 1080 by 1920 board gives about 209.4. The record takes the value even when nothing is
  // painted yet.
  gradient_->m_angle(static_cast<float>(angle + 180.0 - DiagonalDegrees(DrawingService()->SwapChainCurrentSize())));
  // A record without sizes would paint an empty box and clear the canvas.
  if (hasGradient_ && DxLayer()) DrawGradientOnCanvas();
}

void CanvasSpriteViewModel::SetDepth(float depth) {
  if (IsFirstColorTransparent()) return;
  // Maps a depth of 0 to 100 onto a stop between 0.2 and 0.8: 0 gives 0.2, 50 gives 0.5 and 100
  // gives 0.8. The middle colour thus keeps away from both ends.
  gradient_->m_gradientStop((depth * 60.0F / 100.0F + 20.0F) / 100.0F);
  if (hasGradient_ && DxLayer()) DrawGradientOnCanvas();
}

// ---- the pattern ----

void CanvasSpriteViewModel::ShowTexture(const Image& image) {
  SetTextureImage(image);
  DxLayer()->SetTexture(image->InnerUImage());
}

// The address is taken by value because the coroutine still needs it after the caller has
// returned.
CanvasSpriteViewModel::Task CanvasSpriteViewModel::SetPattern(std::string url, AddressOrigin origin) {
  AssertUiThread();
  // Callers drop the task, so this reference keeps the sprite alive across the waits.
  auto self = std::static_pointer_cast<CanvasSpriteViewModel>(shared_from_this());
  if (!DxLayer()) co_return;
  // The ticket is taken before the first wait, so the order of the calls decides which texture
  // stays, not the order in which the loads finish.
  const auto ticket = textureLoads_.Start();
  LoadingScope indicator;
  // Done before the load, so a pattern that fails still leaves the fill cleared and the canvas
  // marked as changed, with the previous texture in place.
  DxLayer()->FillColor(Platform::Graphics::Colors::Transparent());
  HasChanges(true);
  Image image;
  try {
    const auto file = co_await PatternAddress::GetFileAsync(url, origin, {});
    if (!file) throw Platform::Runtime::FileNotFoundException("The pattern '" + url + "' gave no file");
    image = co_await ImageConverter().CreateUImage(file);
  } catch (...) {
    // Logged and not rethrown, since nobody awaits this task to see the failure.
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
    co_return;
  }
  // An overtaken picture was never handed to the layer, so it has to be disposed of here.
  if (IsDisposed() || !textureLoads_.IsLatest(ticket)) {
    image->Dispose();
    co_return;
  }
  ShowTexture(image);
  // The record follows the new texture's size, so that a later repaint by SetAngle or SetDepth
  // does not use the old one.
  gradient_->m_imageWidth(DxLayer()->TexturePixelWidth());
  gradient_->m_imageHeight(DxLayer()->TexturePixelHeight());
}

// ---- the board ----

float CanvasSpriteViewModel::PixelWidth() const { return DrawingService()->SwapChainCurrentSize().Width; }
float CanvasSpriteViewModel::PixelHeight() const { return DrawingService()->SwapChainCurrentSize().Height; }

// Already true when the area equals PixelLimit, a size that IsBoardSize still allows. The cast
// keeps the product from being rounded to float.
bool CanvasSpriteViewModel::CheckSizes() const {
  const CanvasSize board = DrawingService()->SwapChainCurrentSize();
  return static_cast<double>(board.Width) * board.Height >= PixelLimit;
}

// A zero on either side asks for the source size again; the other side is then ignored.
void CanvasSpriteViewModel::UpdateDrawingBoardSize(CanvasSize size) {
  if (size.Width == 0 || size.Height == 0)
    DrawingService()->SetUpEngine(DrawingService()->SwapChainSourceSize());
  else
    DrawingService()->SetUpEngine(size);
}

// Nothing has changed; the notifications make bound fields read the board's real size again and
// drop the refused number.
void CanvasSpriteViewModel::RefuseBoardRequest() {
  NotifyPropertyChanged("PixelWidth");
  NotifyPropertyChanged("PixelHeight");
}

void CanvasSpriteViewModel::RequestBoard(float width, float height) {
  if (!IsBoardSize(width, height)) return RefuseBoardRequest();
  UpdateDrawingBoardSize(CanvasSize(width, height));
}

// With the ratio locked, a width of 540 on a 1080 by 1920 board asks for 540 / 1080 * 1920 = 960
// as height. A result that is infinite or NaN is refused in RequestBoard.
void CanvasSpriteViewModel::SetPxWidthFromSpriteDimension(float width) {
  const CanvasSize board = DrawingService()->SwapChainCurrentSize();
  RequestBoard(width, IsSpriteDimensionLocked() ? width / board.Width * board.Height : board.Height);
}

void CanvasSpriteViewModel::SetPxHeightFromSpriteDimension(float height) {
  const CanvasSize board = DrawingService()->SwapChainCurrentSize();
  RequestBoard(IsSpriteDimensionLocked() ? height / board.Height * board.Width : board.Width, height);
}

CanvasSpriteViewModel::Task CanvasSpriteViewModel::Reset() {
  AssertUiThread();
  auto self = std::static_pointer_cast<CanvasSpriteViewModel>(shared_from_this());
  // Starting a load here also overtakes a pattern still on its way, which would otherwise cover
  // the restored picture.
  const auto ticket = textureLoads_.Start();
  const auto& resource = ResourceContext();
  Image image;
  if (resource && resource->ItemVFile)
    image = co_await ImageConverter().CreateUImage(resource->ItemVFile);
  else
    image = TransparentBoardTexture();
  if (IsDisposed() || !textureLoads_.IsLatest(ticket)) {
    image->Dispose();
    co_return;
  }
  // The mark is cleared only once the picture is there: if the load throws, the canvas still
  // counts as changed and keeps its texture and size.
  HasChanges(false);
  ShowTexture(image);
  DrawingService()->SetUpEngine(DrawingService()->SwapChainSourceSize());
}

// ---- overrides ----

CanvasSpriteViewModel::Task CanvasSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  co_await ApplyInitialSettings(std::move(resource));
}

// Centres the canvas in the area: a height of 800 in 1000 gives a top of 100. A canvas larger than
// the area gets negative offsets and overhangs equally on both sides.
void CanvasSpriteViewModel::CalculatePositions(CanvasSize area, CanvasSize, CanvasSize, CanvasSize, CanvasSize) {
  CanvasTop((area.Height - Height()) * 0.5);
  CanvasLeft((area.Width - Width()) * 0.5);
}

// The size passed in is ignored; the canvas is always fitted to the board's current size.
void CanvasSpriteViewModel::SetUwpSizes(CanvasSize) {
  SetSize(DrawingService()->SwapChainCurrentSize(), "UniformToFill", 1.0F);
}

CanvasSpriteViewModel::Task CanvasSpriteViewModel::CreateLayerItemModelAsync(Resource) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->ToolType(SpriteType());
  row->BannerType(LayerModelType::BannerSVG);
  LayerItemModel(row);
  co_return;
}

CanvasSpriteViewModel::Image CanvasSpriteViewModel::TransparentBoardTexture() {
  CanvasSize size = DrawingService()->SwapChainSourceSize();
  // Written as a negation so that NaN, which fails every comparison, also falls back to the
  // current size.
  if (!(size.Width >= 1 && size.Height >= 1)) size = DrawingService()->SwapChainCurrentSize();
  return ImageConverter().CreateUImage(std::make_shared<Inkora::BitmapInfo>(size.Width, size.Height));
}

Platform::Threading::Task<CanvasSpriteViewModel::Image> CanvasSpriteViewModel::GenerateTexture(Resource resource) {
  // A colour or gradient canvas comes without a picture.
  if (!resource || !resource->ItemVFile) co_return TransparentBoardTexture();
  co_return co_await ImageConverter().CreateUImage(resource->ItemVFile);
}

// The canvas goes in at index 0, ahead of any layers that were added before it.
CanvasSpriteViewModel::Task CanvasSpriteViewModel::AdjustAndAddDxLayer() {
  if (DrawingService()->GetDXLayersCount() > 0)
    DrawingService()->AddLayerAt(DxLayer(), 0);
  else
    DrawingService()->AddLayer(DxLayer());
  co_return;
}

void CanvasSpriteViewModel::ApplyBoardSize(const char* key, CanvasSize size) {
  // Only the Size key may carry a zero side, which UpdateDrawingBoardSize reads as a return to the
  // source size. So 0 by 0 passes for Size but is refused for CanvasInitialSize, and a negative
  // side is refused for both.
  const bool restore = std::string_view(key) == Contexts::Size && size.Width >= 0 && size.Height >= 0 &&
                       (size.Width == 0 || size.Height == 0);
  if (!restore && !IsBoardSize(size.Width, size.Height)) {
    LogRefusal(std::string("The board size of '") + key + "' is out of bounds: " + std::to_string(size.Width) + " × " +
               std::to_string(size.Height));
    return;
  }
  if (std::string_view(key) == Contexts::Size)
    UpdateDrawingBoardSize(size);
  else
    DrawingService()->SetUpEngineAndUpdateInitialSize(size);
}

CanvasSpriteViewModel::Task CanvasSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  // A key that is present with an empty value is treated like a missing one.
  auto has = [&settings](const char* key) { return settings->ContainsKey(key) && !settings->Item(key).IsEmpty(); };
  if (has(Contexts::Stretch))
    SetSize(DrawingService()->SwapChainCurrentSize(), settings->GetStringValue(Contexts::Stretch), 1.0F);
  if (has(Contexts::FirstGradientStop)) FirstGradientStop(settings->Item(Contexts::FirstGradientStop).As<Brush>());
  if (has(Contexts::SecondGradientStop)) SecondGradientStop(settings->Item(Contexts::SecondGradientStop).As<Brush>());
  // Comes after both colours, because setting either stop resets the stop position that the depth
  // writes.
  if (has(Contexts::DepthLinearGradient)) Depth(settings->GetFloatValue(Contexts::DepthLinearGradient));
  if (has(Contexts::Color)) {
    const auto color = Lumiva::Extensions::Ext::ToColor(settings->GetStringValue(Contexts::Color), 255);
    ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(color));
  }
  if (has(Contexts::Background)) {
    const std::string address = settings->GetStringValue(Contexts::Background);
    try {
      // Checked here, ahead of the load, so that a refused address is neither stored nor loaded,
      // and the remaining settings are still applied.
      PatternAddress::Check(address, AddressOrigin::Settings);
      // The field is set directly because the PatternUrl setter would start a load of its own,
      // with the address treated as a user's pick.
      SetProperty(patternUrl_, std::optional<std::string>(address), "PatternUrl");
      (void)SetPattern(address, AddressOrigin::Settings);
    } catch (const Platform::Runtime::ArgumentException&) {
      LumivaPro::Managers::LogManager::LogError(std::current_exception());
    }
  }
  // A value of another type is an invalid cast, which fails the set-up.
  if (has(Contexts::Size)) ApplyBoardSize(Contexts::Size, settings->Item(Contexts::Size).As<CanvasSize>());
  // Applied after Size, so when a resource carries both, this one has the last word on the board.
  if (has(Contexts::CanvasInitialSize))
    ApplyBoardSize(Contexts::CanvasInitialSize, settings->Item(Contexts::CanvasInitialSize).As<CanvasSize>());
  if (has(Contexts::IsTemplate) && has(Contexts::TemplateBackgroundRatio)) {
    const float ratio = settings->GetFloatValue(Contexts::TemplateBackgroundRatio);
    // Zero, negative, infinite and NaN ratios stop here, before they are used as a divisor.
    if (!std::isfinite(ratio) || !(ratio > 0)) {
      SettingsValues::LogSkipped(Contexts::TemplateBackgroundRatio, "the ratio is not above 0");
      co_return;
    }
    const CanvasSize board = CanvasValues::ActualSizeOr(DrawingService()->SwapChainCurrentSize());
    // Only the board's shorter side is reduced: on a wide board a ratio of 2 turns a height of 800
    // into 400. A square board changes the width.
    if (board.Width > board.Height)
      Height(Height() / ratio);
    else
      Width(Width() / ratio);
  }
}

}  // namespace LumivaPro::Editor

// The names given here have to match those the setters pass to SetProperty, or a binding would
// miss the change notifications.
PLATFORM_TYPE(LumivaPro::Editor::CanvasSpriteViewModel) {
  using S = LumivaPro::Editor::CanvasSpriteViewModel;
  type.Base<LumivaPro::Editor::TransformSpriteBase>();
  // What the settings panel's templates bind two-way.
  type.Property("PatternUrl", &S::PatternUrl, &S::PatternUrl);
  type.Property("Angle", &S::Angle, &S::Angle);
  type.Property("Depth", &S::Depth, &S::Depth);
  type.Property("FirstGradientStop", &S::FirstGradientStop, &S::FirstGradientStop);
  type.Property("SecondGradientStop", &S::SecondGradientStop, &S::SecondGradientStop);
}
