#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Closable.h"
#include "platform/storage/Stream.h"

namespace Inkora {

// An SVG document's bytes going in, and the pixel size it is converted at coming out. Every
// setter bumps Version().
class ConvertSvgBrushInfo final : public Closable {
 public:
  const std::shared_ptr<Platform::Storage::Stream>& stream() const {
    ThrowIfDisposed();
    return stream_;
  }
  void stream(std::shared_ptr<Platform::Storage::Stream> value) {
    ThrowIfDisposed();
    stream_ = std::move(value);
    ++version_;
  }
  float img_Height() const {
    ThrowIfDisposed();
    return height_;
  }
  void img_Height(float value) {
    ThrowIfDisposed();
    height_ = value;
    ++version_;
  }
  float img_Width() const {
    ThrowIfDisposed();
    return width_;
  }
  void img_Width(float value) {
    ThrowIfDisposed();
    width_ = value;
    ++version_;
  }
  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override { stream_.reset(); }

 private:
  std::shared_ptr<Platform::Storage::Stream> stream_;
  float height_ = 0;
  float width_ = 0;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
