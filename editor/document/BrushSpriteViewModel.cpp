/*
 * Paints strokes of repeated stamp textures onto a companion layer above the sprite's own blank
 * layer. Choosing a pen clears the old one, then loads textures into uImageList_ and sets the
 * sliders. A press creates the layer and brush if needed, moves add samples, and a release ends
 * the brush or discards it when the pointer is off the sprite. Sliders, pens and strokes meet in
 * the shared imageBrushInfo_. Pen loading is asynchronous, so each load carries a request number
 * and stops once a newer one exists.
 */
#include "editor/document/BrushSpriteViewModel.h"

#include <algorithm>
#include <cmath>

#include "editor/document/BlendModeNames.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/ImageBrushInfo.h"
#include "engine/brushes/ImageNewBrush.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "network/records/Stamp.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/json/Document.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/LogManager.h"

namespace LumivaPro::Editor {

namespace {

using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Network::BrushCategory;
using Platform::Runtime::CheckedTruncate;

constexpr const char* BrushFolder = "ms-appx:///Assets\\Brushes\\";
constexpr Platform::Graphics::Color White{255, 255, 255, 255};
// These numbers go to the engine's BrushMode unchanged. In each of the three modes a press needs
// at least one loaded texture.
constexpr std::int32_t ArtisticMode = 0;
constexpr std::int32_t DottedMode = 2;
constexpr std::int32_t DrawingMode = 3;

// x truncated to a whole number and back, as the catalogue's values are taken; a value that is
// no finite number counts as 0.
float Whole(double x) { return static_cast<float>(CheckedTruncate<std::int32_t>(x, 0)); }

void LogFailure(const std::string& message) {
  // The logger takes an exception pointer, so the message is wrapped in one; nothing is thrown.
  Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::InvalidOperationException(message)));
}

