/*
 * Makes a resource's file into an engine image, puts the sprite's layer into the document and
 * carries the resource's initial settings over to the sprite's size, place and look. Settings that
 * hold several numbers arrive as text split at single blanks, and pixel measures are multiplied by
 * the swap-chain scale to become view units. Crop goes the other way, from view units to texture
 * pixels. The row model, the mirror settings and Crop all work on the layer, so it must exist
 * before they run.
 */
#include "editor/document/ImageSpriteViewModel.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/SettingsValues.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "engine/core/Layer.h"
#include "platform/globalization/NumberText.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Editor {

namespace {

using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::UI::ManipulationModes;

// Split at each single space, as the template parser joins its numbers.
std::vector<std::string_view> Parts(const std::string& text) {
  return SettingsValues::Parts(text, NumberSeparator::SingleBlank);
}

// Infinity and NaN are refused as well, since either would spread through the arithmetic for
// position and size.
float FiniteNumber(std::string_view text) {
  const float value = Platform::Globalization::ParseInvariantFloat(text);
  if (!std::isfinite(value))
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' is no finite number");
  return value;
}

}  // namespace

ImageSpriteViewModel::ImageSpriteViewModel(Editor::ToolType toolType,
                                           std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                           std::shared_ptr<IDrawingServices> drawingService)
    : TransformSpriteBase(toolType, std::move(commonServices), std::move(drawingService)) {
  CanAlignBtn(false);
  // While this constructor runs, an override in a derived class is not reached; the qualified name
  // makes that explicit.
  ImageSpriteViewModel::Activate();
}

void ImageSpriteViewModel::RegisterKind() {
  SpriteFactory::Register("ImageSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                      SpriteFactory::Drawing drawing) {
    return std::make_shared<ImageSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

void ImageSpriteViewModel::Activate() { ShowTransformHandles(); }

void ImageSpriteViewModel::Deactivate() { SwitchFrameOff(); }

void ImageSpriteViewModel::FixFrame() {
  CanAlignBtn(false);
  CanExpandBtn(false);
  CanRotationBtn(false);
  CanSkewBtn(false);
  Mode(Modes::ObjectMode);
  ManipulationMode(ManipulationModes::None);
}

// With a scale of 0.25, a picture 4000 pixels wide gets a Width of 1000.
void ImageSpriteViewModel::SetNaturalSize(float pixelWidth, float pixelHeight) {
  const float s = CanvasValues::SwapChainScaleStatic();
  Width(pixelWidth * s);
  Height(pixelHeight * s);
}

ImageSpriteViewModel::Task ImageSpriteViewModel::CreateLayerItemModelAsync(Resource resource) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->LayerTitleKey(resource ? resource->LayerItemTitle : std::nullopt);
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(SpriteType());
  // The icon is drawn from the layer's present texture, not from the resource's file, so the
  // texture must be in place by now.
  row->BannerWb(ImageConverter().CreateIcon(Inkor::UImage::CreateUImage(DxLayer()->GetTexture())));
  LayerItemModel(row);
  co_return;
}

Platform::Threading::Task<ImageSpriteViewModel::Image> ImageSpriteViewModel::GenerateTexture(Resource resource) {
  if (!resource || !resource->ItemVFile) throw Platform::Runtime::ArgumentNullException({}, "VFile is null");
  if (resource->IsSvg) {
    // Converted once: a later set-up from this resource (a reset, a duplicate) loads the PNG.
    resource->ItemVFile = co_await ImageConverter().ConvertSvgToPng(resource->ItemVFile);
    // Cleared only once the conversion has succeeded: if it throws, the resource keeps both its
    // SVG file and this flag, and a later set-up converts again.
    resource->IsSvg = false;
  }
  co_return co_await ImageConverter().CreateUImage(resource->ItemVFile);
}

ImageSpriteViewModel::Task ImageSpriteViewModel::AdjustAndAddDxLayer() {
  DrawingService()->AddLayer(DxLayer());
  co_return;
}

ImageSpriteViewModel::Task ImageSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  // The order matters where keys overlap: PositionAndSize runs after Stretch, so its width and
  // height are the ones that remain when both are present. If a key throws, the settings applied
  // before it stay.
  if (settings->ContainsKey(Contexts::Stretch)) ApplyStretch(settings->GetStringValue(Contexts::Stretch));
  if (settings->ContainsKey(Contexts::Opacity)) Opacity(settings->GetFloatValue(Contexts::Opacity));
  if (settings->ContainsKey(Contexts::BlendingMode)) BlendMode(settings->GetStringValue(Contexts::BlendingMode));
  if (settings->ContainsKey(Contexts::Rotate)) Rotate(settings->GetFloatValue(Contexts::Rotate));
  if (settings->ContainsKey(Contexts::PositionAndSize))
    ApplyPositionAndSize(settings->GetStringValue(Contexts::PositionAndSize));
  // Presence alone flips: the stored value is not read.
  if (settings->ContainsKey(Contexts::MirrorHorizontal)) DxLayer()->FlipHorizontal();
  if (settings->ContainsKey(Contexts::MirrorVertical)) DxLayer()->FlipVertical();
  if (settings->ContainsKey(Contexts::Color)) {
    const auto color = Lumiva::Extensions::Ext::ToColor(settings->GetStringValue(Contexts::Color), 255);
    ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(color));
  }
}

