/*
 * Paints rectangles, geometries and outlines with the brushes of the user interface. Fills take
 * one of two paths: ordinary brushes become a graphics brush in ToGraphics and are drawn directly,
 * while brushes that depend on what is already painted go through FillFromTarget, which runs an
 * effect over the target's pixels and puts the result back. PictureBitmaps supplies the bitmaps
 * for both paths and keeps copies of decoded pictures between draws. The graphics brushes and
 * effects are members that later calls reuse or replace, so a paint has to be used before the next
 * one is made.
 */
#include "platform/ui/rendering/BrushPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/BlendEffect.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/ui/media/BackdropBlurBrush.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/GradientStop.h"
#include "platform/ui/media/ImageBlendBrush.h"
#include "platform/ui/media/ImageBrush.h"
#include "platform/ui/media/LinearGradientBrush.h"
#include "platform/ui/media/RenderTargetBitmap.h"
#include "platform/ui/media/SolidColorBrush.h"

namespace Platform::UI {

namespace {

using Graphics::Matrix3x2;
using Graphics::RectF;

// Maps 8-bit channels to the range 0 to 1, so 255 becomes 1 and 51 becomes 0.2. The colour
// channels are not multiplied by alpha.
Graphics::ColorF ColorOf(UI::Color color) {
  return {color.R / 255.0f, color.G / 255.0f, color.B / 255.0f, color.A / 255.0f};
}

float Clamped(double opacity) { return static_cast<float>(std::clamp(opacity, 0.0, 1.0)); }

// From a picture's own DIPs onto `box`.
Matrix3x2 Stretched(const Graphics::Bitmap& picture, const RectF& box) {
  // The scale applies first, then the move. A picture of 200 by 100 on a box from (10, 20) to
  // (110, 70) is scaled by 0.5, so its far corner (200, 100) goes to (100, 50) and then to (110,
  // 70).
  const Graphics::SizeF size = picture.Size();
  return Matrix3x2::Scale(box.Width() / size.width, box.Height() / size.height) *
         Matrix3x2::Translation(box.left, box.top);
}

// The whole device pixels that `local` covers under `toDevice`, inside the target.
Graphics::RectI DevicePixels(const RectF& local, const Matrix3x2& toDevice, Graphics::SizeU target) {
  // Edges round outwards so that partly covered pixels count: 10.3 to 20.2 becomes 10 to 21. A box
  // wholly beyond the target ends up with no positive extent, which the caller tests for.
  const RectF box = toDevice.TransformBounds(local);
  const float left = box.left, top = box.top, right = box.right, bottom = box.bottom;
  return {std::max(0, static_cast<int>(std::floor(left))), std::max(0, static_cast<int>(std::floor(top))),
          std::min(static_cast<int>(target.width), static_cast<int>(std::ceil(right))),
          std::min(static_cast<int>(target.height), static_cast<int>(std::ceil(bottom)))};
}

}  // namespace

// Returns the bitmap of a rendered source as it is, and a cached copy for a decoded picture. Null
// means there is nothing to draw yet or the kind of source is unknown.
std::shared_ptr<const Graphics::Bitmap> PictureBitmaps::Of(const ImageSource& source) {
  if (const auto* rendered = dynamic_cast<const RenderTargetBitmap*>(&source)) return rendered->Bitmap();
  const auto* image = dynamic_cast<const BitmapImage*>(&source);
  if (!image) return nullptr;
  auto pixels = image->Pixels();
  if (!pixels || pixels->Empty()) return nullptr;
  auto found = entries_.find(pixels.get());
  // The address alone proves nothing, since a new buffer can reuse the address of a freed one. The
  // weak pointer must still lead to this very buffer.
  if (found != entries_.end() && found->second.pixels.lock() == pixels) return found->second.bitmap;
  // Entries of freed buffers are swept only when a picture is missing from the cache, so their
  // bitmaps can outlive the pixels until then.
  std::erase_if(entries_, [](const auto& entry) { return entry.second.pixels.expired(); });
  // Decoded pictures are BGRA premultiplied already: one copy, once per picture.
  auto bitmap = Graphics::Bitmap::Create({pixels->Width(), pixels->Height()}, pixels->Bytes(),
                                         static_cast<std::uint32_t>(pixels->Stride()));
  entries_[pixels.get()] = {pixels, bitmap};
  return bitmap;
}

BrushPainter::BrushPainter(Graphics::DeviceContext& context, PictureBitmaps& pictures)
    : context_(context), pictures_(pictures), solid_(Graphics::SolidColorBrush::Create({})) {}

BrushPainter::~BrushPainter() = default;

// How far beyond its area a brush reads: a blur of 10 reaches 30, a negative amount 0. The factor
// must agree with the three deviations that FillFromTarget reads around the area.
double BrushPainter::Reach(const Brush& brush) {
  if (const auto* blur = dynamic_cast<const BackdropBlurBrush*>(&brush)) return 3 * std::max(0.0, blur->Amount());
  return 0;
}

// A brush type added here also needs its own branch in FillFromTarget, which treats whatever is
// not a blur as an ImageBlendBrush.
bool BrushPainter::ReadsTarget(const Brush& brush) const {
  return dynamic_cast<const BackdropBlurBrush*>(&brush) || dynamic_cast<const ImageBlendBrush*>(&brush);
}

// One brush is recoloured for each call, so the returned pointer shows the latest colour and
// opacity, not those of an earlier call.
const Graphics::Brush* BrushPainter::Solid(Color color, double opacity) {
  solid_->Color(ColorOf(color));
  solid_->Opacity(Clamped(opacity));
  return solid_.get();
}

// Returns null when there is nothing to paint: no opacity, no gradient stops, no picture, an empty
// box for a picture, or a kind of brush not handled here. The painter owns the result. The two
// opacities multiply, so 0.5 and 0.5 give 0.25.
const Graphics::Brush* BrushPainter::ToGraphics(const Brush& brush, const RectF& box, double opacity) {
  const float alpha = Clamped(opacity * brush.Opacity());
  if (alpha <= 0) return nullptr;
  if (const auto* solid = dynamic_cast<const SolidColorBrush*>(&brush)) {
    return Solid(solid->Color(), alpha);
  }
  if (const auto* linear = dynamic_cast<const LinearGradientBrush*>(&brush)) {
    std::vector<Graphics::GradientStop> stops;
    for (const auto& stop : linear->GradientStops())
      if (stop) stops.push_back({static_cast<float>(stop->Offset()), ColorOf(stop->Color())});
    if (stops.empty()) return nullptr;
    // Gradient points are fractions of the box: (0.5, 1) in a box from (10, 20) to (110, 70) lies
    // at (60, 70).
    auto at = [&](Point p) {
      return Graphics::PointF{static_cast<float>(box.left + p.X * box.Width()),
                              static_cast<float>(box.top + p.Y * box.Height())};
    };
    made_ = Graphics::LinearGradientBrush::Create({at(linear->StartPoint()), at(linear->EndPoint())},
                                                  Graphics::GradientStopCollection::Create(stops), alpha);
    return made_.get();
  }
  if (const auto* image = dynamic_cast<const ImageBrush*>(&brush)) {
    auto source = image->ImageSource();
    auto picture = source ? pictures_.Of(*source) : nullptr;
    if (!picture || box.IsEmpty()) return nullptr;
    made_ = Graphics::BitmapBrush::Create(picture, {}, alpha);
    made_->Transform(Stretched(*picture, box));
    return made_.get();
  }
  return nullptr;
}

// The optional box is what the brush stretches over, while the rectangle is what gets painted.
// Without a box the rectangle serves as both.
void BrushPainter::FillRectangle(const Brush& brush, const RectF& rect, double opacity, const RectF* box) {
  if (ReadsTarget(brush)) {
    // Here the painted part differs from the box, so it has to travel as a geometry of its own.
    if (box) return FillFromTarget(brush, Graphics::RectangleGeometry::Create(rect).get(), *box, opacity);
    return FillFromTarget(brush, nullptr, rect, opacity);
  }
  if (const auto* paint = ToGraphics(brush, box ? *box : rect, opacity)) context_.FillRectangle(rect, *paint);
}

void BrushPainter::FillGeometry(const Brush& brush, const Graphics::Geometry& area, const RectF& box,
                                double opacity) {
  if (ReadsTarget(brush)) return FillFromTarget(brush, &area, box, opacity);
  if (const auto* paint = ToGraphics(brush, box, opacity)) context_.FillGeometry(area, *paint);
}

// Takes no path through the target: a brush that ToGraphics cannot turn into a paint draws no
// outline.
void BrushPainter::Stroke(const Brush& brush, const Graphics::Geometry& outline, const RectF& box, float width,
                          double opacity) {
  if (const auto* paint = ToGraphics(brush, box, opacity)) context_.DrawGeometry(outline, *paint, width);
}

// The effect's output replaces the target inside the area: it already holds what lay below.
void BrushPainter::FillFromTarget(const Brush& brush, const Graphics::Geometry* area, const RectF& box,
                                  double opacity) {
  const auto& target = context_.Target();
  const float alpha = Clamped(opacity * brush.Opacity());
  if (!target || alpha <= 0 || box.IsEmpty()) return;
  // Transform and DPI are changed below for the effect, and these copies put them back.
  const Matrix3x2 transform = context_.Transform();
  const float dpiX = context_.DpiX(), dpiY = context_.DpiY();
  // The effects work in the target's own DIPs, so that its pixels are read where they lie.
  const Matrix3x2 toTarget = transform * Matrix3x2::Scale(dpiX / target->DpiX(), dpiY / target->DpiY());
  // From the caller's units to pixels: at 144 dpi with no transform, one unit covers 1.5 pixels.
  const Matrix3x2 toDevice = transform * Matrix3x2::Scale(dpiX / 96, dpiY / 96);
  const RectF bounds = area ? area->Bounds() : box;
  const Graphics::RectI pixels = DevicePixels(bounds, toDevice, target->PixelSize());
  if (pixels.IsEmpty()) return;

  // DIPs per target pixel: 0.5 for a target of 192 dpi.
  const float toDipX = 96 / target->DpiX(), toDipY = 96 / target->DpiY();
  std::shared_ptr<Graphics::Image> output;
  Graphics::PointF offset;
  if (const auto* blur = dynamic_cast<const BackdropBlurBrush*>(&brush)) {
    if (!(blur->Amount() > 0) || !backdrop_) return;  // nothing to blur: what lies below stays as it is
    // The deviation in target DIPs, at most 250. An amount of 10 drawn at 192 dpi on a 96 dpi
    // target gives 20, and so a reach of 60 pixels.
    const float sigma = static_cast<float>(std::min(250.0, blur->Amount() * dpiX / target->DpiX()));
    // The blur reads this far around the area (pixels).
    const int reach = static_cast<int>(std::ceil(3 * sigma / toDipX));
    const Graphics::SizeU size = target->PixelSize();
    const Graphics::RectI read{std::max(0, pixels.left - reach), std::max(0, pixels.top - reach),
                               std::min(static_cast<int>(size.width), pixels.right + reach),
                               std::min(static_cast<int>(size.height), pixels.bottom + reach)};
    if (!blur_) {
      blur_ = Graphics::GaussianBlurEffect::Create();
      blur_->BorderMode(Graphics::BorderMode::Hard);
      blur_->CachesOutput(false);
    }
    blur_->StandardDeviation(sigma);
    blur_->SetInput(0, (*backdrop_)(read));
    output = blur_;
    // The blurred piece begins at the corner of what was read, not at the target's origin, so it
    // is drawn from there.
    offset = {read.left * toDipX, read.top * toDipY};
  } else {
    const auto& blend = static_cast<const ImageBlendBrush&>(brush);
    auto source = blend.Source();
    auto picture = source ? pictures_.Of(*source) : nullptr;
    if (!picture) return;
    if (!blend_) {
      blend_ = Graphics::BlendEffect::Create();
      blend_->CachesOutput(false);
      placed_ = Graphics::AffineTransform2DEffect::Create();
    }
    placed_->SetInput(0, std::const_pointer_cast<Graphics::Bitmap>(picture));
    // First over the brush's box, then into the target's DIPs, so that the picture and the target,
    // the other input, share one coordinate system.
    placed_->TransformMatrix(Stretched(*picture, box) * toTarget);
    blend_->Mode(blend.Mode());
    blend_->SetInput(0, target);
    blend_->SetInput(1, placed_);
    output = blend_;
  }

  std::shared_ptr<Graphics::Geometry> rectangle;
  if (!area) rectangle = Graphics::RectangleGeometry::Create(box);
  // Pushed while the caller's transform and DPI still hold, because the area is given in the
  // caller's units. The layer's alpha fades the whole effect over what lay below.
  context_.PushLayer(area ? area : rectangle.get(), alpha);
  // The output is already in the target's DIPs; the caller's transform would be applied a second
  // time.
  context_.Transform(Matrix3x2::Identity());
  context_.SetDpi(target->DpiX(), target->DpiY());
  // The part of the output to draw, counted from its own corner. With the area at pixel 100 and a
  // read from pixel 40 at 96 dpi, it starts at 60.
  const RectF asked{pixels.left * toDipX - offset.x, pixels.top * toDipY - offset.y, pixels.right * toDipX - offset.x,
                    pixels.bottom * toDipY - offset.y};
  try {
    context_.DrawImage(*output, offset, asked, Graphics::InterpolationMode::Linear,
                       Graphics::CompositeMode::BoundedSourceCopy);
  } catch (...) {
    // The caller goes on using the context, so a failed draw must leave neither the changed
    // transform and DPI nor an open layer behind.
    context_.SetDpi(dpiX, dpiY);
    context_.Transform(transform);
    context_.PopLayer();
    throw;
  }
  context_.SetDpi(dpiX, dpiY);
  context_.Transform(transform);
  context_.PopLayer();
  // The effects must not keep the target or the picture alive.
  if (blur_) blur_->SetInput(0, nullptr);
  // blend_ and placed_ are made together, so one test covers both. The second input of blend_ can
  // stay, since placed_ holds no picture once its own input is cleared.
  if (blend_) {
    blend_->SetInput(0, nullptr);
    placed_->SetInput(0, nullptr);
  }
}

}  // namespace Platform::UI
