#pragma once

#include <memory>

#include "editor/document/plugins/ICutoutable.h"
#include "platform/runtime/Object.h"

namespace Inkora {
class Layer;
class ShapeMaskBrush;
class ShapeMaskBrushInfo;
}  // namespace Inkora

namespace LumivaPro::Editor {

class IDrawingServices;
class SpriteViewModelBase;

// The person cut-out of one picture sprite: the picture goes, reduced, to the AI service's matting
// request; its matte masks the sprite's erasable layer (inverted in person-invert mode); the
// result is saved as a PNG once drawn and offered to the user's own stickers. Once drawn, the
// cut-out stays whatever fails after it; failures reach the caller. User-interface thread.
class ImageCutout : public Platform::Runtime::Object, public ICutoutable {
 public:
  explicit ImageCutout(std::shared_ptr<SpriteViewModelBase> sprite);

  // A sprite without a file, or one disposed, finishes at once without a request.
  Platform::Threading::Task<> CutoutPerson() override;

  const std::shared_ptr<SpriteViewModelBase>& Sprite() const { return sprite_; }
  // The mask of the last cut-out and its brush; none before one was drawn on the layer.
  const std::shared_ptr<Inkora::ShapeMaskBrushInfo>& MaskRecord() const { return record_; }
  const std::shared_ptr<Inkora::ShapeMaskBrush>& MaskBrush() const { return brush_; }

 private:
  std::shared_ptr<IDrawingServices> drawingServices_;
  std::shared_ptr<Inkora::Layer> layer_;
  std::shared_ptr<SpriteViewModelBase> sprite_;
  std::shared_ptr<Inkora::ShapeMaskBrushInfo> record_;
  std::shared_ptr<Inkora::ShapeMaskBrush> brush_;
};

}  // namespace LumivaPro::Editor
