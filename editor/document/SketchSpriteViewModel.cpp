/*
 * Draws an SVG sketch on a sprite's layer and draws it again as its settings change.
 * GenerateTexture has to run first, since it keeps the file that PrepareSketch opens;
 * AdjustAndAddDxLayer then adds the layer and sets up one of six styles. Styles and drawing
 * parameters write into one shared record, sketchBrushInfo_, and go on to AddBrush, which queues a
 * brush or refreshes the one still waiting. When a brush reports that it is done, OnSketchDrawn
 * updates the banner and may start the recents entry.
 */
#include "editor/document/SketchSpriteViewModel.h"

#include <algorithm>
#include <cmath>

#include "editor/document/BlendModeNames.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/LayerBlocks.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "editor/document/UiThread.h"
#include "engine/brushes/SketchBrush.h"
#include "engine/brushes/SketchBrushInfo.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/globalization/NumberText.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "platform/storage/Stream.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/Size.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/LogManager.h"
#include "shell/recents/IRecentItems.h"

namespace LumivaPro::Editor {

namespace {

using Contexts = Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Platform::Graphics::Color;
using Platform::UI::ManipulationModes;

// The record's two constant colours keep alpha 1, as the styles set them; the brush draws them
// opaque.
constexpr Color White{1, 255, 255, 255};
constexpr Color Black{1, 0, 0, 0};

// "Size" as a boxed size or as two invariant numbers; none for anything else.
std::optional<CanvasSize> SizeSetting(const Contexts& settings) {
  const auto value = settings.Item(Contexts::Size);
  if (const auto* size = value.TryGet<CanvasSize>()) return *size;
  if (const auto* size = value.TryGet<Platform::UI::Size>())
    return CanvasSize(static_cast<float>(size->Width), static_cast<float>(size->Height));
  const std::string text = settings.GetStringValue(Contexts::Size);
  // The first blank divides the text: "640 480" gives 640 and 480, and whatever follows that blank
  // has to parse as the height.
  const auto blank = text.find(' ');
  double width = 0, height = 0;
  if (blank == std::string::npos ||
      !Platform::Globalization::TryParseInvariantDouble(text.substr(0, blank), width) ||
      !Platform::Globalization::TryParseInvariantDouble(text.substr(blank + 1), height))
    return std::nullopt;
  // Only the form is checked here; GenerateTexture rejects sizes that are too small or not finite.
  return CanvasSize(static_cast<float>(width), static_cast<float>(height));
}

// Runs a task that nobody awaits and logs its exception, so a failed pattern load or recents entry
// does not reach the setter or callback that started it. The task is taken by value and so lives
// in the coroutine's frame until it ends.
Platform::Threading::FireAndForget Observe(Platform::Threading::Task<> task) {
  try {
    co_await task;
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
}

}  // namespace

SketchSpriteViewModel::SketchSpriteViewModel(Editor::ToolType toolType,
                                             std::shared_ptr<Lumiva::Services::ICommonServices> commonServices,
                                             std::shared_ptr<IDrawingServices> drawingService)
    : TransformSpriteBase(toolType, std::move(commonServices), std::move(drawingService)) {
  CanAlignBtn(false);
  // Qualified, because a virtual call in a constructor would not reach an override of a further
  // derived class anyway.
  SketchSpriteViewModel::Activate();
}

SketchSpriteViewModel::~SketchSpriteViewModel() = default;

void SketchSpriteViewModel::RegisterKind() {
  SpriteFactory::Register("SketchSpriteViewModel", [](ToolType tool, SpriteFactory::Services services,
                                                       SpriteFactory::Drawing drawing) {
    // The sprite has to be owned by a shared_ptr, since AddBrush calls shared_from_this.
    return std::make_shared<SketchSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
}

// MiddleManipulation is given the flag read back from CanExpandBtn, so it has to come after that
// flag is set.
void SketchSpriteViewModel::Activate() {
  CanExpandBtn(true);
  MiddleManipulation(CanExpandBtn());
  CanRotationBtn(true);
  CanSkewBtn(true);
  Mode(Modes::ObjectMode);
  ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY | ManipulationModes::Rotate |
                   ManipulationModes::Scale);
}

// Takes back the buttons and manipulations that Activate turned on; the mode stays as it is.
void SketchSpriteViewModel::Deactivate() {
  ManipulationMode(ManipulationModes::None);
  CanRotationBtn(false);
  CanSkewBtn(false);
  CanExpandBtn(false);
  MiddleManipulation(CanExpandBtn());
}

// ---- set-up ----

Platform::Threading::Task<SketchSpriteViewModel::Image> SketchSpriteViewModel::GenerateTexture(Resource resource) {
  if (!resource) throw Platform::Runtime::ArgumentNullException("resource");
  // Kept without a check; PrepareSketch throws when there is no file.
  sketchFile_ = resource->ItemVFile;
  CanvasSize size = DrawingService()->SwapChainSourceSize();
  // No bag counts as an empty one.
  if (const auto& settings = resource->ResourceInitialSettings; settings && settings->ContainsKey(Contexts::Size)) {
    const auto given = SizeSetting(*settings);
    // Written as !(x >= 1) so that NaN is refused too; infinity passes that test and needs
    // isfinite. A width of 0.5 is refused, 1 is accepted.
    if (!given || !(given->Width >= 1) || !(given->Height >= 1) || !std::isfinite(given->Width) ||
        !std::isfinite(given->Height))
      throw Platform::Runtime::FormatException("The sketch's \"Size\" is no size of two positive numbers");
    size = *given;
  }
  co_return ImageConverter().CreateUImage(std::make_shared<Inkora::BitmapInfo>(size.Width, size.Height));
}

SketchSpriteViewModel::Task SketchSpriteViewModel::AdjustAndAddDxLayer() {
  DrawingService()->AddLayer(DxLayer());
  // The conditional makes a temporary optional, which the reference keeps alive until the end of
  // the coroutine.
  const auto& info = ResourceContext() ? ResourceContext()->AdditionalInfo : std::nullopt;
  // "Sketch3" selects the third style; "sketch3" or no information at all ends in the exception
  // below.
  const auto style = info ? ParseSketchType(*info) : std::nullopt;
  if (!style) {
    throw Platform::Runtime::ArgumentException("'" + info.value_or("") + "' names no sketch style",
                                               "AdditionalInfo");
  }
  co_await CreateSketch(*style);
}

SketchSpriteViewModel::Task SketchSpriteViewModel::CreateSketch(SketchType style) {
  // Takes away the background of an earlier sixth style, so a new style starts without one and
  // Sketch6 cannot leave two.
  RemovePatternLayer();
  co_await CreateSketchAsync(style);
}

// PrepareSketch writes the common values first and the style then overrides some of them. Sketch1
// draws them unchanged.
SketchSpriteViewModel::Task SketchSpriteViewModel::CreateSketchAsync(SketchType style) {
  co_await PrepareSketch();
  switch (style) {
    case SketchType::Sketch1:
      AddBrush();
      break;
    case SketchType::Sketch2:
      Sketch2();
      break;
    case SketchType::Sketch3:
      Sketch3();
      break;
    case SketchType::Sketch4:
      Sketch4();
      break;
    case SketchType::Sketch5:
      Sketch5();
      break;
    case SketchType::Sketch6:
      co_await Sketch6();
      break;
  }
  // Saved once the first sketch is drawn: before it the layer holds a blank picture.
  if (ResourceContext() && ResourceContext()->IsRecent) recentWanted_ = true;
}

SketchSpriteViewModel::Task SketchSpriteViewModel::PrepareSketch() {
  // The record and its random part are made once, so a later change of style keeps them.
  if (!sketchBrushInfo_) {
    sketchBrushInfo_ = std::make_shared<Inkora::SketchBrushInfo>();
    sketchBrushInfo_->GenerateRandom(10);
  }
  if (!sketchFile_) throw Platform::Runtime::ArgumentNullException("VFile", "The sketch has no file");
  if (!sketchStream_) {
    // Opened for reading only; the record keeps it, since every repaint reads the SVG again.
    sketchStream_ = co_await sketchFile_->OpenExistingForReadAsync();
    sketchBrushInfo_->stream(sketchStream_);
  }
  // Sets back what an earlier style may have changed; translationY, colorContext and countPolygons
  // are not reset here. These writes bypass the Line and Horizontal properties: a stroke width of
  // 15 is what a Line of 30 would give.
  sketchBrushInfo_->strokeWidth(15.0F);
  sketchBrushInfo_->translationX(-15.0F);
  sketchBrushInfo_->colorFill(White);
  sketchBrushInfo_->colorStroke(White);
  sketchBrushInfo_->isFillContext(false);
  sketchBrushInfo_->isPolygon(false);
}

void SketchSpriteViewModel::Sketch2() {
  sketchBrushInfo_->colorFill(Black);
  sketchBrushInfo_->colorStroke(Black);
  sketchBrushInfo_->translationX(0);
  sketchBrushInfo_->isPolygon(false);
  // The only style that turns this flag on; PrepareSketch turns it off again for the next one.
  sketchBrushInfo_->isFillContext(true);
  sketchBrushInfo_->colorContext(White);
  sketchBrushInfo_->strokeWidth(15.0F);
  AddBrush();
}

void SketchSpriteViewModel::Sketch3() {
  sketchBrushInfo_->translationX(15.0F);
  // Horizontal stores the property as well as the shift and calls AddBrush itself. The AddBrush
  // below then normally finds that brush still waiting and just refreshes it.
  Horizontal(15.0F);
  AddBrush();
}

void SketchSpriteViewModel::Sketch4() {
  // The flip acts on the layer and not on the record, which keeps the values that Sketch1 draws
  // with.
  DxLayer()->FlipHorizontal();
  AddBrush();
}

void SketchSpriteViewModel::Sketch5() {
  sketchBrushInfo_->colorFill(Black);
  sketchBrushInfo_->colorStroke(Black);
  sketchBrushInfo_->translationX(0);
  sketchBrushInfo_->isPolygon(true);
  sketchBrushInfo_->colorContext(White);
  // A starting count, which the Dissolve setter replaces later.
  sketchBrushInfo_->countPolygons(3);
  AddBrush();
}

// Everything that can fail, from the address to the decoded picture, comes before the layer is
// made, so an exception leaves no half-built background behind.
SketchSpriteViewModel::Task SketchSpriteViewModel::Sketch6() {
  const std::string base =
      Platform::Storage::AppConfig::Current()->GetString(Platform::Storage::ConfigKeys::CdnBaseUrl);
  if (base.empty()) {
    throw Platform::Runtime::InvalidOperationException(
        "The sketch background needs the content-delivery address (" +
        std::string(Platform::Storage::ConfigKeys::CdnBaseUrl) + "), which is not set");
  }
  Platform::Threading::CancellationTokenSource source;
  auto file = co_await Network::IGeneralDownloader::Shop()->GetObjectAsync(base + BackgroundPath, source.Token());
  if (!file) throw Platform::Runtime::InvalidOperationException("The sketch background could not be downloaded");
  auto image = co_await ImageConverter().CreateUImage(file);
  if (!image) throw Platform::Runtime::InvalidOperationException("The sketch background is no picture");
  // The sprite may have been disposed during the two awaits. Without this check a background would
  // be added that DisposeAdditionalResources has already missed.
  if (IsDisposed()) co_return;
  auto layer = std::make_shared<Inkora::Layer>();
  layer->IsCenterTranslation(true);
  layer->SetTexture(image->InnerUImage());
  layer->Width(DxLayer()->Width());
  layer->Height(DxLayer()->Height());
  layer->TranslationX(DxLayer()->TranslationX());
  layer->TranslationY(DxLayer()->TranslationY());
  DrawingService()->AddLayerAt(layer, 1);
  // RemovePatternLayer takes this mark off again before it disposes the layer.
  DrawingService()->Blocks().Mark(layer, UnplacedLayer::SketchBackground);
  patternLayer_ = std::move(layer);
  // Held for as long as the layer shows its inner image; SetPattern replaces both together.
  patternImage_ = std::move(image);
  AddBrush();
}

// ---- repaint ----

void SketchSpriteViewModel::AddBrush() {
  AssertUiThread();
  if (!sketchBrushInfo_ || IsDisposed()) return;
  const auto& layer = DxLayer();
  const auto context = DrawingService()->GetContext();
  // waitingBrush_ is not cleared when its drawing ends; being in the layer's list is what counts
  // as waiting. Two quick changes of a slider therefore end in one brush with the latest values.
  if (layer && waitingBrush_ && std::ranges::find(layer->Brushes(), waitingBrush_) != layer->Brushes().end()) {
    // Not drawn yet: it takes the record's current colours and widths instead of a second brush.
    waitingBrush_->SetElements(context);
    return;
  }
  if (layer) {
    // Finished sketches are baked into the picture, and a sketch on a transparent background shows
    // what lies under it: each repaint starts from a clean picture so no old line stays.
    auto blank = ImageConverter().CreateUImage(
        std::make_shared<Inkora::BitmapInfo>(layer->TexturePixelWidth(), layer->TexturePixelHeight()));
    // The layer takes the inner image first, because the next line moves blank away.
    layer->SetTexture(blank->InnerUImage());
    SetTextureImage(std::move(blank));
  }
  auto brush = std::make_shared<Inkora::SketchBrush>(sketchBrushInfo_);
  if (layer) layer->AddBrush(brush);
  brush->SetElements(context);
  // The sprite holds the brush and the brush holds this callback, so a strong pointer here would
  // keep both alive in a cycle. The callback also has to cope with a sprite that is gone or
  // disposed.
  std::weak_ptr<SketchSpriteViewModel> weak = std::static_pointer_cast<SketchSpriteViewModel>(shared_from_this());
  brush->drawCompleted([weak] {
    if (auto self = weak.lock(); self && !self->IsDisposed()) self->OnSketchDrawn();
  });
  // Called after the callback is set, so that a completion following it is not missed.
  brush->End();
  waitingBrush_ = std::move(brush);
}

// Runs after each finished brush, but starts the recents entry at most once. recentMade_ is set
// before the task starts, so a second drawing that ends during the save adds no second entry; a
// failed attempt is logged and not repeated.
void SketchSpriteViewModel::OnSketchDrawn() {
  UpdateBanner();
  if (!recentWanted_ || recentMade_) return;
  recentMade_ = true;
  Observe(CreateRecentSketch());
}

// Saves the layer's present picture as a PNG and makes an icon from it. The entry itself refers to
// the sketch's source file; the PNG serves for the icon.
SketchSpriteViewModel::Task SketchSpriteViewModel::CreateRecentSketch() {
  const auto recents = Lumiva::AppManager::Recents::IRecentItems::Current();
  if (!recents) throw Platform::Runtime::InvalidOperationException("No recents are registered for the sketch");
  auto file =
      co_await DrawingService()->SaveAsFileAsync(Inkor::UImage::CreateUImage(DxLayer()->GetTexture()), Inkor::ImageType::Png);
  if (!file) throw Platform::Runtime::InvalidOperationException("The sketch could not be saved for the recents");
  file->Type("Sketch");
  file->SystemId(sketchFile_ ? sketchFile_->SystemId() : std::nullopt);
  auto icon = co_await file->GenerateIcon();
  co_await recents->AddToRecent(sketchFile_, icon);
}

// ---- parameters ----

void SketchSpriteViewModel::Line(float value) {
  SetProperty(line_, value, "Line");
  if (!sketchBrushInfo_) return;
  sketchBrushInfo_->strokeWidth(value * 0.5F);
  AddBrush();
}

void SketchSpriteViewModel::Horizontal(float value) {
  SetProperty(horizontal_, value, "Horizontal");
  if (!sketchBrushInfo_) return;
  sketchBrushInfo_->translationX(value);
  AddBrush();
}

// No style writes translationY, so this shift outlasts a change of style.
void SketchSpriteViewModel::Vertical(float value) {
  SetProperty(vertical_, value, "Vertical");
  if (!sketchBrushInfo_) return;
  sketchBrushInfo_->translationY(value);
  AddBrush();
}

// The property keeps the fraction while the record gets a whole count: 7.9 is stored as 7.9 and
// gives 7 polygons.
void SketchSpriteViewModel::Dissolve(float value) {
  SetProperty(dissolve_, value, "Dissolve");
  if (!sketchBrushInfo_) return;
  // Toward zero; a value beyond the integers leaves the count as it was.
  sketchBrushInfo_->countPolygons(
      Platform::Runtime::CheckedTruncate<std::int32_t>(value, sketchBrushInfo_->countPolygons()));
  AddBrush();
}

void SketchSpriteViewModel::Fade(float value) {
  SetProperty(fade_, value, "Fade");
  SetFade(value);
}

// A fade of 0 gives alpha 1, 25 gives 0.75 and 100 gives 0. Nothing is clamped, so callers keep to
// that range. The Fade property is not touched here.
void SketchSpriteViewModel::SetFade(float fade) {
  const float alpha = (100.0F - fade) / 100.0F;
  if (DxLayer()) DxLayer()->Alpha(alpha);
  if (patternLayer_) patternLayer_->Alpha(alpha);
}

void SketchSpriteViewModel::LineColorBrush(Brush value) {
  SetProperty(lineColorBrush_, std::move(value), "LineColorBrush");
  SetSketchColor(lineColorBrush_, backgroundColorBrush_);
}

void SketchSpriteViewModel::BackgroundColorBrush(Brush value) {
  SetProperty(backgroundColorBrush_, std::move(value), "BackgroundColorBrush");
  SetSketchColor(lineColorBrush_, backgroundColorBrush_);
}

// Does nothing without a line brush, even if a background is given. A background set first waits
// in its property and reaches the record once the line brush arrives.
void SketchSpriteViewModel::SetSketchColor(const Brush& line, const Brush& background) {
  if (!sketchBrushInfo_ || !line) return;
  sketchBrushInfo_->colorFill(line->Color());
  sketchBrushInfo_->colorStroke(line->Color());
  // With isColor_ set, the record keeps the context colour it had.
  if (!isColor_ && background) sketchBrushInfo_->colorContext(background->Color());
  AddBrush();
}

void SketchSpriteViewModel::PatternUrl(std::optional<std::string> value) {
  SetProperty(patternUrl_, std::move(value), "PatternUrl");
  // Not awaited, so the setter returns while the picture loads. SetPattern takes the address by
  // value, since patternUrl_ may change in the meantime.
  Observe(SetPattern(patternUrl_));
}

SketchSpriteViewModel::Task SketchSpriteViewModel::SetPattern(std::optional<std::string> url) {
  AssertUiThread();
  // Two quick calls get, say, 1 and 2. If the first finishes last, its 1 no longer equals
  // patternRequest_ and its picture is dropped. Disposal raises the counter too.
  const std::uint64_t request = ++patternRequest_;
  Platform::Threading::CancellationTokenSource loading;
  // The loading display is tied to the token of this call, so each way out has to cancel it.
  auto shown = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(nullptr, loading.Token());
  try {
    DxLayer()->FillColor(Color{0, 255, 255, 255});
    const std::string address = url.value_or("");
    std::shared_ptr<Lumiva::IO::VFile> file;
    // rfind with position 0 tests only the start of the text. Any other text that is not empty is
    // taken as a file path, and an empty one loads nothing and leaves the present picture.
    if (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0) {
      file = co_await Network::IGeneralDownloader::Shop()->GetObjectAsync(address, loading.Token());
    } else if (!address.empty()) {
      file = std::make_shared<Lumiva::IO::VFile>(address);
    }
    // Not a conditional around the co_await: GCC 12 frees its result while it is still in use.
    Image image;
    if (file) image = co_await ImageConverter().CreateUImage(file);
    // A later pattern, or a sprite gone meanwhile, keeps what it has.
    if (request == patternRequest_ && !IsDisposed() && patternLayer_ && image) {
      patternLayer_->SetTexture(image->InnerUImage());
      patternImage_ = std::move(image);
    }
  } catch (...) {
    loading.Cancel();
    shown.Cancel();
    // Passed on once the display is cancelled: to the log through Observe, or to whoever awaits
    // the task.
    throw;
  }
  loading.Cancel();
  shown.Cancel();
}

void SketchSpriteViewModel::SetBlendMode(const std::optional<std::string>& name) {
  if (!name) return;
  TransformSpriteBase::SetBlendMode(name);
  // Copied after the base has applied the name, so sketch and background blend alike.
  if (patternLayer_) patternLayer_->BlendMode(DxLayer()->BlendMode());
}

// ---- base overrides ----

void SketchSpriteViewModel::RenderSprite(Platform::UI::Point point) {
  TransformSpriteBase::RenderSprite(point);
  // The background gets the same point, so that it moves with the sketch.
  if (patternLayer_) SpriteViewModelBase::RenderSprite(point, patternLayer_);
}

Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> SketchSpriteViewModel::GetDrawableImage() {
  // The picture comes from the record and not from the layer; no record and no picture yet are
  // treated alike.
  const auto sketch = sketchBrushInfo_ ? sketchBrushInfo_->SketchImage() : nullptr;
  if (!sketch) throw Platform::Runtime::InvalidOperationException("The sketch has not been drawn yet");
  co_return sketch->GetCopy(DrawingService()->GetContext());
}

// Does nothing without a background, so it can be called at any time. The mark goes before the
// layer it refers to, and the picture is let go after the layer that shows it.
void SketchSpriteViewModel::RemovePatternLayer() {
  if (!patternLayer_) return;
  DrawingService()->Blocks().Unmark(patternLayer_);
  DisposeDxLayerAndRemoveFromEngine(patternLayer_);
  patternLayer_.reset();
  patternImage_.reset();
}

void SketchSpriteViewModel::DisposeAdditionalResources() {
  // Makes a pattern still loading outdated, so it drops its picture when it resumes.
  ++patternRequest_;
  RemovePatternLayer();
  waitingBrush_.reset();
  sketchBrushInfo_.reset();
  // Released after the record, which reads from it.
  sketchStream_.reset();
  sketchFile_.reset();
}

SketchSpriteViewModel::Task SketchSpriteViewModel::CreateLayerItemModelAsync(Resource) {
  auto row = std::make_shared<Editor::LayerItemModel>();
  row->LayerTitleKey(ResourceContext() ? ResourceContext()->LayerItemTitle : std::nullopt);
  row->BannerType(LayerModelType::BannerWB);
  row->ToolType(SpriteType());
  // Made from the texture as it is now, which may still be blank; OnSketchDrawn calls UpdateBanner
  // after each drawing.
  row->BannerWb(ImageConverter().CreateIcon(Inkor::UImage::CreateUImage(DxLayer()->GetTexture())));
  LayerItemModel(row);
  co_return;
}

// Each key is optional, and a missing one leaves its value alone. The order counts: an explicit
// Width or Height follows Stretch and replaces its result. The setters may each ask for a repaint,
// but they share one brush while it waits.
SketchSpriteViewModel::Task SketchSpriteViewModel::ApplyInitialSettings(Resource resource) {
  const auto settings = resource ? resource->ResourceInitialSettings : nullptr;
  if (!settings) co_return;
  const auto has = [&](const char* key) { return settings->ContainsKey(key); };
  if (has(Contexts::Stretch))
    SetSize(DrawingService()->SwapChainCurrentSize(), settings->GetStringValue(Contexts::Stretch), 1.0F);
  if (has(Contexts::Dissolve)) Dissolve(settings->GetFloatValue(Contexts::Dissolve));
  if (has(Contexts::Width)) Width(settings->GetFloatValue(Contexts::Width));
  if (has(Contexts::Height)) Height(settings->GetFloatValue(Contexts::Height));
  if (has(Contexts::Translation)) {
    const std::string text = settings->GetStringValue(Contexts::Translation);
    const auto blank = text.find(' ');
    double x = 0, y = 0;
    if (blank == std::string::npos || !Platform::Globalization::TryParseInvariantDouble(text.substr(0, blank), x) ||
        !Platform::Globalization::TryParseInvariantDouble(text.substr(blank + 1), y) || !std::isfinite(x) ||
        !std::isfinite(y)) {
      throw Platform::Runtime::FormatException("'" + text + "' is no sketch centre of two numbers");
    }
    // The actual board size if known, otherwise the current size times the scale: 500 at a scale
    // of 2 gives 1000.
    const CanvasSize board = CanvasValues::SwapChainActualSize().value_or(CanvasSize(
        DrawingService()->SwapChainCurrentSize().Width * CanvasValues::SwapChainScaleStatic(),
        DrawingService()->SwapChainCurrentSize().Height * CanvasValues::SwapChainScaleStatic()));
    // Turns the given centre into an offset from the middle of the board. On a board of 1000 by
    // 800, "700 300" gives a left of 200 and a top of -100.
    CanvasLeft(x - board.Width * 0.5);
    CanvasTop(y - board.Height * 0.5);
  }
  // Before the colours, since SetSketchColor reads the flag and IsColor itself draws nothing.
  if (has(Contexts::IsColor)) IsColor(settings->GetBoolValue(Contexts::IsColor));
  if (has(Contexts::Line)) Line(settings->GetFloatValue(Contexts::Line));
  if (has(Contexts::BlendingMode)) BlendMode(settings->GetStringValue(Contexts::BlendingMode));
  if (has(Contexts::Horizontal)) Horizontal(settings->GetFloatValue(Contexts::Horizontal));
  if (has(Contexts::BackgroundColorBrush))
    BackgroundColorBrush(settings->Item(Contexts::BackgroundColorBrush).As<Brush>());
  // After the background, so that both colours reach the record even if no line brush was set
  // before.
  if (has(Contexts::LineColorBrush)) LineColorBrush(settings->Item(Contexts::LineColorBrush).As<Brush>());
  // Last, because it replaces any size set above. An SVG 800 wide gives a width of 400. The record
  // must exist by now, so the style has to be set up first.
  if (has(Contexts::IsNeedToScale) && settings->GetBoolValue(Contexts::IsNeedToScale)) {
    Width(sketchBrushInfo_->SvgWidth() * 0.5F);
    Height(sketchBrushInfo_->SvgHeight() * 0.5F);
  }
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SketchSpriteViewModel) {
  using S = LumivaPro::Editor::SketchSpriteViewModel;
  type.Base<LumivaPro::Editor::TransformSpriteBase>();
  // What the settings panel's templates bind two-way.
  type.Property("IsColor", &S::IsColor, &S::IsColor);
  // Both arguments name the same overloaded member; the parameter types of Property pick the
  // getter and the setter.
  type.Property("Horizontal", &S::Horizontal, &S::Horizontal);
  type.Property("Vertical", &S::Vertical, &S::Vertical);
  type.Property("Fade", &S::Fade, &S::Fade);
  type.Property("Line", &S::Line, &S::Line);
  type.Property("Dissolve", &S::Dissolve, &S::Dissolve);
  type.Property("LineColorBrush", &S::LineColorBrush, &S::LineColorBrush);
  type.Property("BackgroundColorBrush", &S::BackgroundColorBrush, &S::BackgroundColorBrush);
  type.Property("PatternUrl", &S::PatternUrl, &S::PatternUrl);
}
