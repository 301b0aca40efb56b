/*
 * Draws a soft-edged erasing or repainting stroke into a layer and steps the layer through its
 * saved states. A draw with touches sets up the mask once, maps the touches into mask pixels,
 * strokes them and shows a picture composed with the mask on the context's target. The area
 * touched gathers in the record's Unsaved rectangle, and on release it is copied into a new undo
 * entry. A draw without touches moves an entry between the undo and redo lists and rebuilds the
 * target from the undo list.
 */
#include "engine/brushes/EraseBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/brushes/EraseInfo.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

// An empty rectangle must not count, or its zero corner would stretch the union: {0, 0, 0, 0} with
// {10, 10, 20, 20} stays {10, 10, 20, 20}.
RectU Merge(const RectU& a, const RectU& b) {
  if (a.Width() == 0 || a.Height() == 0) return b;
  if (b.Width() == 0 || b.Height() == 0) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Clips to the picture: {-5, 10, 50, 30} on 40 x 20 becomes {0, 10, 40, 20}. A rectangle wholly
// outside loses its width or height in the clamp and comes back as the zero rectangle.
RectU Within(const RectI& rect, const SizeU& size) {
  const auto clampTo = [](std::int32_t v, std::uint32_t limit) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, limit));
  };
  const RectU r{clampTo(rect.left, size.width), clampTo(rect.top, size.height), clampTo(rect.right, size.width),
                clampTo(rect.bottom, size.height)};
  return r.Width() && r.Height() ? r : RectU{};
}

}  // namespace

EraseBrush::EraseBrush(std::shared_ptr<EraseBrushInfo> info) : info_(std::move(info)) {}

void EraseBrush::DXDispose() {
  ThrowIfDisposed();
  if (device_) device_->Target(nullptr);
  device_.reset();
  strokeStyle_.reset();
  strokeBrush_.reset();
  mask_.Release();
  source_.reset();
  stroke_.Reset();
  // The next draw makes everything again.
  prepared_ = false;
  contextMade_ = false;
}

void EraseBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!info_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  if (!Touches().empty()) {
    // False means a needed picture was not there yet; nothing has been drawn, so completion is
    // left uncalled.
    if (!StrokePass(context)) return;
  } else if (info_->IsUndo()) {
    Undo(context);
  } else if (info_->IsRedo()) {
    Redo(context);
  }
  if (completion) completion();
}

// Runs once until DXDispose clears prepared_, so later changes to the record's width, hardness or
// opacity do not reach a mask already set up. With hardness 10, width 40 and a scale of 2, the
// margin is 5 and the width 20.
void EraseBrush::Prepare(const std::shared_ptr<DrawingContext>& context, const Layer& layer,
                         const std::shared_ptr<Bitmap>& texture) {
  const MaskReduction reduction =
      ReduceMask(layer.TexturePixelWidth(), layer.TexturePixelHeight(), layer.Width(), layer.Height());
  const float hardness = info_->BrushHardness();
  if (!contextMade_ || !device_) device_ = context->CreateDeviceContext();
  contextMade_ = true;
  scale_ = reduction.scale;
  margin_ = hardness / reduction.scale;
  width_ = info_->BrushWidth() / reduction.scale;
  ratioX_ = reduction.ratioX;
  ratioY_ = reduction.ratioY;
  // The border is four times the hardness as given, the shift back twice the reduced one.
  mask_.Prepare(SoftMask::Reduced(reduction, 4 * hardness, margin_, *texture));
  strokeStyle_ = SoftStrokeStyle();
  strokeBrush_ = SolidColorBrush::Create({1, 0, 0, info_->BrushOpacity()});
  stroke_.Reset();
  prepared_ = true;
}

