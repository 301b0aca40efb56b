/*
 * Keeps an ordered list of layers and turns it into one picture, for the screen or for a
 * screenshot. RenderLayers runs the layers from the bottom up, feeds each the output of the one
 * before, and passes the last output to a callback, which may run later if a layer is still
 * waiting. Draw composes that picture onto the device's target and presents it, while
 * ReturnScreenshot composes it onto a bitmap of its own. The state in shown_ lets Draw skip an
 * unchanged picture and redraw a changed one just where it differs.
 */
#include "engine/core/DrawEngine.h"

#include <algorithm>
#include <optional>

#include "engine/core/ContextSourcePresenter.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/For.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "engine/core/detail/ColorOf.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Effect.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/PixelMemory.h"

namespace Inkora {

using namespace Platform::Graphics;
using Platform::Runtime::ArgumentException;
using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::ArgumentOutOfRangeException;

namespace {

// A bitmap shown pixel for pixel over the transparent background composes to itself (source-over
// onto cleared pixels leaves the source exactly): its pixels inside `area` are copied instead.
bool CopiedAsIs(DeviceContext& device, const ColorF& background, const std::shared_ptr<Image>& picture,
                const RectI& area) {
  const auto& target = device.Target();
  const auto* bitmap = dynamic_cast<const Bitmap*>(Effect::PassedOn(picture.get()));
  // Each condition rules out a case where copying would differ from drawing: a background that
  // shows through, scaling by DPI, a transform, or a conversion between pixel formats. A bitmap
  // that is itself the target is left to the drawing path.
  if (!target || !bitmap || bitmap == target.get() || !(background == ColorF{}) || device.DpiX() != 96 ||
      device.DpiY() != 96 || !device.Transform().IsIdentity() || bitmap->DpiX() != 96 || bitmap->DpiY() != 96 ||
      bitmap->Format() != target->Format() || bitmap->Format() != PixelFormat::Bgra8Premultiplied) {
    return false;
  }
  const SizeU from = bitmap->PixelSize();
  const SizeU to = target->PixelSize();
  // The area must lie inside both bitmaps. With an 800 × 600 target and an 800 × 500 picture, a
  // full-target area fails because the last 100 rows have no source pixels; they need the clear
  // that drawing does.
  if (area.IsEmpty() || area.left < 0 || area.top < 0 || area.right > static_cast<std::int32_t>(std::min(from.width, to.width)) ||
      area.bottom > static_cast<std::int32_t>(std::min(from.height, to.height))) {
    return false;
  }
  const RectU r{static_cast<std::uint32_t>(area.left), static_cast<std::uint32_t>(area.top),
                static_cast<std::uint32_t>(area.right), static_cast<std::uint32_t>(area.bottom)};
  target->CopyFromBitmap({r.left, r.top}, *bitmap, r);
  // Compose and ComposeWithin set the same blend when they draw, so the device's state does not
  // depend on which route was taken.
  device.PrimitiveBlend(PrimitiveBlend::Copy);
  return true;
}

void Compose(DeviceContext& device, const ColorF& background, const std::shared_ptr<Image>& picture) {
  if (const auto& target = device.Target()) {
    const SizeU size = target->PixelSize();
    if (CopiedAsIs(device, background, picture,
                   {0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)})) {
      return;
    }
  }
  device.BeginDraw();
  device.PrimitiveBlend(PrimitiveBlend::Copy);
  device.Clear(background);
  // Without a picture the target ends up holding the background alone.
  if (picture) device.DrawImage(*picture);
  try {
    device.EndDraw();
  } catch (const GraphicsException&) {
    // Whatever went wrong closing the frame shows in the next one.
  }
}

// The same inside `area` (target pixels) alone, over what the target holds elsewhere.
void ComposeWithin(DeviceContext& device, const ColorF& background, const std::shared_ptr<Image>& picture,
                   const RectI& area) {
  // The target and the picture must not be null here. Draw comes this way only with a result from
  // StalePart, which has checked both.
  const SizeU size = device.Target()->PixelSize();
  // Cut to the target: on 800 × 600, an area from (-10, 20) to (50, 700) becomes (0, 20) to (50,
  // 600). If nothing is left, the target already holds the right pixels.
  const RectI inside{std::max(area.left, 0), std::max(area.top, 0),
                     std::min(area.right, static_cast<std::int32_t>(size.width)),
                     std::min(area.bottom, static_cast<std::int32_t>(size.height))};
  if (inside.IsEmpty() || CopiedAsIs(device, background, picture, inside)) return;
  const RectF dips{static_cast<float>(inside.left), static_cast<float>(inside.top), static_cast<float>(inside.right),
                   static_cast<float>(inside.bottom)};
  const auto clip = RectangleGeometry::Create(dips);
  device.BeginDraw();
  try {
    // The layer confines Clear as well as the picture; without it the background would wipe the
    // part of the target that is being kept.
    device.PushLayer(clip.get());
    device.PrimitiveBlend(PrimitiveBlend::Copy);
    device.Clear(background);
    device.DrawImage(*picture, {}, dips);
    device.PopLayer();
  } catch (...) {
    // BeginDraw still has to be matched by EndDraw. A graphics error from closing is dropped here
    // so that the first exception is the one rethrown.
    try {
      device.EndDraw();
    } catch (const GraphicsException&) {
    }
    throw;
  }
  try {
    device.EndDraw();
  } catch (const GraphicsException&) {
    // Whatever went wrong closing the frame shows in the next one.
  }
}

// Hands the layer back so that the check can sit inside an expression; some callers use it for the
// check alone and ignore the result.
std::shared_ptr<Layer> Need(std::shared_ptr<Layer> layer, const char* name) {
  if (!layer) throw ArgumentNullException(name);
  return layer;
}

}  // namespace

