/*
 * Draws a sample stroke that follows the brush settings as they change. Property callbacks write
 * the values into one shared brush record and call DrawPreview, which makes a new brush from it
 * and lets AddTexture lay the stroke on the sample layer. Loading the control builds the drawing
 * objects and then fetches the pen asynchronously; unloading releases them. A visit number and the
 * disposed flag tell a pen that arrives late that its visit is over, so both must be checked after
 * an await before the result is used.
 */
#include "editor/workspace/views/BrushesSettingSuggested.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "editor/document/CanvasValues.h"
#include "editor/document/UImage.h"
#include "engine/brushes/ImageBrushInfo.h"
#include "engine/brushes/ImageNewBrush.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/SwapChainPresenter.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using LumivaPro::Editor::CanvasValues;
using Platform::Graphics::Color;
using Task = Platform::Threading::Task<void>;

namespace {

constexpr Color SampleWhite = Color::FromArgb(0xFF, 0xFF, 0xFF, 0xFF);

// Each brush value reaches the record through `apply`, then the sample redraws.
template <void (Inkora::ImageBrushInfo::*Apply)(float)>
PropertyMetadata SampleValueMetadata() {
  return PropertyMetadata(0.0f, [](DependencyObject& d, const DependencyPropertyChangedEventArgs& e) {
    auto& control = static_cast<BrushesSettingSuggested&>(d);
    (control.BrushInfo().get()->*Apply)(e.NewValue().As<float>());
    control.DrawPreview();
  });
}

// For properties whose value has to be worked out first: the named member reads the property
// itself, derives what the record needs and asks for the redraw.
template <void (BrushesSettingSuggested::*Handle)()>
PropertyMetadata SampleHandlerMetadata(Platform::Runtime::Value defaultValue) {
  return PropertyMetadata(std::move(defaultValue),
                          [](DependencyObject& d, const auto&) { (static_cast<BrushesSettingSuggested&>(d).*Handle)(); });
}

void LogSampleFailure(std::exception_ptr failure) { LumivaPro::Managers::LogManager::LogError(std::move(failure)); }

}  // namespace

// BrushSize, Spacing and ColorBrush go through handlers, while the other drawing values go
// straight to the record. IsNeedHueJitterSlider, SelectedPen and SpacingCalculation have no
// callback here: setting one draws nothing by itself, and it is read when a later step needs it.
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, BrushSize,
                     SampleHandlerMetadata<&BrushesSettingSuggested::OnBrushSizeChanged>(0.0f))
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, Opacity, SampleValueMetadata<&Inkora::ImageBrushInfo::Opacity>())
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, Spacing,
                     SampleHandlerMetadata<&BrushesSettingSuggested::OnSpacingChanged>(0.0f))
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, BrushAngle, SampleValueMetadata<&Inkora::ImageBrushInfo::Angle>())
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, SizeJitter,
                     SampleValueMetadata<&Inkora::ImageBrushInfo::SizeJitter>())
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, AngleJitter,
                     SampleValueMetadata<&Inkora::ImageBrushInfo::JitterSliderValueAngle>())
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, Squish, SampleValueMetadata<&Inkora::ImageBrushInfo::Squish>())
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, Scatter, SampleValueMetadata<&Inkora::ImageBrushInfo::Scatter>())
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, HueJitter,
                     SampleValueMetadata<&Inkora::ImageBrushInfo::HueJitter>())
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, BrushesSettingSuggested::Brush, ColorBrush,
                     SampleHandlerMetadata<&BrushesSettingSuggested::OnColorChanged>(BrushesSettingSuggested::Brush()))
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, bool, IsNeedHueJitterSlider, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, BrushesSettingSuggested::File, SelectedPen,
                     PropertyMetadata(BrushesSettingSuggested::File()))
PLATFORM_UI_PROPERTY(BrushesSettingSuggested, float, SpacingCalculation, PropertyMetadata(0.0f))