bool EraseBrush::StrokePass(const std::shared_ptr<DrawingContext>& context) {
  const auto layer = info_->ParentLayer();
  if (!layer) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  const auto waitFor = Parent() ? Parent() : layer;
  // The unerased picture becomes the first undo entry.
  std::shared_ptr<Bitmap> base;
  if (info_->Released() && info_->UndoList().empty()) {
    base = pendingMask_.Get(info_->MaskImage(), context, waitFor);
    if (!base) return false;
  }
  if (!prepared_) {
    const auto texture = pendingTexture_.Get(layer->GetTexture(), context, waitFor);
    if (!texture) return false;
    std::shared_ptr<Bitmap> source = texture;
    if (info_->IsDraw()) {
      source = pendingMask_.Get(info_->MaskImage(), context, waitFor);
      if (!source) return false;
    }
    Prepare(context, *layer, texture);
    source_ = std::move(source);
  }

  const auto& touches = Touches();
  std::vector<PointF> points;
  points.reserve(touches.size());
  const float m2 = 2 * margin_;
  for (const auto& touch : touches) {
    const PointF p = touch->Point();
    // With scale 2, ratio 1 and margin 5, x = 100 lands at 100 / 2 + 10 = 60.
    points.push_back({p.x / (scale_ * ratioX_) + m2, p.y / (scale_ * ratioY_) + m2});
  }
  // The line narrows as the margin grows: width 20 and margin 5 give 400 / 25 = 16. Zero for both
  // gives NaN, which the next line turns into 0.
  const float width = width_ * width_ / (margin_ + width_);
  const float strokeWidth = std::isfinite(width) && width > 0 ? width : 0;
  const RectI changed = stroke_.Draw(*device_, mask_, std::move(points), *strokeBrush_, strokeWidth, strokeStyle_.get());

  const bool drawing = info_->IsDraw();
  mask_.Compose(source_, drawing ? CompositeMode::DestinationIn : CompositeMode::DestinationOut, changed);
  mask_.Show(context->Device(), drawing ? SoftMask::Backdrop::Kept : SoftMask::Backdrop::Cleared);

  // What this stroke can have changed so far, for the next undo entry.
  const auto target = context->GetTargetBitmap();
  // Added up rather than replaced, as a stroke may take several passes before its release.
  info_->Unsaved(Merge(info_->Unsaved(), Within(mask_.Reach(stroke_.Reached()), target->PixelSize())));
  if (info_->Released()) {
    // ClearRedo bumps the version even on an empty list, hence the check.
    if (!info_->RedoList().empty()) info_->ClearRedo();
    Snapshot(context, base, Within({0, 0, static_cast<std::int32_t>(target->PixelSize().width),
                              static_cast<std::int32_t>(target->PixelSize().height)},
                             target->PixelSize()));
  }
  return true;
}

// The first release adds two entries, the unerased base and then the whole target, so that one
// undo leads back to the base. The base is set whenever the list is empty, because StrokePass
// fetches it under that same condition.
void EraseBrush::Snapshot(const std::shared_ptr<DrawingContext>& context, const std::shared_ptr<Bitmap>& base,
                          const RectU& whole) {
  const bool first = info_->UndoList().empty();
  if (first) info_->PushUndo({base, RectU{0, 0, base->PixelSize().width, base->PixelSize().height}});
  const RectU rect = first ? whole : info_->Unsaved();
  info_->Unsaved({});
  const auto target = context->GetTargetBitmap();
  auto pixels = Bitmap::Create({rect.Width(), rect.Height()},
                               {PixelFormat::Bgra8Premultiplied, target->DpiX(), target->DpiY(), BitmapOptions::None});
  if (rect.Width() && rect.Height()) pixels->CopyFromBitmap({0, 0}, *target, rect);
  info_->PushUndo({std::move(pixels), rect});
}

// The list must not be empty, or size() - 1 wraps; Undo and Redo both see to that. With entries
// base, whole, part, part the search stops at index 1, draws that entry and copies 2 and 3 over
// it.
void EraseBrush::ShowLastState(const std::shared_ptr<DrawingContext>& context) {
  const auto& states = info_->UndoList();
  // The newest whole entry, then every part taken after it.
  std::size_t from = states.size() - 1;
  while (from > 0 && !(states[from].rect.left == 0 && states[from].rect.top == 0 &&
                       states[from].rect.Width() == states[from].pixels->PixelSize().width &&
                       states[from].rect.Height() == states[from].pixels->PixelSize().height &&
                       states[from].pixels->PixelSize() == states.front().pixels->PixelSize())) {
    --from;
  }
  auto& device = context->Device();
  device.BeginDraw();
  device.Clear();
  device.DrawImage(*states[from].pixels, {static_cast<float>(states[from].rect.left),
                                          static_cast<float>(states[from].rect.top)});
  device.EndDraw();
  const auto target = context->GetTargetBitmap();
  // Copies replace pixels, so transparent holes come back as holes, where drawing would blend with
  // the older picture. They run oldest first because later parts may overlap earlier ones.
  for (std::size_t i = from + 1; i < states.size(); ++i) {
    if (states[i].rect.Width() && states[i].rect.Height()) {
      target->CopyFromBitmapClipped({states[i].rect.left, states[i].rect.top}, *states[i].pixels);
    }
  }
}

void EraseBrush::Undo(const std::shared_ptr<DrawingContext>& context) {
  // The first entry is the unerased picture and stays. [A, B, C] becomes [A, B] with C on the redo
  // list, and the state of B is shown.
  if (info_->UndoList().size() > 1) {
    info_->PushRedo(info_->UndoList().back());
    info_->PopUndo();
    info_->Unsaved({});
    ShowLastState(context);
  }
  // Cleared even when there was nothing to undo, so that the next draw does not try again.
  info_->IsUndo(false);
}

void EraseBrush::Redo(const std::shared_ptr<DrawingContext>& context) {
  if (!info_->RedoList().empty()) {
    info_->PushUndo(info_->RedoList().back());
    info_->PopRedo();
    info_->Unsaved({});
    ShowLastState(context);
  }
  info_->IsRedo(false);
}

void EraseBrush::Teardown() {
  if (device_) device_->Target(nullptr);
  device_.reset();
  strokeStyle_.reset();
  mask_.Release();
  source_.reset();
  strokeBrush_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