// Where the target still holds an earlier frame of this picture: the part that changed since.
// Only at 96 DPI with no transform, where DIPs are whole target pixels.
std::optional<RectI> DrawEngine::StalePart(const DeviceContext& device, const std::vector<Composed>& composed,
                               const std::shared_ptr<Image>& picture, const ColorF& background) {
  const auto& target = device.Target();
  if (!target || !picture || device.DpiX() != 96 || device.DpiY() != 96 || !device.Transform().IsIdentity()) {
    return std::nullopt;
  }
  for (const auto& frame : composed) {
    // An earlier frame counts only if the target has not been written to since: its version must
    // still be the one noted by Remember. The picture must be the same object over the same
    // background, though its content may have changed.
    if (frame.target.lock() != target || frame.targetVersion != target->ContentVersion() ||
        frame.picture != picture || !(frame.background == background)) {
      continue;
    }
    return Effect::ChangesOf(picture.get(), frame.pictureVersion, EffectScale{});
  }
  // No usable frame: Draw then composes the whole target.
  return std::nullopt;
}

void DrawEngine::Remember(std::vector<Composed>& composed, const DeviceContext& device,
              const std::shared_ptr<Image>& picture, const ColorF& background) {
  const auto& target = device.Target();
  // Drops entries whose target no longer exists, and the older entry for this target, so that a
  // target is listed at most once.
  std::erase_if(composed, [&](const Composed& frame) {
    const auto held = frame.target.lock();
    return !held || held == target;
  });
  if (!target) return;
  // At most three targets are remembered, oldest first. With A, B and C in the list, composing
  // onto D drops A and leaves B, C and D.
  if (composed.size() >= 3) composed.erase(composed.begin());
  // Must run after composing, so that the noted version includes that drawing.
  composed.push_back({target, target->ContentVersion(), picture, picture ? picture->ContentVersion() : 0, background});
}

DrawEngine::DrawEngine() = default;

DrawEngine::DrawEngine(std::shared_ptr<DrawingContext> context) : context_(std::move(context)) {}

DrawEngine::DrawEngine(std::shared_ptr<ContextSourcePresenter> presenter)
    : context_(std::make_shared<DrawingContext>()) {
  context_->Bind(std::move(presenter), {});
}

// The context may be null: SetUpEngine then creates one before it binds the presenter.
DrawEngine::DrawEngine(std::shared_ptr<DrawingContext> context, std::shared_ptr<ContextSourcePresenter> presenter)
    : context_(std::move(context)) {
  SetUpEngine(std::move(presenter));
}

DrawEngine::~DrawEngine() = default;

// Drops the layers without unloading their textures, which DXDispose does. shown_ is emptied in
// place rather than replaced, because callbacks of waiting renders share the same object.
void DrawEngine::Teardown() {
  layers_.clear();
  context_.reset();
  *shown_ = {};
  // The document's frames are gone: the buffers kept for them go back to the system.
  Platform::Runtime::PixelMemory::Trim();
}

// Compares pointers and gives the first match, or -1 when the layer is not in the list.
std::int32_t DrawEngine::GetLayerIndex(const std::shared_ptr<Layer>& layer) const {
  ThrowIfDisposed();
  const auto it = std::find(layers_.begin(), layers_.end(), layer);
  return it == layers_.end() ? -1 : static_cast<std::int32_t>(it - layers_.begin());
}

