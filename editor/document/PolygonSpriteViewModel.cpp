/*
 * Draws a photo as outlined, filled triangles through one brush and one shared settings record.
 * GenerateTexture loads the picture, AdjustAndAddDxLayer then builds the record from it, and only
 * after that do the setters reach the drawing. Each setter stores its property, writes the record
 * and calls AddBrush, which creates the brush on first use and queues it on the layer. When a
 * drawing completes, the brush calls back to refresh the banner.
 */
#include "editor/document/PolygonSpriteViewModel.h"

#include <algorithm>
#include <cmath>

#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "engine/brushes/EffectBrushInfo.h"
#include "engine/brushes/TriangleBrush.h"
#include "engine/core/KernelNode.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/Colors.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/JsonResourcesReader.h"
#include "shell/services/ImageService.h"

namespace LumivaPro::Editor {

namespace {

using Keys = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::Graphics::Color;
using Platform::Runtime::CheckedTruncate;

// A percentage as an alpha byte; outside 0…100 it counts as the nearer end, so 120 cannot wrap.
std::uint8_t AlphaByte(float percent) {
  // The fraction is cut off, not rounded: 50 gives 127.5 and so 127, while 100 gives 255. The 0 is
  // the answer for a value that is no number, which clamp lets through.
  return CheckedTruncate<std::uint8_t>(std::clamp(percent, 0.0F, 100.0F) / 100.0F * 255.0F, 0);
}

Color WithAlpha(Color color, std::uint8_t alpha) {
  color.A = alpha;
  return color;
}

}  // namespace

PolygonSpriteViewModel::PolygonSpriteViewModel(Editor::ToolType toolType,
                                               std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                               std::shared_ptr<IDrawingServices> drawingService)
    : StaticSpriteViewModel(toolType, std::move(commonServices), std::move(drawingService)),
      strokeColor_(std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Colors::White())) {}

void PolygonSpriteViewModel::RegisterKind() {
  SpriteFactory::Register<PolygonSpriteViewModel>("PolygonSpriteViewModel");
}

// ---- set-up ----

Platform::Threading::Task<PolygonSpriteViewModel::Image> PolygonSpriteViewModel::GenerateTexture(Resource resource) {
  // The file is kept beside the decoded picture because AdjustAndAddDxLayer makes the reduced
  // photo from the file.
  file_ = resource ? resource->ItemVFile : nullptr;
  sourceImage_ = co_await ImageConverter().CreateUImage(file_);
  co_return sourceImage_;
}

// GenerateTexture must have finished first, since sourceImage_ is used here without a null check.
// The layer joins the drawing service before the first wait, so it is already there while the
// graph loads, and it has been added even if a later step throws.
PolygonSpriteViewModel::Task PolygonSpriteViewModel::AdjustAndAddDxLayer() {
  DrawingService()->AddLayer(DxLayer());
  auto info = std::make_shared<Inkora::EffectBrushInfo>();
  const auto graph = co_await Common::JsonResourcesReader::LoadEffectFromJsonAsync(GraphFile);
  if (!graph) {
    throw Platform::Runtime::InvalidOperationException(std::string("The low-poly graph ") + GraphFile +
                                                       " could not be read");
  }
  info->SetJsonPath(*graph);
  const auto context = DrawingService()->GetContext();
  Image layerImage;
  // The product is formed in double, so large sides cannot overflow an integer. A photo of 2048 ×
  // 2048 is exactly 4194304 pixels and stays whole; one of 4000 × 3000 has 12000000 and is
  // reduced.
  if (static_cast<double>(sourceImage_->PixelWidth()) * sourceImage_->PixelHeight() > LargestWholePhoto) {
    auto reduced = co_await Lumiva::Services::ImageService::GetResizedFileAsync(file_, 2);
    if (!reduced) throw Platform::Runtime::InvalidOperationException("The photo could not be reduced for the low-poly graph");
    layerImage = co_await ImageConverter().CreateUImage(reduced);
    // The layer shows the reduced photo from now on.
    sourceImage_->Dispose();
  } else {
    // Here the layer and sourceImage_ share one picture, so it must not be disposed as in the
    // other branch.
    layerImage = sourceImage_;
  }
  // The brush bakes into the layer's picture; the graph reads a copy nothing draws on.
  workImage_ = layerImage->CreateCopy(context);
  info->SourceImage(workImage_->InnerUImage());
  SetTextureImage(layerImage);
  DxLayer()->SetTexture(layerImage->InnerUImage());
  // The record is published only after the steps that wait or check for failure. Until this line
  // the setters and AddBrush find no record and leave the layer alone. CreateArray and SetDefault
  // use the member, so they have to follow it.
  polygonBrushInfo_ = info;
  CreateArray();
  info->LetUpdate(true);
  info->StrokeColor(Platform::Graphics::Colors::White());
  info->FillColor(Platform::Graphics::Colors::White());
  SetDefault();
}

