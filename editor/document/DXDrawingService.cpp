/*
 * Puts one draw engine behind the editor's drawing interface: it forwards layer calls, builds and
 * replaces the presenter of the swap chain, takes and saves screenshots, and converts images.
 * Calls that need the engine go through a common check of the thread and of the engine's presence.
 * A panel has to be handed over before the set-ups that take only a size can build a presenter,
 * and a pixel size has to be known before a full-size screenshot or save. Disposing releases the
 * engine, after which those checked calls throw.
 */
#include "editor/document/DXDrawingService.h"

#include <string>
#include <utility>

#include "editor/document/DrawingExtension.h"
#include "editor/document/UiThread.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/SwapChainPresenter.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/threading/Task.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::ArgumentOutOfRangeException;
using Platform::Runtime::NullReferenceException;
using Platform::Threading::Task;

namespace {

[[noreturn]] void ThrowNoEngine() { throw NullReferenceException("Engine is null"); }

void CheckLayer(const std::shared_ptr<Inkora::Layer>& layer) {
  if (!layer) throw ArgumentNullException({}, "Layer is null");
}

// Both sides must be above zero; SwapChainSourceSize uses this to tell whether a usable size is
// already held.
bool IsValid(CanvasSize size) { return size.Width > 0 && size.Height > 0; }

}  // namespace

DXDrawingService::DXDrawingService() : engine_(std::make_shared<Inkora::DrawEngine>()) {}

// The engine may be null, in which case CheckedEngine throws. A pixel size given here lets the
// size-dependent calls work before any set-up.
DXDrawingService::DXDrawingService(std::shared_ptr<Inkora::DrawEngine> engine,
                                   std::optional<CanvasSize> swapChainPixelSize)
    : engine_(std::move(engine)), swapChainPixelSize_(swapChainPixelSize) {}

DXDrawingService::~DXDrawingService() = default;

// Each run of the factory makes a new service with an engine of its own.
void DXDrawingService::ProvideServices() {
  ServiceRegistrations::Provide<IDrawingServices>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<DXDrawingService>(); });
}

// The reference is good only while engine_ is held, so it must not be kept across Dispose.
Inkora::DrawEngine& DXDrawingService::CheckedEngine() const {
  AssertUiThread();
  if (!engine_) ThrowNoEngine();
  return *engine_;
}

// Reads engine_ without testing it, so callers run CheckedEngine first. A missing context is an
// error here, whereas GetContext hands the null on.
std::shared_ptr<Inkora::DrawingContext> DXDrawingService::CheckedContext() const {
  auto context = engine_->DrawContext();
  if (!context) throw NullReferenceException("DrawContext is null");
  return context;
}

// ---- layers ----

void DXDrawingService::Draw() {
  // Without an engine this does nothing instead of throwing, so a redraw that comes after Dispose
  // passes quietly.
  AssertUiThread();
  if (engine_) engine_->Draw();
}

void DXDrawingService::AddLayer(const Layer& layer) {
  auto& engine = CheckedEngine();
  CheckLayer(layer);
  engine.AddLayer(layer);
}

std::int32_t DXDrawingService::GetLayerIndexOnEngine(const Layer& layer) {
  CheckLayer(layer);
  return CheckedEngine().GetLayerIndex(layer);
}

void DXDrawingService::AddLayerAt(const Layer& layer, std::int32_t index) {
  auto& engine = CheckedEngine();
  CheckLayer(layer);
  // The index must name a layer already there: with three layers 0 to 2 pass and 3 throws, and
  // with none every index is refused.
  if (index < 0 || index > engine.GetLayersCount() - 1)
    throw ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
  engine.AddLayerAt(index, layer);
}

// The index is not checked here but goes to the engine as it is, unlike in AddLayerAt.
void DXDrawingService::AddLayerReverseAt(const Layer& layer, std::int32_t index) {
  CheckLayer(layer);
  CheckedEngine().AddLayerAtReverse(index, layer);
}

void DXDrawingService::RemoveLayerAt(std::int32_t index) { CheckedEngine().RemoveAt(index); }

void DXDrawingService::RemoveLayer(const Layer& layer) {
  CheckLayer(layer);
  CheckedEngine().RemoveLayer(layer);
}

void DXDrawingService::RemoveLayerFromEngine(const Layer& layer) {
  CheckLayer(layer);
  CheckedEngine().RemoveLayerFromEngine(layer);
}

std::int32_t DXDrawingService::GetDXLayersCount() { return CheckedEngine().GetLayersCount(); }

// ---- the swap chain ----

void DXDrawingService::SetUpEngine(std::shared_ptr<Inkora::SwapChainPanel> panel, CanvasSize size,
                                   std::function<void()> swapChainOnUpdated) {
  swapChainOnUpdated_ = std::move(swapChainOnUpdated);
  CheckedEngine();
  // Checked before anything is stored: a failed set-up leaves the old panel presenting.
  if (!panel) throw NullReferenceException("SwapChain Panel is null");
  // Stored before the rebuild, which makes the presenter from swapChainPanel_.
  swapChainPanel_ = std::move(panel);
  SwapChainSourceSize(size);
  // The callback is not run by this overload; the other set-ups run it through Updated.
  RebuildPresenter(size);
}