void DrawEngine::Insert(std::size_t position, std::shared_ptr<Layer> layer) {
  layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(position), std::move(layer));
}

// The strict form of GetLayerIndex: a null layer or one outside the list throws, so AddLayerAfter
// and AddLayerBefor fail before the list is changed.
std::size_t DrawEngine::PositionOf(const std::shared_ptr<Layer>& layer, const char* name) const {
  const std::int32_t index = GetLayerIndex(Need(layer, name));
  if (index < 0) throw ArgumentException("The layer is not in the engine", name);
  return static_cast<std::size_t>(index);
}

void DrawEngine::AddLayer(std::shared_ptr<Layer> layer) {
  ThrowIfDisposed();
  // The end of the list is the top of the picture. There is no check for a layer that is already
  // present.
  layers_.push_back(Need(std::move(layer), "layer"));
}

void DrawEngine::AddLayerAt(std::int32_t index, std::shared_ptr<Layer> layerq) {
  ThrowIfDisposed();
  Need(layerq, "layerq");
  // An index equal to the count is allowed and appends: with three layers, 0 to 3 are valid.
  if (index < 0 || static_cast<std::size_t>(index) > layers_.size()) {
    throw ArgumentOutOfRangeException("index", "Index " + std::to_string(index) + " is outside 0…" +
                                                   std::to_string(layers_.size()));
  }
  Insert(static_cast<std::size_t>(index), std::move(layerq));
}

void DrawEngine::AddLayerAtReverse(std::int32_t index, std::shared_ptr<Layer> layerq) {
  ThrowIfDisposed();
  const auto count = static_cast<std::int64_t>(layers_.size());
  if (index < 0 || index > count) {
    throw ArgumentOutOfRangeException("index", "Index " + std::to_string(index) + " is outside 0…" +
                                                   std::to_string(count));
  }
  // Counts from the top. With five layers, index 0 becomes position 5, above all of them; index 1
  // becomes 4, just under the top one; index 5 becomes 0, the bottom.
  AddLayerAt(static_cast<std::int32_t>(count - index), std::move(layerq));
}

void DrawEngine::AddLayerAfter(const std::shared_ptr<Layer>& addAfterLayer, std::shared_ptr<Layer> addedLayer) {
  ThrowIfDisposed();
  Need(addedLayer, "addedLayer");
  Insert(PositionOf(addAfterLayer, "addAfterLayer") + 1, std::move(addedLayer));
}

void DrawEngine::AddLayerBefor(const std::shared_ptr<Layer>& addBeforLayer, std::shared_ptr<Layer> addedLayer) {
  ThrowIfDisposed();
  Need(addedLayer, "addedLayer");
  Insert(PositionOf(addBeforLayer, "addBeforLayer"), std::move(addedLayer));
}

void DrawEngine::RemoveLayer(const std::shared_ptr<Layer>& layer) {
  ThrowIfDisposed();
  Need(layer, "layer");
  // The texture is unloaded even if the layer is not in this engine's list. RemoveLayerFromEngine
  // takes the layer out and leaves its texture loaded, for a layer that is still wanted.
  if (auto texture = layer->GetTexture()) texture->Unload();
  RemoveLayerFromEngine(layer);
}

void DrawEngine::RemoveLayerFromEngine(const std::shared_ptr<Layer>& layer) {
  ThrowIfDisposed();
  const auto it = std::find(layers_.begin(), layers_.end(), layer);
  if (it != layers_.end()) layers_.erase(it);
}

void DrawEngine::BringToFront(const std::shared_ptr<Layer>& layer) {
  ThrowIfDisposed();
  const auto it = std::find(layers_.begin(), layers_.end(), layer);
  // A layer that is not in the list is ignored, not added.
  if (it == layers_.end()) return;
  layers_.erase(it);
  layers_.push_back(layer);
}

void DrawEngine::SetScreenBackgroundColor(Platform::Graphics::Color color) {
  ThrowIfDisposed();
  // Shows from the next Draw on: a different background fails both the nothing-changed test there
  // and the match in StalePart, so the whole target is composed again.
  background_ = detail::ColorOf(color);
}

void DrawEngine::RemoveAt(std::int32_t index) {
  ThrowIfDisposed();
  if (index < 0 || static_cast<std::size_t>(index) >= layers_.size()) {
    throw ArgumentOutOfRangeException("index", "Index " + std::to_string(index) + " is outside the " +
                                                   std::to_string(layers_.size()) + " layers");
  }
  RemoveLayer(layers_[static_cast<std::size_t>(index)]);
}

