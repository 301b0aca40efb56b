#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/DrawingBase.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/Transform3DEffect.h"

namespace Inkora {

class Layer;

// How the soft erasers reduce a layer's stroke: `scale` layer units per mask pixel (the long
// side brought to 800 when the layer's area is above 640,000), the mask's size before its
// border, and picture pixels per layer unit on each axis.
struct MaskReduction {
  float ratioX = 1;
  float ratioY = 1;
  float scale = 1;
  float width = 0;
  float height = 0;
};

// The soft-edged erasers' common work: a stroke or shape drawn into an alpha mask with a
// border, blurred, moved back by the border, scaled to the picture and composed with it. The
// mask, the blurred mask and the composed result are kept between renders, so that a render
// after a small change redoes only the part of the picture that change can reach.
class SoftMask final {
 public:
  struct Shape {
    Platform::Graphics::SizeU maskSize;  // pixels, border included
    float dpiX = 96;                     // of the mask and the picture alike
    float dpiY = 96;
    float blur = 0;    // standard deviation, DIPs of the mask
    float shift = 0;   // DIPs of the mask taken off both coordinates before scaling
    float scaleX = 1;  // mask DIPs to picture DIPs
    float scaleY = 1;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  // A mask of `size` at the DPI of `like`, blurred by `hardness` and moved back by twice that:
  // the shape of a stroke drawn 2 × hardness in from the picture's corner.
  static Shape Bordered(Platform::Graphics::SizeU size, const Platform::Graphics::Bitmap& like, float hardness);
  // An eraser's mask over a layer whose picture is `texture`: the layer brought down by
  // `reduction` with `border` pixels added to each side's length, blurred by `margin` and moved
  // back by twice that, then scaled up to the picture.
  static Shape Reduced(const MaskReduction& reduction, float border, float margin,
                       const Platform::Graphics::Bitmap& texture);
  // A mask of the layer's own pixel size at the DPI of its `texture`, neither blurred nor moved:
  // what the erasers that fill shapes cut with.
  static Shape OfLayer(const Layer& layer, const Platform::Graphics::Bitmap& texture);

  // A transparent mask of the shape, alpha only and a possible target, and the effect chain.
  void Prepare(const Shape& shape);
  bool IsPrepared() const { return mask_ != nullptr; }
  // Prepares for `shape` unless prepared for it already; true when it prepared.
  bool Ensure(const Shape& shape);
  const Shape& GetShape() const { return shape_; }
  const std::shared_ptr<Platform::Graphics::Bitmap>& Mask() const { return mask_; }

  // The picture composed with the softened mask by `mode` (the picture is the destination),
  // kept in Result(). A new picture, new pixels in it, a new mode or ComposeAll redo all of it;
  // otherwise only what a change of the mask over `changed` (mask pixels) reaches. Returns the
  // part of the result that was redone.
  Platform::Graphics::RectI Compose(const std::shared_ptr<Platform::Graphics::Bitmap>& picture,
                                    Platform::Graphics::CompositeMode mode,
                                    const Platform::Graphics::RectI& changed);
  // The same for any image, with the result's pixel size given.
  Platform::Graphics::RectI Compose(const std::shared_ptr<Platform::Graphics::Image>& picture,
                                    Platform::Graphics::SizeU size, Platform::Graphics::CompositeMode mode,
                                    const Platform::Graphics::RectI& changed);
  // A mask the softened stroke is laid on by `mode` (in picture pixels), or with `withStroke`
  // false shown alone in its place; none: the softened stroke alone. A change redoes everything
  // at the next Compose.
  void Base(std::shared_ptr<Platform::Graphics::Image> base, Platform::Graphics::CompositeMode mode,
            bool withStroke);
  // What the picture is composed with: the softened stroke, on the base when there is one.
  std::shared_ptr<Platform::Graphics::Image> CombinedMask() const;
  Platform::Graphics::RectI ComposeAll(const std::shared_ptr<Platform::Graphics::Bitmap>& picture,
                                       Platform::Graphics::CompositeMode mode);
  const std::shared_ptr<Platform::Graphics::Bitmap>& Result() const { return result_; }
  // What the result is drawn over.
  enum class Backdrop { Kept, Cleared };
  // Draws the result at the origin on `device`.
  void Show(Platform::Graphics::DeviceContext& device, Backdrop backdrop) const;
  // Whether a rectangle inked is all there is (the mask was redrawn) or adds to what was.
  enum class Ink { Replaces, Adds };
  // Tells where the mask has been drawn (mask pixels); where it has not, it must be clear.
  void Inked(const Platform::Graphics::RectI& rect, Ink ink);
  // Mask pixels covering `dips` of the mask, one more on each side for antialiasing.
  Platform::Graphics::RectI MaskPixels(const Platform::Graphics::RectF& dips) const;
  // The picture pixels a change of the mask over `rect` (mask pixels) can reach.
  Platform::Graphics::RectI Reach(const Platform::Graphics::RectI& rect) const;
  void Release();