// AddBrush writes the density into the first entry of this list, so the density node must stay in
// front if more parameters are added.
void PolygonSpriteViewModel::CreateArray() {
  auto node = std::make_shared<Inkora::KernelNode>();
  node->nodeName("vertexGenerator->density");
  // Made before SetDefault: the parameter holds 0 until the first AddBrush writes the density.
  node->valuenum(static_cast<float>(density_));
  polygonBrushInfo_->ParametersList({node});
}

// Writes the starting look straight into the record without queuing a drawing. The kernel density
// of 15 is what a Density of 15 would give, as 30 − 15 = 15. A density set earlier is overwritten
// here.
void PolygonSpriteViewModel::SetDefault() {
  density_ = 15;
  polygonBrushInfo_->LetUpdate(true);
  polygonBrushInfo_->EffectAlpha(1.0F);
  polygonBrushInfo_->IsCircleMode(false);
  polygonBrushInfo_->StrokeThickness(1);
}

void PolygonSpriteViewModel::SetInitialSize(float pixelWidth, float pixelHeight) {
  // A size already present on either side is kept, so a sprite that was given its size beforehand
  // is not reset to the photo's.
  if (Width() != 0 || Height() != 0) return;
  Width(pixelWidth * S());
  Height(pixelHeight * S());
}

// The row is attached before the icon is awaited, so the layer list can hold it while its picture
// is still being made. Without a resource the icon is requested for a null file.
PolygonSpriteViewModel::Task PolygonSpriteViewModel::CreateLayerItemModelAsync(Resource resource) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(SpriteType());
  LayerItemModel(row);
  // Not a conditional inside the co_await: GCC 12 destroys such a temporary twice.
  auto photo = resource ? resource->ItemVFile : nullptr;
  row->BannerWb(co_await CreateModelIcon(photo));
}

// Has to run after AdjustAndAddDxLayer: earlier, the opacities and thickness would miss the record
// and SetDefault would put the density back to 15. A key that is absent leaves its default. A text
// that is no number throws from GetFloatValue, and the settings before it stay applied.
PolygonSpriteViewModel::Task PolygonSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  if (settings->ContainsKey(Keys::Opacity)) Opacity(settings->GetFloatValue(Keys::Opacity));
  if (settings->ContainsKey(Keys::FillOpacity)) FillOpacity(settings->GetFloatValue(Keys::FillOpacity));
  if (settings->ContainsKey(Keys::StrokeOpacity)) StrokeOpacity(settings->GetFloatValue(Keys::StrokeOpacity));
  if (settings->ContainsKey(Keys::Density)) Density(settings->GetFloatValue(Keys::Density));
  if (settings->ContainsKey(Keys::Thickness)) Thickness(settings->GetFloatValue(Keys::Thickness));
}

// The brush and the graph's effect go first, then the pictures they read. Each member is tested
// because disposal can come before set-up has finished or before the first drawing.
void PolygonSpriteViewModel::DisposeAdditionalResources() {
  if (polygonBrush_) polygonBrush_->DXDispose();
  if (polygonBrushInfo_) {
    if (auto effect = polygonBrushInfo_->EffectImage(); effect && effect->IsLoaded()) effect->Unload();
  }
  if (sourceImage_) sourceImage_->Dispose();
  if (workImage_) workImage_->Dispose();
}

// ---- drawing ----

void PolygonSpriteViewModel::AddBrush() {
  // OnLoaded and the setters may call this before set-up is done; it then returns without an
  // error, and a later call does the drawing.
  if (!DxLayer() || !polygonBrushInfo_) return;
  const auto parameters = polygonBrushInfo_->ParametersList();
  if (parameters.empty()) throw Platform::Runtime::ArgumentOutOfRangeException("ParametersList", "The parameter list is empty");
  // The list may be a copy, but its nodes are shared, so this write reaches the record.
  parameters.front()->valuenum(static_cast<float>(density_));
  if (!polygonBrush_) {
    polygonBrush_ = std::make_shared<Inkora::PolygonTest>(polygonBrushInfo_);
    // The sprite owns the brush and the brush owns this callback, so a strong pointer would keep
    // both alive for ever. Taking it needs a sprite that is already held by a shared_ptr.
    std::weak_ptr<PolygonSpriteViewModel> weak = std::static_pointer_cast<PolygonSpriteViewModel>(shared_from_this());
    polygonBrush_->drawCompleted([weak] {
      auto self = weak.lock();
      if (!self || self->IsDisposed()) return;
      // Lowers the flag that set-up and SetDensity raise. Changes of thickness, opacity or colour
      // do not raise it again.
      self->polygonBrushInfo_->LetUpdate(false);
      self->UpdateBanner();
    });
  }
  const auto& waiting = DxLayer()->Brushes();
  // Several changes before one drawing therefore cost a single pass: a slider moved through 5, 6
  // and 7 leaves one waiting brush, which draws with 7.
  if (std::find(waiting.begin(), waiting.end(), polygonBrush_) != waiting.end()) {
    // The waiting brush reads the record when it draws.
    DxLayer()->DrawNeeded();
    return;
  }
  DxLayer()->AddBrush(polygonBrush_);
}

