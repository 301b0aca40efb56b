/*
 * Keeps what image brushes share across strokes: a repeatable table of jitter values with four
 * read positions, and the saved bitmaps that undo and redo step through. A brush appends a state
 * after a stroke, and CheckStateBitmalList then moves TextureCount on and cuts off the undone
 * states.
 */
#include "engine/brushes/ImageBrushInfo.h"

#include "engine/brushes/CRuntimeRandom.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"

namespace Inkora {

void ImageBrushInfo::RandomValueForDrawing() {
  ThrowIfDisposed();
  CRuntimeRandom::Seed(1);
  // 32-bit floats in this order, and this file is built without fused multiply-adds, so the
  // table has the same bits on every machine.
  for (float& value : table_) {
    const float r = static_cast<float>(CRuntimeRandom::Next());
    // A draw of 0 gives −2 and one of 32767 gives 2.
    value = ((r / 32767.0f - 1.0f) - 1.0f) * 4.0f + 6.0f;
  }
  ++version_;
}

float ImageBrushInfo::NextValue(Jitter which) {
  ThrowIfDisposed();
  std::int32_t& k = positions_[static_cast<std::size_t>(which)];
  // Reading the last value leaves the position at 2048; the next read brings it back to 0.
  if (k < 0 || k >= static_cast<std::int32_t>(TableSize)) k = 0;
  return table_[static_cast<std::size_t>(k++)];
}

std::int32_t ImageBrushInfo::Position(Jitter which) const {
  ThrowIfDisposed();
  return positions_[static_cast<std::size_t>(which)];
}

void ImageBrushInfo::ResetPositions() {
  ThrowIfDisposed();
  positions_ = {};
}

void ImageBrushInfo::WrapPositions() {
  ThrowIfDisposed();
  for (std::int32_t k : positions_) {
    if (k > static_cast<std::int32_t>(TableSize)) {
      positions_ = {};
      return;
    }
  }
}

float ImageBrushInfo::TableValue(std::size_t index) const {
  ThrowIfDisposed();
  return table_.at(index);
}

// Takes two table values even when value is 0. With table values from −2 to 2 an offset reaches at
// most ±value: 10 and a table value of −1.5 give −7.5.
void ImageBrushInfo::ScatterValue(std::int32_t value) {
  ThrowIfDisposed();
  const float x = NextValue(Jitter::Scatter);
  const float y = NextValue(Jitter::Scatter);
  scatterX_ = x * 0.5 * value;
  scatterY_ = y * 0.5 * value;
  ++version_;
}

void ImageBrushInfo::CheckStateBitmalList() {
  ThrowIfDisposed();
  const auto n = static_cast<std::int32_t>(history_.size());
  const std::int32_t c = ++textureCount_;
  ++version_;
  if (n - c == 1) return;
  // Unsigned, so a negative c lands here as well as one past the end. With no history n − 1 wraps
  // to the largest value, and the next check catches that case before end() − 1 is formed.
  if (static_cast<std::uint32_t>(c) >= static_cast<std::uint32_t>(n - 1)) {
    textureCount_ = n;
    return;
  }
  if (n == 0) return;
  // c lies in 0 … n − 2 here: the states from c up to the last are the undone branch.
  history_.erase(history_.begin() + c, history_.end() - 1);
}

void ImageBrushInfo::ClearBitmaps() {
  ThrowIfDisposed();
  history_.clear();
  ++version_;
}

const std::vector<std::shared_ptr<Platform::Graphics::Bitmap>>& ImageBrushInfo::History() const {
  ThrowIfDisposed();
  return history_;
}

void ImageBrushInfo::AppendState(std::shared_ptr<Platform::Graphics::Bitmap> state) {
  ThrowIfDisposed();
  history_.push_back(std::move(state));
  ++version_;
}

void ImageBrushInfo::Teardown() {
  history_.clear();
  parentLayer_.reset();
  sourceImage_.reset();
}

}  // namespace Inkora
