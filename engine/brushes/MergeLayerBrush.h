#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "engine/core/Closable.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/CompositeEffect.h"

namespace Inkora {

// How many of the given pictures the next draw of a merge-layer brush stacks. Every setter bumps
// Version().
class MergeLayerBrushInfo final : public Closable {
 public:
  const std::shared_ptr<Layer>& CurrentLayer() const {
    ThrowIfDisposed();
    return layer_;
  }
  void CurrentLayer(std::shared_ptr<Layer> value) {
    ThrowIfDisposed();
    layer_ = std::move(value);
    ++version_;
  }
  std::int32_t layersCount() const {
    ThrowIfDisposed();
    return count_;
  }
  void layersCount(std::int32_t value) {
    ThrowIfDisposed();
    count_ = value;
    ++version_;
  }
  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override { layer_.reset(); }

 private:
  std::shared_ptr<Layer> layer_;
  std::int32_t count_ = 0;
  std::uint64_t version_ = 1;
};

// Stacks the first layersCount pictures given with SetLayer over the layer's content in one
// composite, picture 0 at the bottom; each draw consumes the list.
class MergeLayerBrush final : public Brush {
 public:
  explicit MergeLayerBrush(std::shared_ptr<MergeLayerBrushInfo> info);

  void SetLayer(std::shared_ptr<XUImage> layer);
  // Leaves InProgress and the layer as they are.
  void End() override;
  // A negative count or more pictures asked for than given fail with ArgumentOutOfRange before
  // anything is drawn, the list kept. While a picture loads nothing is drawn and the list is
  // kept.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  std::size_t PictureCount() const { return pictures_.size(); }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<MergeLayerBrushInfo> info_;
  std::vector<std::shared_ptr<XUImage>> pictures_;
  std::vector<PendingPicture> waits_;
  std::shared_ptr<Platform::Graphics::CompositeEffect> composite_;
};

}  // namespace Inkora