// Overwrites the source size even when a valid one is held, which the SwapChainSourceSize setter
// would keep. The callback comes last, so it finds the new presenter and pixel size in place.
void DXDrawingService::SetUpEngineAndUpdateInitialSize(CanvasSize size) {
  swapChainSourceSize_ = size;
  greenSwapChainOldPixelSize_ = swapChainSourceSize_;
  RebuildPresenter(size);
  Updated();
}

// A resize that leaves the source size alone: after a first set-up at 800 × 600, calling this with
// 1024 × 768 changes the pixel size only.
void DXDrawingService::SetUpEngine(CanvasSize size) {
  RebuildPresenter(size);
  Updated();
}

void DXDrawingService::RebuildPresenter(CanvasSize size) {
  auto& engine = CheckedEngine();
  if (!swapChainPanel_) throw NullReferenceException("SwapChain Panel is null");
  auto presenter = std::make_shared<Inkora::SwapChainPresenter>(swapChainPanel_,
                                                                 Platform::Graphics::Size{size.Width, size.Height});
  // The engine gets the new presenter before the old one is disposed, so it is not left with a
  // disposed one. If creating or handing over the presenter throws, the old presenter and pixel
  // size remain.
  engine.SetUpEngine(presenter);
  if (presenter_) presenter_->Dispose();
  presenter_ = std::move(presenter);
  swapChainPixelSize_ = size;
}

// Binds a presenter made elsewhere straight to the context; presenter_ and the recorded pixel size
// stay as they were.
void DXDrawingService::SetUpEngine(std::shared_ptr<Inkora::ContextSourcePresenter> presenter) {
  CheckedEngine();
  CheckedContext()->Bind(std::move(presenter), {});
  Updated();
}

void DXDrawingService::Updated() {
  if (swapChainOnUpdated_) swapChainOnUpdated_();
}

// Only records the size, without rebuilding the presenter. An empty value is refused, so a known
// size cannot be unset.
void DXDrawingService::SetUpSwapChainSize(std::optional<CanvasSize> size) {
  if (!size) throw NullReferenceException("SwapChain Panel size is null");
  swapChainPixelSize_ = size;
}

CanvasSize DXDrawingService::SwapChainCurrentSize() const {
  if (!swapChainPixelSize_) throw NullReferenceException("SwapChain Panel size is null");
  return *swapChainPixelSize_;
}

void DXDrawingService::SwapChainSourceSize(CanvasSize value) {
  // The first valid size wins and later ones are ignored. A stored size with a zero side does not
  // count and can still be replaced.
  if (IsValid(swapChainSourceSize_)) return;
  swapChainSourceSize_ = value;
  greenSwapChainOldPixelSize_ = value;
}

void DXDrawingService::SetScreenBackgroundColor(Platform::Graphics::Color color) {
  CheckedEngine().SetScreenBackgroundColor(color);
}

std::shared_ptr<Inkora::DrawingContext> DXDrawingService::GetContext() const { return CheckedEngine().DrawContext(); }

// ---- screenshots and saving ----

IDrawingServices::Image DXDrawingService::GetScreenshot(float width, float height) {
  // The casts drop fractions, so 100.9 becomes 100 pixels. An engine that returns no picture gives
  // a null image, not an error.
  auto shot = CheckedEngine().ReturnScreenshot(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  return shot ? Inkor::UImage::CreateUImage(std::move(shot)) : nullptr;
}

IDrawingServices::Image DXDrawingService::GetScreenshot() {
  const CanvasSize size = SwapChainCurrentSize();
  return GetScreenshot(size.Width, size.Height);
}

// Turns the engine's callback into a task. The callback holds its own copy of the completion
// source, since the local one is gone once this returns; both copies must stand for the same task.
// TrySetResult lets a repeated delivery pass without an error.
Task<std::shared_ptr<Inkora::XUImage>> DXDrawingService::ScreenshotWhenReady(std::int32_t width,
                                                                             std::int32_t height) {
  Platform::Threading::TaskCompletionSource<std::shared_ptr<Inkora::XUImage>> delivered;
  CheckedEngine().ReturnScreenshot(width, height,
                                   [delivered](std::shared_ptr<Inkora::XUImage> shot) mutable {
                                     delivered.TrySetResult(std::move(shot));
                                   });
  return delivered.GetTask();
}

Task<IDrawingServices::File> DXDrawingService::SaveScreenshot(std::int32_t width, std::int32_t height,
                                                              Inkor::ImageType type) {
  auto shot = co_await ScreenshotWhenReady(width, height);
  // A missing picture becomes a failed task, where GetScreenshot would return null.
  if (!shot) throw Platform::Runtime::InvalidOperationException("The picture has no layers to save");
  co_return co_await SaveAsFileAsync(Inkor::UImage::CreateUImage(std::move(shot)), type);
}

// Not a coroutine, so an unknown size throws at the call itself, while errors inside
// SaveScreenshot arrive through the task.
Task<IDrawingServices::File> DXDrawingService::SaveAsFileAsync(Inkor::ImageType type) {
  const CanvasSize size = SwapChainCurrentSize();
  return SaveScreenshot(static_cast<std::int32_t>(size.Width), static_cast<std::int32_t>(size.Height), type);
}

Task<IDrawingServices::File> DXDrawingService::SaveAsFileAsync(float height, Inkor::ImageType type) {
  const CanvasSize size = SwapChainCurrentSize();
  // Keeps the swap chain's aspect ratio: at 1920 × 1080 a height of 540 gives width 960, and 541
  // gives 961.8, cut to 961.
  const float width = height * size.Width / size.Height;
  return SaveScreenshot(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), type);
}

