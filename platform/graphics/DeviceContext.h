#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace Platform::Graphics {

class CoverageMask;
class CoverageRuns;
class SolidColorBrush;
namespace detail {
struct PathData;
struct Paint;
}

// How primitives (fills, strokes, bitmaps, masks) meet the target: over it, or replacing it
// where they cover it, transparency included.
enum class PrimitiveBlend { SourceOver, Copy };
enum class AntialiasMode { PerPrimitive, Aliased };
// Kept for text drawing; shapes ignore it.
enum class TextAntialiasMode { Default, ClearType, Grayscale, Aliased };

// Draws into a target bitmap through cairo. Coordinates are DIPs, mapped to target pixels by
// the transform and then the DPI (pixels = DIPs × DPI / 96). Drawing calls are valid only
// between BeginDraw and EndDraw with a target set; a call in the wrong state or with bad
// arguments fails at once with a GraphicsException. A transform that cannot be inverted
// draws nothing. One thread at a time.
class DeviceContext final : public Runtime::Object {
 public:
  static std::shared_ptr<DeviceContext> Create();
  ~DeviceContext() override;
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  const std::shared_ptr<Bitmap>& Target() const { return target_; }
  // Needs a bitmap with the Target option, or none; may change while drawing, but not while a
  // layer is open.
  void Target(std::shared_ptr<Bitmap> target);

  void BeginDraw();
  // Pops any layer left open (its drawing still lands), then fails with WrongState.
  void EndDraw();
  bool IsDrawing() const { return drawing_; }

  const Matrix3x2& Transform() const { return transform_; }
  void Transform(const Matrix3x2& value);
  Graphics::PrimitiveBlend PrimitiveBlend() const { return blend_; }
  void PrimitiveBlend(Graphics::PrimitiveBlend value) { blend_ = value; }
  Graphics::AntialiasMode AntialiasMode() const { return antialias_; }
  void AntialiasMode(Graphics::AntialiasMode value) { antialias_ = value; }
  Graphics::TextAntialiasMode TextAntialiasMode() const { return textAntialias_; }
  void TextAntialiasMode(Graphics::TextAntialiasMode value) { textAntialias_ = value; }
  float DpiX() const { return dpiX_; }
  float DpiY() const { return dpiY_; }
  // 0 for both means 96.
  void SetDpi(float dpiX, float dpiY);

  // Replaces every pixel of the target that the open layers let through, whatever the
  // transform and blend; none is transparent.
  void Clear(const std::optional<ColorF>& color = std::nullopt);

  // `source` (DIPs of the bitmap, all of it by default) stretched over `destination` (the
  // bitmap's own size at the origin by default), under the primitive blend.
  void DrawBitmap(const Bitmap& bitmap, const std::optional<RectF>& destination = std::nullopt,
                  float opacity = 1, InterpolationMode mode = InterpolationMode::Linear,
                  const std::optional<RectF>& source = std::nullopt);
  // The image (or its `source` part) with its origin at `offset`, composed with `mode` whatever
  // the primitive blend.
  void DrawImage(const Image& image, PointF offset = {},
                 const std::optional<RectF>& source = std::nullopt,
                 InterpolationMode interpolation = InterpolationMode::Linear,
                 CompositeMode mode = CompositeMode::SourceOver);
  RectF ImageLocalBounds(const Image& image) const;

  // With an opacity brush, each pixel also takes that brush's alpha there.
  void FillGeometry(const Geometry& geometry, const Brush& brush,
                    const Brush* opacityBrush = nullptr);
  void DrawGeometry(const Geometry& geometry, const Brush& brush, float strokeWidth = 1,
                    const StrokeStyle* style = nullptr);
  void DrawLine(PointF from, PointF to, const Brush& brush, float strokeWidth = 1,
                const StrokeStyle* style = nullptr);
  void FillRectangle(const RectF& rect, const Brush& brush);
  void DrawRectangle(const RectF& rect, const Brush& brush, float strokeWidth = 1,
                     const StrokeStyle* style = nullptr);
  void FillRoundedRectangle(const RoundedRect& rect, const Brush& brush);
  void DrawRoundedRectangle(const RoundedRect& rect, const Brush& brush, float strokeWidth = 1,
                            const StrokeStyle* style = nullptr);
  void FillEllipse(const Ellipse& ellipse, const Brush& brush);
  void DrawEllipse(const Ellipse& ellipse, const Brush& brush, float strokeWidth = 1,
                   const StrokeStyle* style = nullptr);
  // Paints `brush` over `destination`, each pixel weighted by the alpha of `mask` mapped from
  // `source` (DIPs of the mask). Works in either antialias mode.
  void FillOpacityMask(const Bitmap& mask, const Brush& brush,
                       const std::optional<RectF>& destination = std::nullopt,
                       const std::optional<RectF>& source = std::nullopt);