// A dotted pen's resource entry: a JSON text naming a packaged texture.
std::optional<std::string> EntryText(const Platform::Json::RawJson& entry) {
  try {
    const auto document = Platform::Json::Document::Parse(entry.Text);
    if (document.IsEmpty()) return std::nullopt;
    const auto root = document.Root();
    // The text "dot.png" with its JSON quotes gives dot.png; a number, an object or broken JSON
    // gives no name.
    if (root.GetKind() != Platform::Json::Node::Kind::String) return std::nullopt;
    return root.GetString();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

BrushSpriteViewModel::BrushSpriteViewModel(Editor::ToolType toolType,
                                           std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                           std::shared_ptr<IDrawingServices> drawingService)
    : StaticSpriteViewModel(toolType, std::move(commonServices), std::move(drawingService)),
      imageBrushInfo_(std::make_shared<Inkora::ImageBrushInfo>()) {
  // Starting values for a sprite without a pen; a chosen pen replaces spacing and size.
  IsSettingsBasedResource(true);
  Mode(Modes::ObjectMode);
  imageBrushInfo_->Spacing(20);
  imageBrushInfo_->Size(20);
  imageBrushInfo_->RandomValueForDrawing();
  imageBrushInfo_->TextureCount(-1);
}

BrushSpriteViewModel::~BrushSpriteViewModel() = default;

void BrushSpriteViewModel::RegisterKind() {
  // The factory finds this kind by the string, so it has to match the name callers ask for.
  SpriteFactory::Register("BrushSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                      SpriteFactory::Drawing drawing) {
    return std::make_shared<BrushSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

std::int32_t BrushSpriteViewModel::ResizingScale() const {
  const CanvasSize size = DrawingService()->SwapChainCurrentSize();
  // The limit is 2048 x 2048 pixels. A board of exactly that size keeps scale 1, while 3840 x 2160
  // = 8294400 gives 2, and strokes are then drawn at half resolution.
  return static_cast<double>(size.Width) * size.Height > 4194304.0 ? 2 : 1;
}

// ---- stroke input ----

std::shared_ptr<Inkora::Touch> BrushSpriteViewModel::SampleAt(Platform::UI::Point point, float width,
                                                               float height) const {
  // Maps a point on the sprite to a pixel of the stroke texture. On a 4000 x 2000 board the scale
  // is 2; with a sprite 1000 wide, x = 500 gives 500 / 2 / (1000 / 4000) = 1000, the middle of the
  // 2000 pixel wide stroke texture.
  const double scale = ResizingScale();
  const double x = point.X / scale / (width / DxLayer()->TexturePixelWidth());
  const double y = point.Y / scale / (height / DxLayer()->TexturePixelHeight());
  // A sprite of no size has no place for a sample.
  if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
  auto touch = std::make_shared<Inkora::Touch>();
  touch->Point({static_cast<float>(x), static_cast<float>(y)});
  return touch;
}

// Begins a stroke. The stroke layer is made here on first use, even if the pointer turns out to be
// off the sprite.
void BrushSpriteViewModel::DrawBrushesPress(Platform::UI::Point point) {
  AssertUiThread();
  if (IsDisposed()) return;
  imageBrushInfo_->IsReleased(false);
  const float width = Width(), height = Height();
  if (!drawLayer_) DrawLayers();
  imageBrushInfo_->ParentLayer(drawLayer_);
  if (!IsPointerOnSprite()) return;
  if (!imageBrush_) imageBrush_ = std::make_shared<Inkora::ImageNewBrush>(imageBrushInfo_);
  if (brushMode_ == ArtisticMode || brushMode_ == DottedMode || brushMode_ == DrawingMode) {
    // A pen whose textures are still loading, or that has none, draws nothing.
    if (uImageList_.empty()) return;
    StampSetUp();
  }
  HasChanges(true);
  // Only the first press seeds the stroke. A second one raises the count to 2, and DrawBrushesMove
  // then ignores movement until the count is reset.
  if (++touchCount_ != 1) return;
  drawLayer_->ClearAllBrushes();
  if (auto sample = SampleAt(point, width, height)) imageBrush_->Add(std::move(sample));
  drawLayer_->AddBrush(imageBrush_);
}

void BrushSpriteViewModel::ProcessDrawing(bool isInContact) {
  AssertUiThread();
  if (uImageList_.empty() || IsDisposed()) return;
  if (!IsPointerOnSprite()) {
    // Leaving the sprite discards the running stroke instead of ending it at the edge.
    ClearDrawing();
    return;
  }
  if (!imageBrush_ && isInContact) {
    // Coming back in contact starts a new stroke; the count must be 0 for the press to be taken as
    // the first.
    touchCount_ = 0;
    DrawBrushesPress(MouseCurrentPointOnThis());
  }
  DrawBrushesMove(MouseCurrentPointOnThis());
}

void BrushSpriteViewModel::DrawBrushesMove(Platform::UI::Point point) {
  // Samples are taken only between a first press and its release.
  if (touchCount_ != 1 || !imageBrush_) return;
  if (auto sample = SampleAt(point, Width(), Height())) imageBrush_->Add(std::move(sample));
}

void BrushSpriteViewModel::DrawBrushesRelease() {
  AssertUiThread();
  if (!IsPointerOnSprite()) {
    ClearDrawing();
    return;
  }
  touchCount_ = 0;
  imageBrushInfo_->IsReleased(true);
  if (!imageBrush_) return;
  // The completion handler can run after the sprite is gone, so it holds the sprite weakly; it
  // keeps the brush info itself because it calls into it.
  std::weak_ptr<BrushSpriteViewModel> weak = std::static_pointer_cast<BrushSpriteViewModel>(shared_from_this());
  imageBrush_->drawCompleted([weak, info = imageBrushInfo_] {
    auto self = weak.lock();
    if (!self || self->IsDisposed()) return;
    info->CheckStateBitmalList();
    self->UpdateBanner();
  });
  // Called after the handler is attached, so that the completion cannot slip past it.
  imageBrush_->End();
  if (drawLayer_) drawLayer_->IsDrawNeeded(true);
  // The layer still holds the brush until it is drawn; dropping it here makes the next press
  // create a fresh one.
  imageBrush_.reset();
}

void BrushSpriteViewModel::StartDrawing() {
  if (uImageList_.empty()) return;
  DrawBrushesPress(MouseCurrentPointOnThis());
}

void BrushSpriteViewModel::EndDrawing() {
  if (uImageList_.empty()) return;
  DrawBrushesRelease();
}

void BrushSpriteViewModel::ReCreateBrush() {
  // Makes the press below count as a first one. An existing imageBrush_ is reused, and a new one
  // is made only if there is none.
  touchCount_ = 0;
  DrawBrushesPress(MouseCurrentPointOnThis());
}

void BrushSpriteViewModel::ClearDrawing() {
  // Without a stroke layer no stroke was ever begun.
  if (!drawLayer_) return;
  if (imageBrush_) {
    imageBrush_->End();
    // Discarded: the stroke leaves the layer before it is baked, so neither its pixels nor a
    // history state stay behind. Other brushes waiting there keep their place.
    std::vector<std::shared_ptr<Inkora::Brush>> others;
    for (const auto& brush : drawLayer_->Brushes())
      if (brush != imageBrush_) others.push_back(brush);
    drawLayer_->ClearAllBrushes();
    for (auto& brush : others) drawLayer_->AddBrush(std::move(brush));
  }
  imageBrush_.reset();
  drawLayer_->IsDrawNeeded(true);
  // Leaves the same state as a normal release: no brush, a count of 0 and the released flag set,
  // so the next press starts cleanly.
  touchCount_ = 0;
  imageBrushInfo_->IsReleased(true);
}

// ---- stroke layer and stamps ----

void BrushSpriteViewModel::DrawLayers() {
  // The layer covers the whole swap chain while its texture is divided by the scale: at scale 2 a
  // 4000 x 2000 board gets a 2000 x 1000 texture stretched over it. SampleAt relies on this ratio.
  const CanvasSize size = DrawingService()->SwapChainCurrentSize();
  const auto scale = static_cast<float>(ResizingScale());
  auto layer = std::make_shared<Inkora::Layer>();
  layer->IsCenterTranslation(DxLayer()->IsCenterTranslation());
  layer->Width(size.Width);
  layer->Height(size.Height);
  layer->TranslationX(DxLayer()->TranslationX());
  layer->TranslationY(DxLayer()->TranslationY());
  auto image = ImageConverter().CreateUImage(std::make_shared<Inkora::BitmapInfo>(
      std::floor(size.Width / scale), std::floor(size.Height / scale)));
  layer->SetTexture(image->InnerUImage());
  // A blend mode chosen before the first press was only remembered, and is applied now.
  if (layerBlendMode_) layer->BlendMode(*layerBlendMode_);
  drawLayerImage_ = std::move(image);
  // Paired with RemoveCompanionLayer in DisposeAdditionalResources.
  AddCompanionLayer(layer);
  drawLayer_ = std::move(layer);
  imageBrushInfo_->ParentLayer(drawLayer_);
}

void BrushSpriteViewModel::StampSetUp() {
  if (!imageBrush_) return;
  // The size SetBrushSize computed last; a slider change therefore reaches the stamp's width and
  // height at the next setup.
  const float keep = imageBrushInfo_->KeepSizeWidth();
  // Spacing is a share of the stamp's width, cut to whole pixels: width 50 at 0.25 gives 12. Width
  // 3 at 0.25 would give 0, which is raised to 1 so that stamps keep a distance.
  const auto spacing = CheckedTruncate<std::int32_t>(static_cast<double>(keep) * spacingCalculation_, 0);
  imageBrushInfo_->Spacing(spacing == 0 ? 1.0F : static_cast<float>(spacing));
  imageBrushInfo_->Width(keep);
  imageBrushInfo_->Height(keep);
  for (const auto& texture : uImageList_) imageBrush_->AddTexture(texture->InnerUImage());
}

// The file is ignored, because the textures come from uImageList_ and are handed to the current
// brush again.
BrushSpriteViewModel::Task BrushSpriteViewModel::SetImage(std::shared_ptr<Lumiva::IO::VFile>) {
  StampSetUp();
  co_return;
}

// ---- history ----

void BrushSpriteViewModel::StepHistory(bool undo) {
  AssertUiThread();
  if (!drawLayer_ || IsDisposed()) return;
  // Undo and redo travel as a brush put on the layer, so the change happens when the layer draws
  // it. That is why the banner is refreshed from the completion handler and not here.
  auto brush = std::make_shared<Inkora::ImageNewBrush>(imageBrushInfo_);
  if (undo) {
    brush->UndoState();
  } else {
    brush->RedoState();
  }
  drawLayer_->AddBrush(brush);
  std::weak_ptr<BrushSpriteViewModel> weak = std::static_pointer_cast<BrushSpriteViewModel>(shared_from_this());
  brush->drawCompleted([weak] {
    if (auto self = weak.lock(); self && !self->IsDisposed()) self->UpdateBanner();
  });
}

void BrushSpriteViewModel::Undo() { StepHistory(true); }
void BrushSpriteViewModel::Redo() { StepHistory(false); }

void BrushSpriteViewModel::Reset() {
  AssertUiThread();
  if (!drawLayer_ || IsDisposed()) return;
  const auto context = DrawingService()->GetContext();
  constexpr Platform::Graphics::Color transparent{};
  // Clears the texture directly, unlike StepHistory, so the banner can be refreshed in the same
  // call.
  drawLayer_->Clear(context, transparent);
  // The info may point at another layer than the stroke layer; the comparison avoids clearing the
  // same one twice.
  if (const auto parent = imageBrushInfo_->ParentLayer(); parent && parent != drawLayer_) parent->Clear(context, transparent);
  imageBrushInfo_->ClearBitmaps();
  // Puts back the value the constructor set.
  imageBrushInfo_->TextureCount(-1);
  UpdateBanner();
}

// ---- pens ----

BrushSpriteViewModel::Task BrushSpriteViewModel::ApplySettingsOnSprite(Resource resource) {
  AssertUiThread();
  // Makes any pen still loading outdated: its next IsCurrent check fails and it adds no more
  // textures.
  const std::uint64_t request = ++penRequest_;
  const Stamp stamp = resource ? resource->Stamp : nullptr;
  if (ResourceContext()) ResourceContext()->Stamp = stamp;
  // Runs before anything is awaited, so the old pen cannot draw while the new one loads. With no
  // stamp the list stays empty and StartDrawing does nothing.
  ClearPen();
  if (!stamp) co_return;
  switch (stamp->BrushCategory) {
    case BrushCategory::Artistic:
      co_await ArtisticPen(stamp, request);
      break;
    case BrushCategory::Dotted:
      co_await DottedPen(stamp, request);
      break;
    case BrushCategory::Drawing:
    // Erasers load like drawing pens; DrawingPen tells the two apart.
    case BrushCategory::BrushesErase:
      co_await DrawingPen(stamp, request);
      break;
  }
}

// Takes back what an earlier pen may have switched: the gradient, the orientation, the colouring
// and the eraser's IsDraw(false).
void BrushSpriteViewModel::ClearPen() {
  if (!imageBrushInfo_) return;
  imageBrushInfo_->IsGradient(false);
  imageBrushInfo_->AutoOrient(false);
  imageBrushInfo_->NeedToBeColored(true);
  imageBrushInfo_->IsDraw(true);
  imageBrushInfo_->BrushColor(White);
  penColor_ = White;
  uImageList_.clear();
}

void BrushSpriteViewModel::SpriteSettingsUpdate(const LumivaPro::Network::Stamp& stamp) {
  // Goes through the property setters so that both the bound sliders and the engine info follow.
  // Values lose their fraction, 12.7 becoming 12; Squish alone keeps it.
  BrushSize(Whole(stamp.Size));
  HueJitter(Whole(stamp.HueJitter));
  Scatter(Whole(stamp.Scatter));
  Squish(static_cast<float>(stamp.Squish));
  AngleJitter(Whole(stamp.AngleJitter));
  SizeJitter(Whole(stamp.SizeJitter));
  Opacity(Whole(stamp.Opacity));
  BrushAngle(Whole(stamp.Angle));
  Spacing(Whole(stamp.Spacing));
  AutoOrient(stamp.AutoOrient);
}

// The name is taken by value because the coroutine can outlive the caller's string. A refused name
// gives null, so callers test the image.
Platform::Threading::Task<BrushSpriteViewModel::Image> BrushSpriteViewModel::PackagedTexture(std::string name) {
  // The name comes from a catalogue: one that would leave the brush folder gives no texture.
  if (!Platform::Storage::PathResolver::TryRelative(name)) {
    LogFailure("The brush texture '" + name + "' lies outside the brush folder");
    co_return nullptr;
  }
  co_return co_await ImageConverter().CreateUImage(std::make_shared<Lumiva::IO::VFile>(BrushFolder + name));
}

BrushSpriteViewModel::Task BrushSpriteViewModel::DrawingPen(Stamp stamp, std::uint64_t request) {
  SelectedResourceName("Drawing");
  brushMode_ = DrawingMode;
  imageBrushInfo_->BrushMode(DrawingMode);
  SpriteSettingsUpdate(*stamp);
  if (stamp->BrushCategory == BrushCategory::BrushesErase) {
    // ClearPen set this to true for the new pen, so only erasers need to change it.
    imageBrushInfo_->IsDraw(false);
    SelectedResourceName("EraserBrush");
  }
  const std::string name = stamp->ShapeResource.value_or("") + ".png";
  auto image = co_await PackagedTexture(name);
  // A newer pen has already emptied the list; adding this texture would mix two pens.
  if (!IsCurrent(request)) co_return;
  if (image) uImageList_.push_back(image);
  // Spacing relative to the stamp's own size; a stamp of no size keeps the slider's spacing.
  const double relative = stamp->Spacing / stamp->Size;
  // Replaces the spacing SpriteSettingsUpdate derived from the slider: Spacing 10 and Size 40 give
  // 0.25 here instead of 10 / 100 = 0.1.
  if (std::isfinite(relative)) SpacingCalculation(static_cast<float>(relative));
  if (image) SelectedBrushVFile(std::make_shared<Lumiva::IO::VFile>(BrushFolder + name));
  // May be null before the first press, which sets the parent again.
  imageBrushInfo_->ParentLayer(drawLayer_);
}

BrushSpriteViewModel::Task BrushSpriteViewModel::DottedPen(Stamp stamp, std::uint64_t request) {
  SelectedResourceName("Dotted");
  brushMode_ = DottedMode;
  imageBrushInfo_->BrushMode(DottedMode);
  SpriteSettingsUpdate(*stamp);
  // Set after the stamp's settings so that it wins over them: a stamp 50 wide gets a spacing of
  // 55, which leaves a gap between dots.
  SpacingCalculation(1.1F);
  for (const auto& entry : stamp->Resources) {
    const auto name = EntryText(entry);
    if (!name) {
      LogFailure("A dotted pen's texture entry is no name: " + entry.Text);
      // One bad entry costs only its own texture.
      continue;
    }
    auto image = co_await PackagedTexture(*name);
    // Checked after every texture, since another pen can be chosen between any two of them.
    if (!IsCurrent(request)) co_return;
    if (image) uImageList_.push_back(std::move(image));
  }
}

BrushSpriteViewModel::Task BrushSpriteViewModel::ArtisticPen(Stamp stamp, std::uint64_t request) {
  SelectedResourceName("Artistic");
  brushMode_ = ArtisticMode;
  imageBrushInfo_->BrushMode(ArtisticMode);
  // The stamp holds a fraction and the slider a percentage: 0.2 becomes 20, and SetBrushSpacing
  // turns it back into 0.2.
  Spacing(static_cast<float>(stamp->Spacing * 100));
  // Alpha runs from 0 to 255 and opacity to 100: 255 gives 100, and 128 gives 50.19 and so 50.
  Opacity(Whole(stamp->Alpha / 255.0 * 100));
  // A stamp without a usable maximum thickness keeps the size it had.
  if (stamp->MaxThickness > 0) {
    // Scales thickness to a maximum of 120: 30 of 60 gives 60. The product is formed in 64 bits so
    // that it cannot overflow before the division.
    const std::int64_t size = std::int64_t{stamp->Thickness} * 120 / stamp->MaxThickness;
    BrushSize(static_cast<float>(static_cast<std::int32_t>(size)));
  }
  // These sliders would otherwise keep the values of the pen used before.
  BrushAngle(0);
  Scatter(0);
  Squish(0);
  AngleJitter(0);
  SizeJitter(0);
  co_await ArtisticTextures(stamp, request);
  if (!IsCurrent(request)) co_return;
  // Has to follow the textures: ArtisticTextures may switch colouring off, and the gradient pen
  // switches it on again.
  co_await NamedPen(stamp, request);
}

BrushSpriteViewModel::Task BrushSpriteViewModel::ArtisticTextures(Stamp stamp, std::uint64_t request) {
  const std::string name = stamp->Name.value_or("");
  // Downloaded sets are kept by pen name until disposal, so choosing the pen again needs no
  // download.
  auto cached = artisticItems_.find(name);
  if (cached == artisticItems_.end()) {
    std::vector<Image> images;
    for (const auto& entry : stamp->Resources) {
      const auto url = EntryText(entry);
      if (!url) continue;
      try {
        const auto downloader = Network::IGeneralDownloader::Shared();
        // Caught below like a failed download: it is logged and the texture left out.
        if (!downloader) throw Platform::Runtime::InvalidOperationException("No downloader is registered");
        auto file = co_await downloader->GetObjectAsync(*url, Platform::Threading::CancellationToken::None());
        if (!IsCurrent(request)) co_return;
        if (!file) continue;
        auto image = co_await ImageConverter().CreateUImage(file);
        if (!IsCurrent(request)) co_return;
        if (image) images.push_back(std::move(image));
      } catch (const std::exception&) {
        // A texture that cannot be had is left out; the others still make the pen.
        Managers::LogManager::LogError(std::current_exception());
        // The failure may have arrived after another pen was chosen, so the check is needed on
        // this path too.
        if (!IsCurrent(request)) co_return;
      }
    }
    // Kept only once complete, so a pen chosen again never reuses half a set.
    cached = artisticItems_.emplace(name, std::move(images)).first;
  }
  for (const auto& image : cached->second) uImageList_.push_back(image);
  // ClearPen switched colouring on; it goes off only if at least one texture was obtained.
  if (!cached->second.empty()) imageBrushInfo_->NeedToBeColored(false);
}

BrushSpriteViewModel::Task BrushSpriteViewModel::NamedPen(Stamp stamp, std::uint64_t request) {
  const std::string name = stamp->Name.value_or("");
  if (name == "gradient") {
    auto image = co_await PackagedTexture("texture_1.png");
    if (!IsCurrent(request)) co_return;
    // Joins the downloaded textures in the list rather than replacing them.
    if (image) uImageList_.push_back(std::move(image));
    imageBrushInfo_->IsGradient(true);
    imageBrushInfo_->NeedToBeColored(true);
    // Overrides the spacing ArtisticPen took from the stamp.
    SpacingCalculation(0.15F);
  } else if (name == "rainbow") {
    // The next pen's ClearPen switches this off again.
    imageBrushInfo_->AutoOrient(true);
  }
}

// ---- sliders ----

void BrushSpriteViewModel::BrushSize(float value) {
  SetProperty(brushSize_, value, "BrushSize");
  SetBrushSize(brushSize_);
}

void BrushSpriteViewModel::SetBrushSize(float size) {
  // The empty size only fills the gap until the fallback below replaces it.
  CanvasSize board = CanvasValues::SwapChainActualSize().value_or(CanvasSize());
  const float s = CanvasValues::SwapChainScaleStatic();
  if (!CanvasValues::SwapChainActualSize()) {
    // Before the canvas's first fit the board is the swap chain at the canvas scale.
    const CanvasSize current = DrawingService()->SwapChainCurrentSize();
    board = CanvasSize(current.Width * s, current.Height * s);
  }
  // At 100 the stamp is a quarter of the board's shorter side. Size 20 on a 1000 x 800 board at
  // canvas scale 0.5 gives 0.2 * 800 * 0.25 = 40, divided by 0.5 = 80. The last division fits it
  // to the reduced stroke texture.
  const float k = size / 100.0F * std::min(board.Width, board.Height) * 0.25F / s / static_cast<float>(ResizingScale());
  imageBrushInfo_->KeepSizeWidth(k);
  imageBrushInfo_->KeepSizeHeight(k);
}

void BrushSpriteViewModel::AutoOrient(bool value) {
  // Like the setters below, this stores the bound value under its property name and then passes it
  // to the engine info, so the two stay in step.
  SetProperty(autoOrient_, value, "AutoOrient");
  imageBrushInfo_->AutoOrient(value);
}
void BrushSpriteViewModel::BrushAngle(float value) {
  SetProperty(brushAngle_, value, "BrushAngle");
  imageBrushInfo_->Angle(value);
}
void BrushSpriteViewModel::SizeJitter(float value) {
  SetProperty(sizeJitter_, value, "SizeJitter");
  imageBrushInfo_->SizeJitter(value);
}
void BrushSpriteViewModel::AngleJitter(float value) {
  SetProperty(angleJitter_, value, "AngleJitter");
  imageBrushInfo_->JitterSliderValueAngle(value);
}
void BrushSpriteViewModel::HueJitter(float value) {
  SetProperty(hueJitter_, value, "HueJitter");
  imageBrushInfo_->HueJitter(value);
}
void BrushSpriteViewModel::Squish(float value) {
  SetProperty(squish_, value, "Squish");
  imageBrushInfo_->Squish(value);
}
void BrushSpriteViewModel::Scatter(float value) {
  SetProperty(scatter_, value, "Scatter");
  imageBrushInfo_->Scatter(value);
}
void BrushSpriteViewModel::Spacing(float value) {
  SetProperty(spacingBrush_, value, "Spacing");
  SetBrushSpacing(value);
}

// This and the six setters below it, up to SetBrushAutoOrient, write the engine info alone and
// leave the bound property as it is.
void BrushSpriteViewModel::SetBrushHueJitter(float value) { imageBrushInfo_->HueJitter(value); }
void BrushSpriteViewModel::SetBrushScatter(float value) { imageBrushInfo_->Scatter(value); }
void BrushSpriteViewModel::SetBrushSquish(float value) { imageBrushInfo_->Squish(value); }
void BrushSpriteViewModel::SetBrushAngleJitter(float value) { imageBrushInfo_->JitterSliderValueAngle(value); }
void BrushSpriteViewModel::SetBrushSizeJitter(float value) { imageBrushInfo_->SizeJitter(value); }
void BrushSpriteViewModel::SetBrushAngle(float value) { imageBrushInfo_->Angle(value); }
void BrushSpriteViewModel::SetBrushAutoOrient(bool value) { imageBrushInfo_->AutoOrient(value); }
// A percentage becomes a share of the stamp's width: 25 gives 0.25. Zero is replaced by 0.05.
void BrushSpriteViewModel::SetBrushSpacing(float value) { SpacingCalculation(value == 0 ? 0.05F : value / 100.0F); }
void BrushSpriteViewModel::SetOpacity(float value) { imageBrushInfo_->Opacity(value); }

void BrushSpriteViewModel::SetBlendMode(const std::optional<std::string>& name) {
  if (!name) return;
  const auto mode = ParseBlendMode(*name);
  // No name at all is ignored above, but a name that is not known is the caller's error and
  // changes nothing.
  if (!mode) throw Platform::Runtime::ArgumentException("'" + *name + "' is no blend mode", "name");
  // Remembered for DrawLayers, as the stroke layer may not exist yet.
  layerBlendMode_ = *mode;
  if (drawLayer_) drawLayer_->BlendMode(*mode);
}

void BrushSpriteViewModel::SetColor(const Brush& brush) {
  if (!brush) return;
  const auto color = brush->Color();
  imageBrushInfo_->BrushColor(color);
  // Goes through the property, so picking a colour also moves the bound hue jitter to 0.
  HueJitter(0);
  penColor_ = color;
}

// ---- base overrides ----

void BrushSpriteViewModel::SetDxPosition() {
  // Before the first press there is nothing to move; DrawLayers copies the position from the
  // sprite's own layer.
  if (!drawLayer_) return;
  const float s = CanvasValues::SwapChainScaleStatic();
  // Canvas units become swap chain pixels: a left edge of 100 at scale 0.5 is 200.
  drawLayer_->TranslationX(static_cast<float>(CanvasLeft()) / s);
  drawLayer_->TranslationY(static_cast<float>(CanvasTop()) / s);
}

void BrushSpriteViewModel::SetInitialSize(float pixelWidth, float pixelHeight) {
  const float s = CanvasValues::SwapChainScaleStatic();
  // The opposite direction to SetDxSizes: 1000 pixels at scale 0.5 make a sprite 500 wide.
  Width(pixelWidth * s);
  Height(pixelHeight * s);
}

void BrushSpriteViewModel::SetDxSizes(CanvasSize size) {
  if (!drawLayer_) return;
  const float s = CanvasValues::SwapChainScaleStatic();
  drawLayer_->Width(size.Width / s);
  drawLayer_->Height(size.Height / s);
}

void BrushSpriteViewModel::DisposeAdditionalResources() {
  // Pens still loading fail their next IsCurrent check and leave the disposed sprite alone.
  ++penRequest_;
  artisticItems_.clear();
  if (imageBrush_) imageBrush_->End();
  imageBrush_.reset();
  // Needs the pointer, so it comes before the reset below.
  if (drawLayer_) RemoveCompanionLayer(drawLayer_);
  // A completion handler can keep the info beyond the sprite; without this it would keep the layer
  // as well.
  imageBrushInfo_->ParentLayer(nullptr);
  drawLayer_.reset();
  drawLayerImage_.reset();
}

BrushSpriteViewModel::Task BrushSpriteViewModel::CreateLayerItemModelAsync(Resource) {
  // The row starts without a picture, as nothing has been painted yet.
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(SpriteType());
  LayerItemModel(row);
  co_return;
}

Platform::Threading::Task<BrushSpriteViewModel::Image> BrushSpriteViewModel::GenerateTexture(Resource) {
  // The resource is not used: the sprite's own layer gets a blank texture of the board's full
  // size, and the strokes go to the companion layer.
  const CanvasSize size = DrawingService()->SwapChainCurrentSize();
  co_return ImageConverter().CreateUImage(std::make_shared<Inkora::BitmapInfo>(size.Width, size.Height));
}

BrushSpriteViewModel::Task BrushSpriteViewModel::AdjustAndAddDxLayer() {
  DrawingService()->AddLayer(DxLayer());
  co_return;
}

BrushSpriteViewModel::Task BrushSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  // A key that is absent leaves its slider as it was.
  if (settings->ContainsKey(Contexts::BrushSize)) BrushSize(settings->GetFloatValue(Contexts::BrushSize));
  if (settings->ContainsKey(Contexts::Opacity)) Opacity(settings->GetFloatValue(Contexts::Opacity));
  if (settings->ContainsKey(Contexts::BrushAngle)) BrushAngle(settings->GetFloatValue(Contexts::BrushAngle));
  if (settings->ContainsKey(Contexts::BrushSpacing)) Spacing(settings->GetFloatValue(Contexts::BrushSpacing));
}

std::shared_ptr<Platform::Imaging::WriteableBitmap> BrushSpriteViewModel::CreateIcon() {
  // The icon shows the strokes alone, so before the first press there is none.
  if (!drawLayer_) return nullptr;
  return ImageConverter().CreateIcon(Inkor::UImage::CreateUImage(drawLayer_->GetTexture()));
}

}  // namespace LumivaPro::Editor

// The slider names must equal the strings the setters give to SetProperty, since bindings
// recognise a change by that name.
PLATFORM_TYPE(LumivaPro::Editor::BrushSpriteViewModel) {
  using S = LumivaPro::Editor::BrushSpriteViewModel;
  type.Base<LumivaPro::Editor::StaticSpriteViewModel>();
  // What the settings panel's templates bind two-way.
  type.Property("AngleJitter", &S::AngleJitter, &S::AngleJitter);
  type.Property("BrushAngle", &S::BrushAngle, &S::BrushAngle);
  type.Property("BrushSize", &S::BrushSize, &S::BrushSize);
  type.Property("HueJitter", &S::HueJitter, &S::HueJitter);
  type.Property("Scatter", &S::Scatter, &S::Scatter);
  type.Property("SizeJitter", &S::SizeJitter, &S::SizeJitter);
  type.Property("Spacing", &S::Spacing, &S::Spacing);
  type.Property("Squish", &S::Squish, &S::Squish);
  type.Property("SpacingCalculation", &S::SpacingCalculation, &S::SpacingCalculation);
  type.Property("SelectedBrushVFile", &S::SelectedBrushVFile, &S::SelectedBrushVFile);
  type.Property("AutoOrient", &S::AutoOrient, &S::AutoOrient);
}