void DrawEngine::RemoveAll() {
  ThrowIfDisposed();
  // Textures stay loaded, in contrast to RemoveLayer and DXDispose.
  layers_.clear();
}

std::int32_t DrawEngine::GetLayersCount() const {
  ThrowIfDisposed();
  return static_cast<std::int32_t>(layers_.size());
}

bool DrawEngine::IsDone() const {
  ThrowIfDisposed();
  return done_;
}

DrawingContext& DrawEngine::Context() const {
  if (!context_) throw Platform::Runtime::InvalidOperationException("The engine has no drawing context");
  return *context_;
}

// Renders a snapshot of the list, each layer over the output of those below, then hands the
// top one's output to `final`, now or once a waiting layer has its picture.
void DrawEngine::RenderLayers(Final final) {
  // The callbacks below use this copy and not the engine, so replacing or dropping context_ does
  // not affect a render that is waiting.
  auto context = context_;
  // The frame's state is reused unless a render still waiting holds it. Each layer's completion
  // holds only the state, small enough to need no allocation of its own; the state holds the
  // loop, and the loop's steps hold the state weakly, so a frame that never finishes frees all.
  if (!frame_ || frame_.use_count() > 1) frame_ = std::make_shared<FrameRun>();
  auto frame = frame_;
  // Layers added or removed while this frame waits do not disturb its indices, and a removed layer
  // is kept alive until the frame is done.
  frame->layers.assign(layers_.begin(), layers_.end());
  // The bottom layer has to start from nothing; a frame that was abandoned halfway may have left a
  // picture here.
  frame->picture.reset();
  const bool keep = caches_;
  // Captures failed_ and not the engine, since a layer may report a failure after RenderLayers has
  // returned. The failure is traced before the handlers run.
  RenderFailed failed = [event = failed_](const RenderFailure& failure) {
    Platform::Runtime::DiagnosticTrace::Write(Describe(failure));
    (*event)(failure);
  };
  const std::weak_ptr<FrameRun> weak = frame;
  For::Run(
      static_cast<std::int32_t>(frame->layers.size()),
      [context, weak, keep, failed](const std::shared_ptr<For>& loop) {
        const auto state = weak.lock();
        if (!state) return;
        state->loop = loop;
        // With three layers, layer 0 gets a null picture, layer 1 gets the output of layer 0, and
        // layer 2 that of layer 1; the output of layer 2 is what reaches final.
        state->layers[static_cast<std::size_t>(loop->Index())]->Render(
            context, state->picture,
            [state](std::shared_ptr<Image> output) {
              // The order matters: Advance moves on to the next layer, which reads the picture, so
              // the output is stored first; IsDrawNeeded has to reach the current layer before the
              // index moves.
              state->picture = std::move(output);
              state->layers[static_cast<std::size_t>(state->loop->Index())]->IsDrawNeeded(false);
              state->loop->Advance();
            },
            keep, failed);
      },
      [weak, final = std::move(final)](const std::shared_ptr<For>&) {
        const auto state = weak.lock();
        if (!state) return;
        // Moved out so that the reusable frame state does not hold on to the picture after final
        // has it.
        auto picture = std::move(state->picture);
        // Done with them: the layers and the loop are not kept until the next frame.
        state->layers.clear();
        state->loop.reset();
        final(std::move(picture));
      });
}

void DrawEngine::Draw() {
  ThrowIfDisposed();
  done_ = false;
  // With no layers nothing is composed or presented, the last frame stays on screen, and IsDone
  // reports false.
  if (layers_.empty()) return;
  // Called for its exception alone: a missing context is reported before a layer is rendered.
  Context();
  auto context = context_;
  const ColorF background = background_;
  const bool keep = caches_;
  // Captures shared state and no pointer to the engine, because this may run after Draw has
  // returned.
  RenderLayers([context, background, keep, shown = shown_](std::shared_ptr<Image> picture) {
    auto& device = context->Device();
    // The target, the presented flag and the composed list start out empty here and are filled in
    // once Present has returned.
    const Shown now{context, context->Presenter(), picture, picture ? picture->ContentVersion() : 0, background, {}, false, {}};
    // Nothing changed since the frame on screen: there is nothing new to present.
    if (shown->presented && now.context == shown->context && now.presenter == shown->presenter &&
        now.picture == shown->picture && now.version == shown->version && now.background == shown->background &&
        device.Target() == shown->target.lock()) {
      return;
    }
    // Without kept caches the whole target is composed each time.
    const auto stale = keep ? StalePart(device, shown->composed, picture, background) : std::nullopt;
    if (stale) {
      ComposeWithin(device, background, picture, *stale);
    } else {
      Compose(device, background, picture);
    }
    // Taken out first, as the assignment of now would otherwise overwrite the list with an empty
    // one.
    auto composed = std::move(shown->composed);
    // Comes before Present so that the entry names the target just composed, even if presenting
    // gives the device another one.
    Remember(composed, device, picture, background);
    // The record is updated only after this returns. If it throws, shown still describes the
    // earlier frame, so the next Draw does not take this one for shown.
    if (now.presenter) now.presenter->Present(*context);
    *shown = now;
    shown->composed = std::move(composed);
    shown->presented = true;
    shown->target = device.Target();
  });
  // Set when RenderLayers returns, which does not wait for a layer that is still loading its
  // picture.
  done_ = true;
}

