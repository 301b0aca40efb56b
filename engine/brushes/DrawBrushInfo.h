#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Closable.h"
#include "engine/core/XUImage.h"

namespace Inkora {

// Handed to the colour splash brush, which holds it and reads neither value. Every setter bumps
// Version().
class DrawBrushInfo final : public Closable {
 public:
  bool IsDraw() const {
    ThrowIfDisposed();
    return isDraw_;
  }
  void IsDraw(bool value) {
    ThrowIfDisposed();
    isDraw_ = value;
    ++version_;
  }
  const std::shared_ptr<XUImage>& TextureEffectCS() const {
    ThrowIfDisposed();
    return texture_;
  }
  void TextureEffectCS(std::shared_ptr<XUImage> value) {
    ThrowIfDisposed();
    texture_ = std::move(value);
    ++version_;
  }
  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override { texture_.reset(); }

 private:
  bool isDraw_ = false;
  std::shared_ptr<XUImage> texture_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
