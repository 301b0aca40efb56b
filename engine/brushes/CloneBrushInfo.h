#pragma once

#include <cstdint>
#include <memory>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"

namespace Inkora {

// What a clone stroke paints: the stroke's width, opacity and softness (σ of its blur), and
// where the pixels come from: the parent layer's texture moved by (TranslateX, TranslateY) with
// IsDraw, SourceImage at 1:1 without it. Every setter bumps Version().
class CloneBrushInfo final : public Closable {
 public:
  INKORA_RECORD_VALUE(float, BrushWidth, width_)
  INKORA_RECORD_VALUE(float, BrushOpacity, opacity_)
  INKORA_RECORD_VALUE(float, TranslateX, translateX_)
  INKORA_RECORD_VALUE(float, TranslateY, translateY_)
  INKORA_RECORD_VALUE(float, BrushHardness, hardness_)
  INKORA_RECORD_VALUE(bool, IsDraw, isDraw_)
  INKORA_RECORD_VALUE(std::shared_ptr<Layer>, ParentLayer, parentLayer_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, SourceImage, sourceImage_)

  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override {
    parentLayer_.reset();
    sourceImage_.reset();
  }

 private:
  float width_ = 0;
  float opacity_ = 0;
  float translateX_ = 0;
  float translateY_ = 0;
  float hardness_ = 0;
  bool isDraw_ = false;
  std::shared_ptr<Layer> parentLayer_;
  std::shared_ptr<XUImage> sourceImage_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