BrushesSettingSuggested::BrushesSettingSuggested()
    : brushInfo_(std::make_shared<Inkora::ImageBrushInfo>()),
      suggestedLayer_(std::make_shared<Inkora::Layer>()),
      touchPoints_(std::make_shared<Touches>()),
      frameSurface_(std::make_shared<Inkora::SwapChainPanel>()) {
  // The record, the layer and the surface are made once here and serve every visit, unlike the
  // context, presenter and engine, which Load makes anew and ReleasePipeline drops.
  brushInfo_->Spacing(20);
  brushInfo_->Size(20);
  brushInfo_->IsDraw(true);
  brushInfo_->BrushColor(SampleWhite);
  brushInfo_->NeedToBeColored(true);
  brushInfo_->RandomValueForDrawing();
}

BrushesSettingSuggested::~BrushesSettingSuggested() = default;

std::shared_ptr<BrushesSettingSuggested> BrushesSettingSuggested::Create() {
  auto control = std::make_shared<BrushesSettingSuggested>();
  XamlReader::LoadComponent(*control, Address);
  control->swapChain_ = XamlReader::GetPart<Platform::UI::SwapChainPanel>(*control, "SwapChain");
  // Load builds its presenter on this same surface, which is how the drawing reaches the panel in
  // the markup.
  if (control->swapChain_) control->swapChain_->Surface(control->frameSurface_);
  return control;
}

// The board's width with the swap chain's scale taken out: 1600 at a scale of 2 gives 800. Without
// a board it is 0, which also makes Scale return 1.
float BrushesSettingSuggested::MainSwapChainWidth() {
  const auto size = CanvasValues::SwapChainActualSize();
  return size ? size->Width / CanvasValues::SwapChainScaleStatic() : 0.0f;
}

float BrushesSettingSuggested::MainSwapChainHeight() {
  const auto size = CanvasValues::SwapChainActualSize();
  return size ? size->Height / CanvasValues::SwapChainScaleStatic() : 0.0f;
}

// On a board above the limit the factor 2 halves the sample's bitmap, the brush sides and the
// stroke's points together, so that they keep their proportions. A board exactly at the limit
// still gets 1.
float BrushesSettingSuggested::Scale() {
  return MainSwapChainWidth() * MainSwapChainHeight() > LargeBoardPixels ? 2.0f : 1.0f;
}

void BrushesSettingSuggested::OnBrushSizeChanged() {
  const auto board = CanvasValues::SwapChainActualSize().value_or(LumivaPro::Editor::CanvasSize{});
  // The setting is a percentage of a quarter of the board's shorter side. For 40 on a board of
  // 2000 by 1000, with both scales at 1, that is 0.4 * 1000 * 0.25 = 100; with Scale at 2 it is
  // 50.
  const float side = BrushSize() / 100.0f * std::min(board.Width, board.Height) * 0.25f /
                     CanvasValues::SwapChainScaleStatic() / Scale();
  brushInfo_->KeepSizeWidth(side);
  brushInfo_->KeepSizeHeight(side);
  DrawPreview();
}

void BrushesSettingSuggested::OnSpacingChanged() {
  if (!previewUImage_) return;
  const float value = Spacing();
  // The result is a share of the brush width, which AddTexture multiplies out: 25 gives 0.25, and
  // 0 gives 0.05 in place of no distance at all.
  SpacingCalculation(value == 0.0f ? 0.05f : value / 100.0f);
  DrawPreview();
}

void BrushesSettingSuggested::OnColorChanged() {
  const auto brush = ColorBrush();
  // The chosen colour counts just while the hue jitter slider is in use and a brush is set;
  // otherwise the sample is white.
  brushInfo_->BrushColor(IsNeedHueJitterSlider() && brush ? brush->Color() : SampleWhite);
  DrawPreview();
}

// Callbacks can come before the pen has loaded or after the unload, and then there is nothing to
// draw with. A new brush is made for every drawing because AddTexture ends the one it used and
// lets go of it.
void BrushesSettingSuggested::DrawPreview() {
  if (isDisposed_ || !previewUImage_ || !suggestedEngine_) return;
  brushInfo_->BrushMode(static_cast<std::int32_t>(Inkora::BrushesModes::Object));
  brushInfo_->NeedToBeColored(true);
  suggestedBrush_ = std::make_shared<Inkora::ImageNewBrush>(brushInfo_);
  AddTexture();
}