Task<IDrawingServices::File> DXDrawingService::SaveAsFileAsync(IDrawingServices::Image image, Inkor::ImageType type) {
  auto context = CheckedEngine().DrawContext();
  if (!image) throw ArgumentNullException("image");
  return image->SaveAsFileAsync(std::move(context), type);
}

// ---- image conversions ----

Task<IImageConverter::Image> DXDrawingService::CreateUImage(IImageConverter::File file) {
  return Inkor::UImage::CreateUImage(std::move(file), CheckedEngine().DrawContext());
}

IImageConverter::Image DXDrawingService::CreateUImage(const std::shared_ptr<Inkora::BitmapInfo>& info) {
  // Run before CheckedContext, which dereferences engine_ untested.
  auto& engine = CheckedEngine();
  auto context = CheckedContext();
  (void)engine;
  if (!info) throw ArgumentNullException({}, "BitmapInfo is null");
  return Inkor::UImage::CreateUImage(info, context);
}

Task<IImageConverter::Image> DXDrawingService::CreateUImage(Bitmap source) {
  return Inkor::UImage::CreateUImage(std::move(source), CheckedEngine().DrawContext());
}

void DXDrawingService::ClearLayer(const std::shared_ptr<Inkora::Layer>& layer, Platform::Graphics::Color color) {
  CheckedEngine();
  CheckLayer(layer);
  layer->Clear(CheckedContext(), color);
}

void DXDrawingService::CropImage(const std::shared_ptr<Inkora::Layer>& layer, float left, float top, float right,
                                 float bottom) {
  CheckedEngine();
  CheckLayer(layer);
  layer->CropImage(CheckedContext(), left, top, right, bottom);
}

IImageConverter::Bitmap DXDrawingService::CreateIcon(const IImageConverter::Image& image) {
  CheckedEngine();
  return DrawingExtension::CreateIcon(image, CheckedContext());
}

Task<IImageConverter::File> DXDrawingService::ConvertSvgToPng(IImageConverter::File svgFile) {
  CheckedEngine();
  if (!svgFile) throw NullReferenceException("SvgFile   is null");
  return DrawingExtension::ConvertSvgToPng(std::move(svgFile), engine_);
}

Task<IImageConverter::Bitmap> DXDrawingService::CreateIcon(IImageConverter::File file) {
  auto thumbnail = co_await file->GetIcon(DrawingExtension::IconSize);
  if (!thumbnail) throw Platform::Runtime::InvalidOperationException("The file has no thumbnail");
  // The load error is kept for later because co_await is not allowed inside a catch handler, and
  // the thumbnail file has to be deleted whether or not the load worked.
  std::exception_ptr failure;
  IImageConverter::Image image;
  try {
    image = co_await CreateUImage(thumbnail);
  } catch (...) {
    failure = std::current_exception();
  }
  // Every call writes a thumbnail of its own; the picture is in the engine image once loaded.
  try {
    // A failed delete is swallowed: it costs neither the icon nor the original load error, which
    // is rethrown below.
    co_await thumbnail->DeleteFileAsync();
  } catch (...) {
  }
  if (failure) std::rethrow_exception(failure);
  // Checks the engine again after the awaits, so a service disposed in the meantime ends the task
  // with an error.
  co_return CreateIcon(image);
}

// ---- the end ----

void DXDrawingService::Dispose() {
  AssertUiThread();
  if (engine_) {
    // The context is disposed and detached while the engine still exists, then the engine, and the
    // presenter last. The pointers are reset afterwards, so a second call finds nothing to
    // dispose.
    if (auto context = engine_->DrawContext()) context->DXDispose();
    engine_->DrawContext(nullptr);
    engine_->Dispose();
  }
  if (presenter_) presenter_->Dispose();
  swapChainPanel_.reset();
  engine_.reset();
  presenter_.reset();
}

}  // namespace LumivaPro::Editor
