#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "platform/storage/Stream.h"

namespace Inkora {

class Layer;

// What the SVG eraser cuts: an SVG document (a stream read from its start at every draw), the
// layer it cuts from, and the shape's size and position in the texture's pixels. Every setter
// bumps Version().
class SVGEraseBrushInfo final : public Closable {
 public:
  INKORA_RECORD_LAYER(parentLayer_, version_)
  INKORA_RECORD_VALUE(float, ShapeWidth, shapeWidth_)
  INKORA_RECORD_VALUE(float, ShapeHeight, shapeHeight_)
  INKORA_RECORD_VALUE(float, TranslationX, translationX_)
  INKORA_RECORD_VALUE(float, TranslationY, translationY_)
  INKORA_RECORD_VALUE(std::shared_ptr<Platform::Storage::Stream>, Stream, stream_)
  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override { stream_.reset(); }

 private:
  std::weak_ptr<Layer> parentLayer_;
  float shapeWidth_ = 0, shapeHeight_ = 0, translationX_ = 0, translationY_ = 0;
  std::shared_ptr<Platform::Storage::Stream> stream_;
  std::uint64_t version_ = 1;
};

// The eraser's copy of the shape to cut at one draw, which its geometry function reads.
struct SVGInfo final : Platform::Runtime::Object {
  std::shared_ptr<Platform::Storage::Stream> stream;
  float shapeWidth = 0;
  float shapeHeight = 0;
  float translationX = 0;
  float translationY = 0;
};

}  // namespace Inkora