// The first part names the stretch and the optional second part is a percentage: a second part of
// "80" gives a factor of 0.8, while a missing one gives 1.
void ImageSpriteViewModel::ApplyStretch(const std::string& text) {
  const auto parts = Parts(text);
  float percentage = 100;
  double parsed = 0;
  // 0, a text that is no number and a number that is not finite all count as 100.
  if (parts.size() > 1 && Platform::Globalization::TryParseInvariantDouble(parts[1], parsed) && std::isfinite(parsed) &&
      parsed != 0)
    percentage = static_cast<float>(parsed);
  SetSize(DrawingService()->SwapChainCurrentSize(), std::string(parts[0]), percentage / 100.0F);
}

void ImageSpriteViewModel::ApplyPositionAndSize(const std::string& text) {
  const auto parts = Parts(text);
  // Parts beyond the fourth are ignored.
  if (parts.size() < 4)
    throw Platform::Runtime::ArgumentOutOfRangeException("PositionAndSize", "'" + text + "' has fewer than four numbers");
  // All four numbers are parsed before any property is set, so a malformed one leaves the sprite's
  // place and size as they were.
  const float left = FiniteNumber(parts[0]);
  const float top = FiniteNumber(parts[1]);
  const float width = FiniteNumber(parts[2]);
  const float height = FiniteNumber(parts[3]);
  const CanvasSize swapChain = DrawingService()->SwapChainCurrentSize();
  const float s = CanvasValues::SwapChainScaleStatic();
  // The text measures from the swap chain's top left corner, whereas CanvasTop and CanvasLeft are
  // offsets from the centred position. In a swap chain 1000 high, a picture 200 high is centred at
  // top 400; a top of 450 is therefore an offset of 50, or 25 at a scale of 0.5.
  CanvasTop((top - (swapChain.Height * 0.5 - height * 0.5)) * s);
  CanvasLeft((left - (swapChain.Width * 0.5 - width * 0.5)) * s);
  Height(height * s);
  Width(width * s);
}

void ImageSpriteViewModel::Crop(float x, float y, float width, float height) {
  // View units per texture pixel, separately for each axis because the sprite may be stretched
  // unevenly. A Width of 500 over 1000 texture pixels gives 0.5, so x 100 and width 150 become
  // left 200 and right 500.
  const float sx = Width() / DxLayer()->TexturePixelWidth();
  const float sy = Height() / DxLayer()->TexturePixelHeight();
  const float left = x / sx;
  const float top = y / sy;
  ImageConverter().CropImage(DxLayer(), left, top, left + width / sx, top + height / sy);
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ImageSpriteViewModel) {
  using S = LumivaPro::Editor::ImageSpriteViewModel;
  type.Base<LumivaPro::Editor::TransformSpriteBase>();
  // What the settings panel's templates bind two-way.
  type.Property("Thickness", &S::Thickness, &S::Thickness);
  // The registered names equal those the setters pass to SetProperty, so bindings and change
  // notices refer to the same property.
  type.Property("StrokeColorBrush", &S::StrokeColorBrush, &S::StrokeColorBrush);
}