// ---- settings ----

void PolygonSpriteViewModel::Density(float value) {
  // The property keeps the value as given, fraction included, while SetDensity derives the whole
  // number for the graph.
  SetProperty(polygonDensity_, value, "Density");
  SetDensity(value);
}

void PolygonSpriteViewModel::SetDensity(float density) {
  // The component takes values below 1 as 1; one that is no number keeps the last.
  density_ = CheckedTruncate<std::int32_t>(30.0F - density, density_);
  if (!polygonBrushInfo_) return;
  polygonBrushInfo_->FillChanged(false);
  polygonBrushInfo_->LetUpdate(true);
  AddBrush();
}

void PolygonSpriteViewModel::Thickness(float value) {
  SetProperty(thickness_, value, "Thickness");
  if (!polygonBrushInfo_) return;
  // The record takes whole numbers, so 2.9 is drawn as 2. A value that cannot be converted keeps
  // the thickness already in the record.
  polygonBrushInfo_->StrokeThickness(CheckedTruncate<std::int32_t>(value, polygonBrushInfo_->StrokeThickness()));
  AddBrush();
}

void PolygonSpriteViewModel::StrokeOpacity(float value) {
  SetProperty(strokeOpacity_, value, "StrokeOpacity");
  // A value that is no number stays in the property but must not reach the record, where it would
  // turn into an alpha of 0.
  if (!polygonBrushInfo_ || std::isnan(value)) return;
  polygonBrushInfo_->StrokeColor(WithAlpha(polygonBrushInfo_->StrokeColor(), AlphaByte(value)));
  AddBrush();
}

void PolygonSpriteViewModel::FillOpacity(float value) {
  SetProperty(fillOpacity_, value, "FillOpacity");
  if (!polygonBrushInfo_ || std::isnan(value)) return;
  // The percentage goes in twice: as the fill colour's alpha and as the strength of the whole
  // effect. A value of 50 writes 127 here and 0.5 on the next line.
  polygonBrushInfo_->FillColor(WithAlpha(polygonBrushInfo_->FillColor(), AlphaByte(value)));
  polygonBrushInfo_->EffectAlpha(std::clamp(value, 0.0F, 100.0F) / 100.0F);
  AddBrush();
}

void PolygonSpriteViewModel::StrokeColor(Brush value) {
  SetProperty(strokeColor_, std::move(value), "StrokeColor");
  if (!polygonBrushInfo_ || !strokeColor_) return;
  // The whole colour is replaced, alpha included, so an opacity meant to last has to be set after
  // the colour. A null brush is stored in the property but leaves the record's colour as it was.
  polygonBrushInfo_->StrokeColor(strokeColor_->Color());
  AddBrush();
}

void PolygonSpriteViewModel::SetColor(const Brush& brush) {
  if (!polygonBrushInfo_ || !brush) return;
  // Only the fill colour changes; the EffectAlpha written by FillOpacity stays.
  polygonBrushInfo_->FillColor(brush->Color());
  AddBrush();
}

}  // namespace LumivaPro::Editor

// The property names are the same texts the setters pass to SetProperty, so a rename has to change
// both.
PLATFORM_TYPE(LumivaPro::Editor::PolygonSpriteViewModel) {
  using S = LumivaPro::Editor::PolygonSpriteViewModel;
  type.Base<LumivaPro::Editor::StaticSpriteViewModel>();
  // What the settings panel's templates bind two-way.
  type.Property("Density", &S::Density, &S::Density);
  type.Property("Thickness", &S::Thickness, &S::Thickness);
  type.Property("StrokeOpacity", &S::StrokeOpacity, &S::StrokeOpacity);
  type.Property("FillOpacity", &S::FillOpacity, &S::FillOpacity);
  type.Property("StrokeColor", &S::StrokeColor, &S::StrokeColor);
}