void BrushesSettingSuggested::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    Unload();
    return;
  }
  // A template shown again builds its sample again: the unload's flag and stopped bindings
  // belong to that visit.
  if (isDisposed_) Bindings().Update();
  isDisposed_ = false;
  // Each load gets its own number, so a pen load begun in an earlier visit can see that it is
  // outdated even though isDisposed_ is false again.
  const auto visit = ++visit_;
  // The handler is stored in the control's own event, so a strong pointer in it would keep the
  // control alive for as long as it stayed subscribed.
  std::weak_ptr<BrushesSettingSuggested> weak = std::static_pointer_cast<BrushesSettingSuggested>(shared_from_this());
  penChanged_ = PenChanged.add([weak, visit] {
    // One pen load runs at a time: while penLoadRunning_ is set a further change is passed over
    // here, and the next drawing raises PenChanged again. The comparison below avoids loading the
    // file that is already in use.
    if (auto self = weak.lock(); self && self->visit_ == visit && !self->isDisposed_ && !self->penLoadRunning_) {
      const auto& loaded = self->previewUImage_;
      if (loaded && Lumiva::IO::VFile::Equals(self->SelectedPen(), loaded->ImageVFile())) return;
      self->penLoading_ = LoadChangedPen(self, visit);
    }
  });
  penLoading_ = Init(std::static_pointer_cast<BrushesSettingSuggested>(shared_from_this()), visit);
}

Task BrushesSettingSuggested::Init(std::shared_ptr<BrushesSettingSuggested> self, std::uint64_t visit) {
  if (self->isDisposed_) co_return;
  // Without a board there is nothing to size the sample by; the next load tries again.
  if (!CanvasValues::SwapChainActualSize()) co_return;
  // Load has to come first, because LoadPen creates the image in the drawing context made there.
  // The brush is also ready before the await, since AddTexture takes it as soon as the pen is
  // there.
  self->Load();
  self->suggestedBrush_ = std::make_shared<Inkora::ImageNewBrush>(self->brushInfo_);
  auto loading = LoadPen(self, visit);
  auto image = co_await loading;
  if (!image) {
    // Just the brush of the current visit is given up here. After an unload ReleasePipeline has
    // already dealt with it, and a newer visit has a brush of its own that must stay.
    if (!self->isDisposed_ && self->visit_ == visit && self->suggestedBrush_) {
      self->suggestedBrush_->DXDispose();
      self->suggestedBrush_.reset();
    }
    co_return;
  }
  self->previewUImage_ = std::move(image);
  self->AddTexture();
}

Task BrushesSettingSuggested::LoadChangedPen(std::shared_ptr<BrushesSettingSuggested> self, std::uint64_t visit) {
  auto loading = LoadPen(self, visit);
  auto image = co_await loading;
  // The sample drawn meanwhile kept the previous pen; the next one uses this.
  if (image) self->previewUImage_ = std::move(image);
}

// Loads the selected pen for Init and LoadChangedPen and returns it if the visit that asked is
// still current. No pen selected, a failed load and a late one all give null, so callers have one
// case to handle.
Platform::Threading::Task<std::shared_ptr<Inkor::UImage>> BrushesSettingSuggested::LoadPen(
    std::shared_ptr<BrushesSettingSuggested> self, std::uint64_t visit) {
  auto pen = self->SelectedPen();
  if (!pen) co_return nullptr;
  std::shared_ptr<Inkor::UImage> image;
  std::exception_ptr failure;
  // Set before the await and cleared on success and failure alike; left set, it would block every
  // later pen change in the PenChanged handler.
  self->penLoadRunning_ = true;
  try {
    auto loading = Inkor::UImage::CreateUImage(pen, self->suggestedDrawingContext_);
    image = co_await loading;
  } catch (...) {
    failure = std::current_exception();
  }
  self->penLoadRunning_ = false;
  // The control may have been unloaded, or unloaded and shown again, during the await, so the flag
  // alone is not enough and the visit number is compared too.
  if (!failure && !self->isDisposed_ && self->visit_ == visit) co_return image;
  // Late or failed: nothing is drawn with it, and what was made goes.
  if (image) image->Dispose();
  // A late load is logged as well, with an exception made for it, as there is none to pass on.
  LogSampleFailure(failure ? failure
                           : std::make_exception_ptr(Platform::Runtime::InvalidOperationException(
                                 "The brush sample was unloaded before its pen loaded.")));
  co_return nullptr;
}