void DrawEngine::SetUpEngine(std::shared_ptr<ContextSourcePresenter> presenter) {
  ThrowIfDisposed();
  // An existing context is kept and just bound to the new presenter.
  if (!context_) context_ = std::make_shared<DrawingContext>();
  context_->Bind(std::move(presenter), {});
}

void DrawEngine::ReturnScreenshot(std::int32_t width, std::int32_t height,
                                  std::function<void(std::shared_ptr<XUImage>)> ready) {
  ThrowIfDisposed();
  if (!ready) throw ArgumentNullException("ready");
  if (width < 0 || height < 0) {
    throw ArgumentOutOfRangeException("width", "A screenshot cannot be " + std::to_string(width) + " × " +
                                                   std::to_string(height) + " pixels");
  }
  // A context is needed even when there are no layers, in which case ready gets null at once.
  auto& device = Context().Device();
  if (layers_.empty()) {
    ready(nullptr);
    return;
  }
  // Width and height are pixels, and the bitmap takes the device's DPI so that the picture keeps
  // its scale: at 192 DPI, 800 × 600 pixels cover 400 × 300 DIPs.
  auto shot = Bitmap::Create({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)},
                             {PixelFormat::Bgra8Premultiplied, device.DpiX(), device.DpiY(), BitmapOptions::Target});
  auto context = context_;
  const ColorF background = background_;
  RenderLayers([context, background, shot, ready = std::move(ready)](std::shared_ptr<Image> picture) {
    auto& dc = context->Device();
    auto saved = dc.Target();
    // Compose draws into whatever target the device has, so the bitmap takes its place for the
    // moment and the screen's buffer is put back afterwards. shown_ is not touched, as the
    // screen's buffer has not changed.
    dc.Target(shot);
    Compose(dc, background, picture);
    dc.Target(std::move(saved));
    auto image = std::make_shared<XUImage>();
    image->CreateBitmapFor(context, *shot);
    ready(std::move(image));
  });
}

std::shared_ptr<XUImage> DrawEngine::ReturnScreenshot(std::int32_t width, std::int32_t height) {
  // Shared: a waiting layer may finish the loop after this returns.
  auto delivered = std::make_shared<std::optional<std::shared_ptr<XUImage>>>();
  ReturnScreenshot(width, height, [delivered](std::shared_ptr<XUImage> image) { *delivered = std::move(image); });
  // The outer optional tells a result that has not come from a null image, which is the valid
  // answer for an engine without layers.
  if (!delivered->has_value()) {
    throw Platform::Runtime::InvalidOperationException(
        "A layer is still loading its picture; take the screenshot once it has loaded");
  }
  return **delivered;
}

std::shared_ptr<DrawingContext> DrawEngine::DrawContext() const {
  ThrowIfDisposed();
  return context_;
}

void DrawEngine::DrawContext(std::shared_ptr<DrawingContext> value) {
  ThrowIfDisposed();
  // Binds no presenter, and accepts null; Draw then throws as soon as there are layers, until a
  // context is set.
  context_ = std::move(value);
}

void DrawEngine::DXDispose() {
  ThrowIfDisposed();
  // Unloading needs the list, so it comes before the clear. Nothing here marks the engine as
  // disposed: SetUpEngine can create a new context and layers can be added again.
  for (const auto& layer : layers_) {
    if (auto texture = layer->GetTexture()) texture->Unload();
  }
  layers_.clear();
  context_.reset();
  *shown_ = {};
  Platform::Runtime::PixelMemory::Trim();
}

}  // namespace Inkora