  // Paints `brush` through `mask` on the target pixels it was made for, under the open layers:
  // each pixel as FillGeometry or DrawGeometry gives it, unclipped. The brush keeps the
  // transform in force; the mask must have been made for a target of this size.
  void FillCoverage(const CoverageMask& mask, const Brush& brush);
  // Lays `brush` through `coverage` under the primitive blend, each pixel as FillGeometry or
  // DrawGeometry with it gives it, without rasterising. False, with nothing drawn, where it
  // cannot: a layer or clip is open, or the coverage was made for another target size,
  // transform, DPI or antialias mode; draw the geometry then.
  bool FillCoverage(const CoverageRuns& coverage, const SolidColorBrush& brush);
  // The same for many in order, in one pass: all laid, or none when one cannot be. Each needs
  // its coverage and brush.
  struct CoverageFill {
    const CoverageRuns* coverage;
    const SolidColorBrush* brush;
  };
  bool FillCoverage(std::span<const CoverageFill> fills);

  // Until the matching PopLayer, drawing is clipped to the filled area of `mask` (none: no clip),
  // placed by the transform in force now. Below opacity 1 the drawing gathers in a layer of its
  // own, laid over what lies beneath at that opacity when popped, so overlaps inside it are not
  // darkened twice. Layers nest; a failed call inside one keeps the clips but loses what that
  // call drew. Under the copy blend a layer of opacity 1 replaces target pixels inside its clip.
  void PushLayer(const Geometry* mask, float opacity = 1);
  // The same, clipped to the union of the masks' areas, each filled by its own fill mode; no
  // mask lets nothing through. Several masks always gather the drawing in a layer.
  void PushLayer(std::span<const Geometry* const> masks, float opacity = 1);
  void PopLayer();
  // Until the matching PopLayer, drawing is clipped to the device pixels that `rect` covers (its
  // bounds under the transform in force now, out to whole pixels). Cheaper than a layer: nothing
  // is gathered or allocated.
  void PushAxisAlignedClip(const RectF& rect);

 private:
  struct Layer {
    bool clipped = false;
    std::optional<RectF> box;  // an axis-aligned clip, in device pixels
    std::vector<detail::PathData> masks;  // in device pixels
    double opacity = 1;
  };
  DeviceContext() = default;
  cairo_t* Prepare();
  void Bind();
  void Unbind();
  void Reset();
  template <class Body>
  void Run(Body&& body);
  void FillPath(const detail::PathData& path, const Brush& brush, const Brush* opacityBrush);
  void StrokePath(const detail::PathData& path, const Brush& brush, float width,
                  const StrokeStyle* style);
  void Stroke(const detail::PathData& path, const detail::Paint& paint, float width,
              const StrokeStyle* style);
  void FillCurrentPath(const detail::Paint& paint, const detail::Paint* mask);
  void PaintClipped(const detail::Paint& paint, const detail::Paint* mask,
                    cairo_pattern_t* coverage);
  void ClipToUserBox(double x1, double y1, double x2, double y2);
  void Apply(const Layer& layer);
  void Push(bool clipped, std::span<const Geometry* const> masks, float opacity);
  void AppendMask(const detail::PathData& mask);
  static bool Gathers(const Layer& layer);
  // The call being run draws only inside `box` (user space) grown by `margin`.
  void DrawsWithin(const RectF& box, double margin);

  std::shared_ptr<Bitmap> target_;
  cairo_t* cr_ = nullptr;
  bool drawing_ = false;
  Matrix3x2 transform_;
  Graphics::PrimitiveBlend blend_ = Graphics::PrimitiveBlend::SourceOver;
  Graphics::AntialiasMode antialias_ = Graphics::AntialiasMode::PerPrimitive;
  Graphics::TextAntialiasMode textAntialias_ = Graphics::TextAntialiasMode::Default;
  float dpiX_ = 96;
  float dpiY_ = 96;
  std::vector<Layer> layers_;
  // Where the call being run draws in the target's pixels; none when it cannot tell.
  std::optional<RectI> drawn_;
};

}  // namespace Platform::Graphics