// Builds the drawing objects of one visit from the context upwards: the presenter is bound to the
// context before the engine is made on it, and the blank image becomes the layer's texture before
// the layer joins the engine. The closing Draw shows the sample without a stroke while the pen is
// still loading.
void BrushesSettingSuggested::Load() {
  suggestedDrawingContext_ = std::make_shared<Inkora::DrawingContext>();
  imgInfo_ = std::make_shared<Inkora::BitmapInfo>(MainSwapChainWidth() / Scale(), MainSwapChainHeight() / Scale());
  swpPresenter_ = std::make_shared<Inkora::SwapChainPresenter>(frameSurface_,
                                                               Platform::Graphics::Size{PresenterSide, PresenterSide});
  suggestedDrawingContext_->Bind(swpPresenter_, {});
  suggestedEngine_ = std::make_shared<Inkora::DrawEngine>(suggestedDrawingContext_);
  emptyUImage_ = Inkor::UImage::CreateUImage(imgInfo_, suggestedDrawingContext_);
  suggestedLayer_->SetTexture(emptyUImage_->InnerUImage());
  suggestedEngine_->AddLayer(suggestedLayer_);
  brushInfo_->ParentLayer(suggestedLayer_);
  suggestedEngine_->SetScreenBackgroundColor(Color::FromArgb(0, 0, 0, 0));
  InitPoints(MainSwapChainWidth(), MainSwapChainHeight());
  suggestedEngine_->Draw();
}

// Lays out the sample stroke as six touch points. The layer's sides are the given ones times the
// swap chain's scale, so kx and ky undo that scale: at 2 they are 0.5, and with Scale at 1 the
// third point, 100 and 20, lands at 50 and 10. The first x stays at -100 whatever the scale, so
// the stroke begins to the left of the origin.
void BrushesSettingSuggested::InitPoints(float width, float height) {
  const float s = CanvasValues::SwapChainScaleStatic();
  suggestedLayer_->Width(width * s);
  suggestedLayer_->Height(height * s);
  const float kx = width / suggestedLayer_->Width();
  const float ky = height / suggestedLayer_->Height();
  const float scale = Scale();
  const Platform::Graphics::PointF points[] = {
      {-100.0f, 300.0f * ky / scale},          {0.0f, 200.0f * ky / scale},
      {100.0f * kx / scale, 20.0f * ky / scale}, {200.0f * kx / scale, 200.0f * ky / scale},
      {280.0f * kx / scale, 0.0f},             {300.0f * kx / scale, -200.0f * ky / scale},
  };
  // A new collection is filled and then put in place, so touchPoints_ holds either the former
  // stroke or the complete new one.
  auto touches = std::make_shared<Touches>();
  for (const auto& point : points) {
    auto touch = std::make_shared<Inkora::Touch>();
    touch->Point(point);
    touches->Add(std::move(touch));
  }
  touchPoints_ = std::move(touches);
}

void BrushesSettingSuggested::AddTexture() {
  // The distance is cut to whole units and is at least 1 for small brushes: a width of 100 with
  // 0.25 gives 25, while 10 with 0.05 gives 0.5, is cut to 0 and becomes 1. A result that is not
  // finite becomes 1 too.
  float spacing = std::trunc(brushInfo_->KeepSizeWidth() * SpacingCalculation());
  if (spacing == 0.0f || !std::isfinite(spacing)) spacing = 1.0f;
  // The pen of this sample: a pen that loads while it is drawn waits for the next one.
  const auto pen = previewUImage_;
  auto brush = suggestedBrush_;
  PenChanged();
  // Tested after PenChanged because that runs handlers, which may alter the control's state. The
  // brush and pen were taken into locals beforehand and stay alive through it.
  if (isDisposed_ || !brush || !pen) return;
  brushInfo_->Spacing(spacing);
  brushInfo_->ParentLayer(suggestedLayer_);
  brush->AddTexture(pen->InnerUImage());
  for (const auto& touch : touchPoints_->Items()) brush->Add(touch);
  // The former sample's brush has to leave the layer first, or its stroke would remain listed
  // beside the new one.
  suggestedLayer_->ClearAllBrushes();
  suggestedLayer_->AddBrush(brush);
  suggestedEngine_->Draw();
  brush->End();
  // The member is cleared just when it still holds the brush drawn here, so a brush put there in
  // the meantime is kept.
  if (suggestedBrush_ == brush) suggestedBrush_.reset();
}

