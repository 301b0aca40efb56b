#pragma once

#include "engine/core/Closable.h"

namespace Inkora {

// The size of an empty, transparent picture to create (XUImage::SetSource).
class BitmapInfo final : public Closable {
 public:
  BitmapInfo() = default;
  BitmapInfo(float width, float height) : width_(width), height_(height) {}

  float Height() const {
    ThrowIfDisposed();
    return height_;
  }
  void Height(float value) {
    ThrowIfDisposed();
    height_ = value;
  }
  float Width() const {
    ThrowIfDisposed();
    return width_;
  }
  void Width(float value) {
    ThrowIfDisposed();
    width_ = value;
  }

 private:
  float width_ = 0;
  float height_ = 0;
};

}  // namespace Inkora
