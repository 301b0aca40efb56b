/*
 * Draws several pictures onto the layer in one composite pass. SetLayer queues them in stacking
 * order, and Draw takes as many as the record asks for once all of them have loaded.
 */
#include "engine/brushes/MergeLayerBrush.h"

#include "engine/core/DrawingContext.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

MergeLayerBrush::MergeLayerBrush(std::shared_ptr<MergeLayerBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

void MergeLayerBrush::SetLayer(std::shared_ptr<XUImage> layer) {
  ThrowIfDisposed();
  if (!layer) throw Platform::Runtime::ArgumentNullException("layer");
  pictures_.push_back(std::move(layer));
}

void MergeLayerBrush::End() { ThrowIfDisposed(); }

void MergeLayerBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  const std::int32_t count = info_->layersCount();
  // With two pictures queued, a count of 3 throws and a count of 2 passes.
  if (count < 0 || static_cast<std::size_t>(count) > pictures_.size()) {
    throw Platform::Runtime::ArgumentOutOfRangeException("layersCount", "More pictures asked for than given");
  }
  const auto n = static_cast<std::size_t>(count);
  if (waits_.size() < n) waits_.resize(n);
  std::vector<std::shared_ptr<Bitmap>> bitmaps;
  bool waiting = false;
  // The loop goes on past a picture that is not ready, so the remaining ones are asked for in the
  // same draw.
  for (std::size_t i = 0; i < n; ++i) {
    bitmaps.push_back(waits_[i].Get(pictures_[i], context, *this));
    waiting = waiting || !bitmaps.back();
  }
  if (waiting) return;
  if (!composite_) composite_ = CompositeEffect::Create(n);
  composite_->InputCount(n);
  for (std::size_t i = 0; i < n; ++i) composite_->SetInput(i, bitmaps[i]);
  // The whole list goes, even pictures beyond the count: with five queued and a count of 3, the
  // last two are dropped undrawn. The waits go too, as each belongs to a position in the old list.
  pictures_.clear();
  waits_.clear();
  auto& device = context->Device();
  device.BeginDraw();
  device.DrawImage(*composite_);
  device.EndDraw();
  // The composite would otherwise keep the pictures alive until the next draw.
  for (std::size_t i = 0; i < n; ++i) composite_->SetInput(i, nullptr);
  // Called last, when the list is already empty, so it can queue pictures for the next merge.
  completion();
}

void MergeLayerBrush::Teardown() {
  pictures_.clear();
  composite_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