void BrushesSettingSuggested::Unload() {
  if (isDisposed_) return;
  // The flag goes up before anything is released, so that a pen load still running, or a callback
  // raised during the release, finds the visit ended.
  isDisposed_ = true;
  PenChanged.remove(penChanged_);
  penChanged_ = {};
  ReleasePipeline();
  Bindings().StopTracking();
}

// Releases what Load and the pen load made. Every member is tested because a visit without a board
// never ran Load. The pointers are cleared in a second pass, as the engine is still needed to take
// out the layer.
void BrushesSettingSuggested::ReleasePipeline() {
  if (emptyUImage_ && emptyUImage_->IsLoaded()) emptyUImage_->InnerUImage()->Unload();
  if (swpPresenter_) swpPresenter_->DXDispose();
  if (imgInfo_) imgInfo_->Dispose();
  if (suggestedBrush_) suggestedBrush_->DXDispose();
  if (suggestedDrawingContext_) suggestedDrawingContext_->DXDispose();
  if (suggestedEngine_) suggestedEngine_->DXDispose();
  if (suggestedLayer_) {
    // An index of -1 means that the engine does not hold the layer, so there is nothing to remove.
    if (suggestedEngine_ && suggestedEngine_->GetLayerIndex(suggestedLayer_) != -1)
      suggestedEngine_->RemoveLayer(suggestedLayer_);
    if (auto texture = suggestedLayer_->GetTexture()) texture->Unload();
    suggestedLayer_->ClearAllBrushes();
  }
  suggestedBrush_.reset();
  swpPresenter_.reset();
  imgInfo_.reset();
  emptyUImage_.reset();
  suggestedEngine_.reset();
  suggestedDrawingContext_.reset();
  // With no pen and no engine left, DrawPreview returns at once until the next visit has loaded
  // both.
  previewUImage_.reset();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::BrushesSettingSuggested) {
  using C = LumivaPro::Views::BrushesSettingSuggested;
  type.Base<Platform::UI::UserControl>();
  // Create is used in place of the bare constructor so that an instance made through the type has
  // its markup loaded and its panel joined to the surface.
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::BrushSizeProperty(), &C::BrushSize, &C::BrushSize);
  Platform::UI::RegisterProperty(type, C::OpacityProperty(), &C::Opacity, &C::Opacity);
  Platform::UI::RegisterProperty(type, C::SpacingProperty(), &C::Spacing, &C::Spacing);
  Platform::UI::RegisterProperty(type, C::BrushAngleProperty(), &C::BrushAngle, &C::BrushAngle);
  Platform::UI::RegisterProperty(type, C::SizeJitterProperty(), &C::SizeJitter, &C::SizeJitter);
  Platform::UI::RegisterProperty(type, C::AngleJitterProperty(), &C::AngleJitter, &C::AngleJitter);
  Platform::UI::RegisterProperty(type, C::SquishProperty(), &C::Squish, &C::Squish);
  Platform::UI::RegisterProperty(type, C::ScatterProperty(), &C::Scatter, &C::Scatter);
  Platform::UI::RegisterProperty(type, C::HueJitterProperty(), &C::HueJitter, &C::HueJitter);
  Platform::UI::RegisterProperty(type, C::ColorBrushProperty(), &C::ColorBrush, &C::ColorBrush);
  Platform::UI::RegisterProperty(type, C::IsNeedHueJitterSliderProperty(), &C::IsNeedHueJitterSlider,
                                 &C::IsNeedHueJitterSlider);
  Platform::UI::RegisterProperty(type, C::SelectedPenProperty(), &C::SelectedPen, &C::SelectedPen);
  Platform::UI::RegisterProperty(type, C::SpacingCalculationProperty(), &C::SpacingCalculation,
                                 &C::SpacingCalculation);
}
