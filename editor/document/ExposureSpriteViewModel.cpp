/*
 * A sprite that shows a file's picture on its layer and styles it from the settings of its
 * resource. SetImage is the main path: it loads the picture, drops it if the sprite has moved on
 * meanwhile, puts it on the layer, runs ApplyInitialSettings and centres the result.
 * ApplySettingsOnSprite applies only blend mode, colorize, Bw and opacity, leaving size and
 * mirroring alone. The load tickets and the mirror flag outlast a single picture, so repeated
 * SetImage calls depend on them.
 */
#include "editor/document/ExposureSpriteViewModel.h"

#include <cmath>

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/SettingsValues.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"

namespace LumivaPro::Editor {

namespace {
using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
}  // namespace

ExposureSpriteViewModel::ExposureSpriteViewModel(Editor::ToolType toolType,
                                                 std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                                 std::shared_ptr<IDrawingServices> drawingService)
    : ImageSpriteViewModel(toolType, std::move(commonServices), std::move(drawingService)) {
  FixFrame();
}

void ExposureSpriteViewModel::RegisterKind() {
  SpriteFactory::Register("ExposureSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                         SpriteFactory::Drawing drawing) {
    // The sprite must be owned by a shared_ptr, because SetImage calls shared_from_this.
    return std::make_shared<ExposureSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

// A key that is absent leaves the sprite's current value as it is, and a null resource or one
// without settings changes nothing.
ExposureSpriteViewModel::Task ExposureSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  if (settings->ContainsKey(Contexts::BlendingMode)) BlendMode(settings->GetStringValue(Contexts::BlendingMode));
  if (settings->ContainsKey(Contexts::Colorize)) Colorize(settings->GetFloatValue(Contexts::Colorize));
  if (settings->ContainsKey(Contexts::BW)) Bw(settings->GetBoolValue(Contexts::BW));
  if (settings->ContainsKey(Contexts::Opacity)) Opacity(settings->GetFloatValue(Contexts::Opacity));
}

ExposureSpriteViewModel::Task ExposureSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  if (settings->ContainsKey(Contexts::BlendingMode)) BlendMode(settings->GetStringValue(Contexts::BlendingMode));
  // Flipping toggles, and the keys come again with every picture: the mirror is applied once.
  if (settings->ContainsKey(Contexts::MirrorHorizontal) && !isMirrored_) {
    DxLayer()->FlipHorizontal();
    isMirrored_ = true;
  }
  if (settings->ContainsKey(Contexts::Colorize)) Colorize(settings->GetFloatValue(Contexts::Colorize));
  if (settings->ContainsKey(Contexts::BW)) Bw(settings->GetBoolValue(Contexts::BW));
  if (settings->ContainsKey(Contexts::Opacity)) Opacity(settings->GetFloatValue(Contexts::Opacity));
  // The whole text names the stretch: one that carries a percentage matches none and keeps the size.
  if (settings->ContainsKey(Contexts::Stretch))
    SetSize(DrawingService()->SwapChainCurrentSize(), settings->GetStringValue(Contexts::Stretch), 1.0F);
  // Runs after the stretch, so it multiplies the size the stretch has set: a width of 800 with a
  // coefficient of 0.5 becomes 400. Zero, negative, infinite and NaN values are logged and leave
  // the size alone.
  if (settings->ContainsKey(Contexts::Coefficient)) {
    const float c = settings->GetFloatValue(Contexts::Coefficient);
    if (std::isfinite(c) && c > 0) {
      Width(c * Width());
      Height(c * Height());
    } else {
      SettingsValues::LogSkipped(Contexts::Coefficient, "the coefficient is not above 0");
    }
  }
  // Read but not applied: nothing places the picture by it.
  if (settings->ContainsKey(Contexts::Position) &&
      !SettingsValues::TwoNumbers(settings->GetStringValue(Contexts::Position), NumberSeparator::WhiteSpace))
    SettingsValues::LogSkipped(Contexts::Position, "it does not hold two numbers");
}

ExposureSpriteViewModel::Task ExposureSpriteViewModel::SetImage(std::shared_ptr<Lumiva::IO::VFile> file) {
  AssertUiThread();
  // Keeps the sprite alive across the awaits below, even if its last other owner lets go during
  // the load.
  auto self = std::static_pointer_cast<ExposureSpriteViewModel>(shared_from_this());
  if (!file) {
    // A missing file is logged, not thrown: the task ends normally and the picture already shown
    // stays.
    LumivaPro::Managers::LogManager::LogError(
        std::make_exception_ptr(Platform::Runtime::ArgumentNullException("file", "The exposure picture has no file")));
    co_return;
  }
  // Taken before the await so that overlapping loads can be told apart. If A starts, then B, and A
  // finishes last, A's ticket is no longer the latest and its picture is dropped.
  const auto ticket = imageLoads_.Start();
  Image image;
  try {
    image = co_await ImageConverter().CreateUImage(file);
  } catch (...) {
    LumivaPro::Managers::LogManager::LogError(std::current_exception());
    co_return;
  }
  // The sprite may have been disposed, given a newer file or lost its layer during the await.
  // Nothing else holds the new picture yet, so it has to be disposed here.
  if (IsDisposed() || !imageLoads_.IsLatest(ticket) || !DxLayer()) {
    image->Dispose();
    co_return;
  }
  const auto pixelWidth = static_cast<float>(image->PixelWidth());
  const float pixelHeight = image->PixelHeight();
  if (LayerItemModel()) LayerItemModel()->BannerWb(ImageConverter().CreateIcon(image));
  // The new picture's size and texture are in place before the initial settings run, so stretch
  // and coefficient act on this picture and not on the one before.
  SetNaturalSize(pixelWidth, pixelHeight);
  auto& layer = *DxLayer();
  layer.Height(pixelHeight);
  layer.Width(pixelWidth);
  SetTextureImage(image);
  layer.SetTexture(image->InnerUImage());
  co_await ApplyInitialSettings(ResourceContext());
  // Only the values move: the frame places the layer where they say.
  const CanvasSize board = CanvasValues::ActualSizeOr(DrawingService()->SwapChainCurrentSize());
  // Must follow the settings, which can change Width and Height. On a board 1000 wide a sprite of
  // 400 gets 500 - 200 = 300, and one of 1200 gets -100, overhanging both sides equally.
  CanvasLeft(board.Width * 0.5 - Width() * 0.5);
  CanvasTop(board.Height * 0.5 - Height() * 0.5);
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ExposureSpriteViewModel) { type.Base<LumivaPro::Editor::ImageSpriteViewModel>(); }
