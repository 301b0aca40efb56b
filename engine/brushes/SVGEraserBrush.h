#pragma once

#include <memory>

#include "engine/brushes/EraseInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/brushes/SVGEraseBrushInfo.h"
#include "engine/brushes/SoftMask.h"
#include "engine/core/Brush.h"
#include "engine/core/DrawingBase.h"

namespace Inkora {

// Cuts SVG shapes out of its layer's picture, one more at every draw: the shape read from the
// info's document is filled into a mask of the texture's size, which keeps every shape filled
// since the first draw, and the layer shows its texture minus the mask. The mask and the texture
// it cuts are bound at the first draw; a texture the layer gets later is not picked up.
class SVGEraserBrush final : public Brush {
 public:
  // Fails with ArgumentNull for no info.
  explicit SVGEraserBrush(std::shared_ptr<SVGEraseBrushInfo> info);

  // Adds the info's shape and completes. A document the parser refuses raises the brush's
  // EngineException and changes nothing; a root without a usable width or height, or no path
  // where the shape is looked for, adds nothing. "Bitmap was null" for a layer whose texture
  // cannot be had; a texture still loading is waited for.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<EraseInfo>& MaskRecord() const { return maskRecord_; }

 protected:
  void Teardown() override;

 private:
  bool SetUp(const std::shared_ptr<DrawingContext>& context);

  std::shared_ptr<SVGEraseBrushInfo> info_;
  std::shared_ptr<DrawingBase> pipeline_;
  std::shared_ptr<EraseInfo> maskRecord_;
  std::shared_ptr<SVGInfo> shape_;
  bool contextMade_ = false;
  bool setUp_ = false;
  SoftMask mask_;
  std::shared_ptr<Platform::Graphics::Bitmap> texture_;
  PendingPicture pending_;
};

// The geometry of the shape `shape` describes, in the texture's pixels: the document read from
// its stream's start, the root's first child (or that child's first child when it has one), its
// path data as a winding path, scaled by the shape's size over the root's width and height and
// moved by its translation. Empty when the root has no usable size or that element no path.
DrawingBase::GeometryFunction SvgDocumentGeometry(std::shared_ptr<SVGInfo> shape);

}  // namespace Inkora