 private:
  Platform::Graphics::RectI MaskBounds() const;
  Platform::Graphics::RectI Redo(const Platform::Graphics::RectI& maskRect);

  Shape shape_;
  std::int32_t reach_ = 0;  // pixels the blur adds on each side
  Platform::Graphics::RectI inked_;
  Platform::Graphics::RectI blurredInked_;
  std::shared_ptr<Platform::Graphics::Bitmap> mask_;
  std::shared_ptr<Platform::Graphics::Bitmap> blurred_;  // pixel (0, 0) at mask pixel (−reach, −reach)
  std::shared_ptr<Platform::Graphics::Transform3DEffect> offset_;
  std::shared_ptr<Platform::Graphics::Transform3DEffect> scale_;
  std::shared_ptr<Platform::Graphics::CompositeEffect> composite_;
  std::shared_ptr<Platform::Graphics::Image> picture_;
  std::shared_ptr<Platform::Graphics::Image> base_;
  Platform::Graphics::CompositeMode baseMode_ = Platform::Graphics::CompositeMode::SourceOver;
  bool withStroke_ = true;
  std::uint64_t pictureVersion_ = 0;
  Platform::Graphics::CompositeMode mode_ = Platform::Graphics::CompositeMode::SourceOver;
  std::shared_ptr<Platform::Graphics::Bitmap> result_;
};

// One pass of an eraser that fills shapes into an accumulating mask: the pipeline's geometry for
// `context` goes to its renderer (which fills it into `mask`), and the layer's target is cleared
// to show `picture` with the mask cut out; only the new geometry's bounds are composed again.
void CutFilledShape(const DrawingBase& pipeline, DrawingContext& context, SoftMask& mask,
                    const std::shared_ptr<Platform::Graphics::Bitmap>& picture);

// A size the mask pipeline makes a bitmap of, in whole pixels; a negative, non-finite or
// oversized side fails with "Bitmap creation failed" and the size in the message.
Platform::Graphics::SizeU CheckedPixelSize(float width, float height);

MaskReduction ReduceMask(float texturePixelWidth, float texturePixelHeight, float layerWidth, float layerHeight);

// Round caps and join, miter limit 30, solid: how the soft erasers stroke their masks.
std::shared_ptr<Platform::Graphics::StrokeStyle> SoftStrokeStyle();
// Whether `points` go on from the stroke already drawn through `drawn` (at least one cubic).
bool ContinuesStroke(std::span<const Platform::Graphics::PointF> drawn,
                     std::span<const Platform::Graphics::PointF> points);

// What the touch path's segments from `done` on change in a mask, stroked `width` wide: the
// rectangle (mask pixels at `dpiX`, `dpiY`) and every segment that reaches into it.
struct StrokeRepair {
  Platform::Graphics::RectI rect;
  std::shared_ptr<Platform::Graphics::PathGeometry> path;
};
// How touches make a stroke: the touch path's cubics, or straight lines through every touch
// from the first (one touch is a dot).
enum class StrokeKind { TouchPath, Polyline };
StrokeRepair RepairStroke(std::span<const Platform::Graphics::PointF> points, std::size_t done, float width,
                          float dpiX, float dpiY, StrokeKind kind = StrokeKind::TouchPath);
// Clears the repair's rectangle of `mask` and strokes its segments there, as the whole path
// stroked over a cleared mask would have it; the device's target is left on the mask.
void DrawRepair(Platform::Graphics::DeviceContext& device, const std::shared_ptr<Platform::Graphics::Bitmap>& mask,
                const StrokeRepair& repair, const Platform::Graphics::Brush& brush, float width,
                const Platform::Graphics::StrokeStyle* style);

}  // namespace Inkora

namespace Inkora {

// Which touches a stroke mask holds, so that a stroke that goes on is drawn only where it grows.
class StrokeMask final {
 public:
  explicit StrokeMask(StrokeKind kind = StrokeKind::TouchPath) : kind_(kind) {}
  // Draws the touch path through `points` (mask DIPs) into the mask: only what they add to the
  // stroke drawn before, or else all of it over a cleared mask. Returns the mask pixels it changed.
  Platform::Graphics::RectI Draw(Platform::Graphics::DeviceContext& device, SoftMask& mask,
                                 std::vector<Platform::Graphics::PointF> points, const Platform::Graphics::Brush& brush,
                                 float width, const Platform::Graphics::StrokeStyle* style);
  void Reset() { drawn_.clear(); }
  // The mask pixels the stroke itself reached at the last Draw.
  const Platform::Graphics::RectI& Reached() const { return reached_; }

 private:
  StrokeKind kind_;
  std::vector<Platform::Graphics::PointF> drawn_;
  Platform::Graphics::RectI reached_;
};

}  // namespace Inkora
