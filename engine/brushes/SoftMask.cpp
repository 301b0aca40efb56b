/*
 * Keeps an alpha mask, blurs it if asked, and composes it with a picture into a result bitmap,
 * redoing only the pixels a change can reach. The mask runs through a fixed chain: mask_,
 * blurred_, offset_, scale_, then input 1 of composite_, with the picture on input 0. A caller
 * prepares a shape, draws into the mask, reports the drawn area with Inked, then calls Compose and
 * Show; ink that goes unreported can be missed by a full redo. The free functions choose mask
 * sizes and work out which piece of a growing stroke must be drawn again.
 */
#include "engine/brushes/SoftMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/brushes/EraseInfo.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/EngineException.h"
#include "engine/core/Layer.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/detail/BlurKernels.h"
#include "platform/graphics/detail/Rects.h"

namespace Inkora {

using namespace Platform::Graphics;
using Platform::Graphics::detail::ClampToInt;
using Platform::Graphics::detail::DipsOf;
using Platform::Graphics::detail::GaussianReach;
using Platform::Graphics::detail::Inflate;
using Platform::Graphics::detail::Intersect;
using Platform::Graphics::detail::PixelsCovering;
using Platform::Graphics::detail::Union;

namespace {

RectI BoundsOf(const Bitmap& bitmap) {
  const SizeU size = bitmap.PixelSize();
  return {0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)};
}

}  // namespace

// Starts from nothing: the ink records and the result are dropped too, so the next Compose redoes
// everything.
void SoftMask::Prepare(const Shape& shape) {
  Release();
  shape_ = shape;
  const BitmapProperties alpha{PixelFormat::A8Premultiplied, shape.dpiX, shape.dpiY, BitmapOptions::Target};
  mask_ = Bitmap::Create(shape.maskSize, alpha);
  // The blur is given in units of 1/96 inch and the reach in pixels. The larger DPI is used, so
  // the reach is enough on both axes.
  reach_ = shape.blur > 0 ? GaussianReach(shape.blur * std::max(shape.dpiX, shape.dpiY) / 96) : 0;
  if (reach_ > 0) {
    // The blur spreads past the mask's edges, so its bitmap is larger by the reach on every side:
    // a 100 × 50 mask with a reach of 6 needs 112 × 62.
    blurred_ = Bitmap::Create({shape.maskSize.width + 2 * static_cast<std::uint32_t>(reach_),
                               shape.maskSize.height + 2 * static_cast<std::uint32_t>(reach_)},
                              alpha);
  } else {
    // Without a blur both names share one bitmap, and Redo skips the blur by comparing them.
    blurred_ = mask_;
  }
  offset_ = Transform3DEffect::Create();
  offset_->SetInput(0, blurred_);
  // Takes out the shape's shift and the extra blur margin, the latter converted from pixels to
  // units. With shift 10 and reach 6 at 192 DPI, the offset is −10 − 3 = −13.
  offset_->TransformMatrix(Matrix4x4::Translation(-shape.shift - reach_ * 96 / shape.dpiX,
                                                  -shape.shift - reach_ * 96 / shape.dpiY, 0));
  scale_ = Transform3DEffect::Create();
  scale_->SetInput(0, offset_);
  scale_->TransformMatrix(Matrix4x4::Scale(shape.scaleX, shape.scaleY, 1));
  composite_ = CompositeEffect::Create();
  composite_->SetInput(1, scale_);
  base_.reset();
  withStroke_ = true;
}

SoftMask::Shape SoftMask::Bordered(SizeU size, const Bitmap& like, float hardness) {
  Shape shape;
  shape.maskSize = size;
  shape.dpiX = like.DpiX();
  shape.dpiY = like.DpiY();
  shape.blur = hardness;
  // The shift is twice the blur, so a border of four times the blur leaves equal room on both
  // sides of the content.
  shape.shift = 2 * hardness;
  return shape;
}

SoftMask::Shape SoftMask::Reduced(const MaskReduction& reduction, float border, float margin, const Bitmap& texture) {
  Shape shape = Bordered(CheckedPixelSize(reduction.width + border, reduction.height + border), texture, margin);
  // Undoes both the reduction and the ratio of texture to layer. For a texture 3000 wide on a
  // layer 1500 wide, the mask is 800 wide before its border, scale is 1.875 and the ratio 2; 800 ×
  // 3.75 is 3000 again.
  shape.scaleX = reduction.scale * reduction.ratioX;
  shape.scaleY = reduction.scale * reduction.ratioY;
  return shape;
}

SoftMask::Shape SoftMask::OfLayer(const Layer& layer, const Bitmap& texture) {
  // Hardness 0 means no blur, no shift and no border.
  return Bordered(CheckedPixelSize(std::trunc(layer.TexturePixelWidth()), std::trunc(layer.TexturePixelHeight())),
                  texture, 0);
}

// True tells the caller that the mask is new, so whatever was drawn in the old one has to be drawn
// again. Release leaves shape_ as it was, so an equal shape alone does not prove that a mask
// exists.
bool SoftMask::Ensure(const Shape& shape) {
  if (IsPrepared() && shape == shape_) return false;
  Prepare(shape);
  return true;
}

void SoftMask::Release() {
  composite_.reset();
  scale_.reset();
  offset_.reset();
  blurred_.reset();
  mask_.reset();
  inked_ = blurredInked_ = {};
  picture_.reset();
  result_.reset();
  base_.reset();
}

// The area of blurred_ in mask coordinates: it starts at (−reach_, −reach_).
RectI SoftMask::MaskBounds() const { return Inflate(BoundsOf(*mask_), reach_, reach_); }

// Maps changed mask pixels to the result pixels they can affect, following the same steps as the
// effect chain. At 96 DPI with reach 6, shift 10 and scale 2, the span 20 to 30 grows to 14 to 36,
// then becomes 8 to 52, and 6 to 54 with the sampling margin.
RectI SoftMask::Reach(const RectI& rect) const {
  const RectI blurred = Inflate(rect, reach_, reach_);
  if (blurred.IsEmpty()) return {};
  const double shiftX = double(shape_.shift) * shape_.dpiX / 96, shiftY = double(shape_.shift) * shape_.dpiY / 96;
  // Two more pixels for the bilinear samples on either side.
  return {ClampToInt(std::floor((blurred.left - shiftX) * shape_.scaleX) - 2),
          ClampToInt(std::floor((blurred.top - shiftY) * shape_.scaleY) - 2),
          ClampToInt(std::ceil((blurred.right - shiftX) * shape_.scaleX) + 2),
          ClampToInt(std::ceil((blurred.bottom - shiftY) * shape_.scaleY) + 2)};
}

RectI SoftMask::MaskPixels(const RectF& dips) const {
  if (dips.IsEmpty()) return {};
  const RectI covering = PixelsCovering(dips, {shape_.dpiX / 96, shape_.dpiY / 96});
  // One more pixel on each side: at 192 DPI the span 10 to 20 covers pixels 20 to 40 and is
  // returned as 19 to 41.
  return Inflate(covering, 1, 1);
}

RectI SoftMask::ComposeAll(const std::shared_ptr<Bitmap>& picture, CompositeMode mode) {
  // Forgetting the picture makes Compose see a new one, so the empty change rectangle does not
  // matter.
  picture_.reset();
  return Compose(picture, mode, {});
}

RectI SoftMask::Compose(const std::shared_ptr<Bitmap>& picture, CompositeMode mode, const RectI& changed) {
  return Compose(picture, picture->PixelSize(), mode, changed);
}

// Chooses what feeds the mask input of the composite: the stroke alone when there is no base, the
// base alone when withStroke is false, or the two combined by mode. Call it after Prepare, which
// creates composite_ and scale_ and drops any earlier base.
void SoftMask::Base(std::shared_ptr<Image> base, CompositeMode mode, bool withStroke) {
  if (base == base_ && mode == baseMode_ && withStroke == withStroke_ && composite_->Input(1)) return;
  base_ = std::move(base);
  baseMode_ = mode;
  withStroke_ = withStroke;
  if (!base_) {
    composite_->SetInput(1, scale_);
  } else if (!withStroke_) {
    composite_->SetInput(1, base_);
  } else {
    auto combined = CompositeEffect::Create();
    combined->Mode(mode);
    combined->SetInput(0, base_);
    combined->SetInput(1, scale_);
    composite_->SetInput(1, combined);
  }
  picture_.reset();  // everything is redone at the next Compose
}

std::shared_ptr<Image> SoftMask::CombinedMask() const { return composite_->Input(1); }

RectI SoftMask::Compose(const std::shared_ptr<Image>& picture, SizeU size, CompositeMode mode, const RectI& changed) {
  // Any of these makes the whole result stale. The content version catches a picture that was
  // changed in place, where the pointer is still the same.
  const bool all = !result_ || picture != picture_ || picture->ContentVersion() != pictureVersion_ || mode != mode_ ||
                   !(result_->PixelSize() == size);
  if (all) {
    picture_ = picture;
    pictureVersion_ = picture->ContentVersion();
    mode_ = mode;
    composite_->SetInput(0, picture);
    composite_->Mode(mode);
    if (!composite_->Input(1)) composite_->SetInput(1, scale_);
    // The bitmap is reused for a new picture or mode and made again only for another size.
    if (!result_ || !(result_->PixelSize() == size)) {
      result_ = Bitmap::Create(size, {PixelFormat::Bgra8Premultiplied, shape_.dpiX, shape_.dpiY, BitmapOptions::Target});
    }
  }
  // Redo recognises a full pass by a rectangle equal to the mask's bounds, so a caller that
  // reports the whole mask as changed gets one as well.
  return Redo(all ? BoundsOf(*mask_) : Intersect(changed, BoundsOf(*mask_)));
}

void SoftMask::Show(DeviceContext& device, Backdrop backdrop) const {
  device.BeginDraw();
  if (backdrop == Backdrop::Cleared) device.Clear();
  device.DrawImage(*result_);
  device.EndDraw();
}

void SoftMask::Inked(const RectI& rect, Ink ink) {
  const RectI inside = Intersect(rect, BoundsOf(*mask_));
  // Adds widens the recorded ink; Replaces forgets the old area, for a mask that was cleared and
  // drawn anew.
  inked_ = ink == Ink::Replaces ? inside : Union(inked_, inside);
}

RectI SoftMask::Redo(const RectI& maskRect) {
  const bool all = maskRect == BoundsOf(*mask_);
  if (maskRect.IsEmpty()) return {};
  if (blurred_ != mask_) {
    // All of it: only where the mask has been drawn, now or before, can the blur be other than 0.
    const RectI rect = all ? Intersect(Inflate(Union(inked_, blurredInked_), reach_, reach_), MaskBounds())
                           : Intersect(Inflate(maskRect, reach_, reach_), MaskBounds());
    // Pixel (0, 0) of blurred_ stands for mask pixel (−reach_, −reach_), hence the negative
    // origin.
    BlurAlpha(*mask_, shape_.blur, BorderMode::Soft, *blurred_, {-reach_, -reach_}, rect);
    // Remembers where the blur may be non-zero. When ink has been replaced, the next full pass
    // includes this area, so the old blur is overwritten and leaves no ghost.
    blurredInked_ = all ? inked_ : Union(blurredInked_, maskRect);
  }
  const RectI bounds = BoundsOf(*result_);
  RectI rect = all ? bounds : Intersect(Reach(maskRect), bounds);
  // Where the mask is empty the result is the picture (destination-out) or nothing
  // (destination-in): only the part the mask reaches is composed.
  const auto* bitmap = dynamic_cast<const Bitmap*>(picture_.get());
  // The shortcut needs a mask made of ink alone, since a base can have an effect outside the ink.
  // Destination-out also needs the same format and DPI, because the picture's pixels are copied as
  // they are.
  const bool plain = !base_ && (mode_ == CompositeMode::DestinationIn ||
                                (mode_ == CompositeMode::DestinationOut && bitmap &&
                                 bitmap->Format() == result_->Format() && bitmap->DpiX() == result_->DpiX() &&
                                 bitmap->DpiY() == result_->DpiY()));
  if (all && plain) {
    if (mode_ == CompositeMode::DestinationOut) {
      const SizeU size = result_->PixelSize();
      // Cleared before the copy, so that the part of the result a smaller picture does not cover
      // is transparent.
      std::memset(result_->Bits(), 0, std::size_t{result_->Stride()} * size.height);
      result_->CopyFromBitmapClipped({0, 0}, *bitmap, RectU{0, 0, size.width, size.height});
    } else {
      std::memset(result_->Bits(), 0, std::size_t{result_->Stride()} * result_->PixelSize().height);
    }
    result_->MarkDirty();
    // The rest of the result is already final, so only the area around the ink goes through the
    // effects.
    rect = Intersect(Reach(inked_), bounds);
    if (rect.IsEmpty()) return bounds;
  }
  if (rect.IsEmpty()) return {};
  const EffectScale scale{shape_.dpiX / 96, shape_.dpiY / 96};
  // The effects may return less than was asked for. The loop writes zeros everywhere else in the
  // rectangle, or pixels of the previous result would remain there.
  const PixelRegion region = composite_->Evaluate(rect, scale);
  std::uint8_t* bits = result_->Bits();
  const std::size_t stride = result_->Stride();
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(rect.Width());
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    std::uint8_t* row = bits + stride * static_cast<std::size_t>(y) + 4 * static_cast<std::size_t>(rect.left);
    const bool inside = !region.IsEmpty() && y >= region.rect.top && y < region.rect.bottom;
    if (!inside) {
      std::memset(row, 0, rowBytes);
      continue;
    }
    // The row is written in three parts. If the rectangle spans 10 to 50 and the region 20 to 40,
    // that is 40 zero bytes, 80 copied bytes and 40 zero bytes.
    const std::int32_t from = std::max(rect.left, region.rect.left), to = std::min(rect.right, region.rect.right);
    if (from >= to) {
      std::memset(row, 0, rowBytes);
      continue;
    }
    std::memset(row, 0, 4 * static_cast<std::size_t>(from - rect.left));
    std::memcpy(row + 4 * static_cast<std::size_t>(from - rect.left), region.At(from, y),
                4 * static_cast<std::size_t>(to - from));
    std::memset(row + 4 * static_cast<std::size_t>(to - rect.left), 0, 4 * static_cast<std::size_t>(rect.right - to));
  }
  result_->MarkDirty();
  return rect;
}

void CutFilledShape(const DrawingBase& pipeline, DrawingContext& context, SoftMask& mask,
                    const std::shared_ptr<Bitmap>& picture) {
  const auto geometry = pipeline.InvokeWithContext(context);
  pipeline.InvokeCallbackPair(context.Device(), *geometry);
  // Fills only add to the mask: the picture changes only within the new geometry's bounds.
  const RectI filled = mask.MaskPixels(geometry->Bounds());
  // Reported before Compose, because a new picture causes a full pass, which relies on the
  // recorded ink.
  mask.Inked(filled, SoftMask::Ink::Adds);
  mask.Compose(picture, CompositeMode::DestinationOut, filled);
  mask.Show(context.Device(), SoftMask::Backdrop::Cleared);
}

SizeU CheckedPixelSize(float width, float height) {
  // NaN needs the finite test, as it fails both comparisons. The upper bound lets a size with a
  // fraction above the maximum through, but not the next whole pixel. Zero passes.
  const auto bad = [](float side) { return !std::isfinite(side) || side < 0 || side >= Bitmap::MaximumSize + 1.0f; };
  if (bad(width) || bad(height)) {
    throw EngineException(ErrorCode::InvalidArgument, "Bitmap creation failed: " + std::to_string(width) + " x " +
                                                          std::to_string(height) + " is not a bitmap size");
  }
  return Bitmap::WholePixels({width, height});
}

// Limits the mask to the area of 800 × 800 pixels while keeping its proportions. A layer of 1500 ×
// 1000 exceeds 640000, so scale becomes 1.875 and the size 800 × 533.3. A layer of 1000 × 500
// stays as it is, although one side is longer than 800.
MaskReduction ReduceMask(float texturePixelWidth, float texturePixelHeight, float layerWidth, float layerHeight) {
  const auto usable = [](float v) { return std::isfinite(v) && v > 0; };
  if (!usable(texturePixelWidth) || !usable(texturePixelHeight) || !usable(layerWidth) || !usable(layerHeight)) {
    throw EngineException(ErrorCode::InvalidArgument, "Bitmap creation failed: the layer is " +
                                                          std::to_string(layerWidth) + " x " +
                                                          std::to_string(layerHeight) + " units");
  }
  MaskReduction r;
  r.ratioX = texturePixelWidth / layerWidth;
  r.ratioY = texturePixelHeight / layerHeight;
  // Dividing by the ratio leads back to the layer's own size, so the limit applies to layer units
  // and not to texture pixels.
  const float l = texturePixelWidth / r.ratioX, h = texturePixelHeight / r.ratioY;
  if (l * h > 640000) {
    if (l > h) {
      r.scale = l / 800;
      r.width = 800;
      r.height = h / l * 800;
    } else {
      r.scale = h / 800;
      r.height = 800;
      r.width = l / h * 800;
    }
  } else {
    r.width = l;
    r.height = h;
  }
  return r;
}

std::shared_ptr<StrokeStyle> SoftStrokeStyle() {
  StrokeStyleProperties style;
  style.startCap = style.endCap = style.dashCap = CapStyle::Round;
  style.lineJoin = LineJoin::Round;
  // Has no effect while the joins are round.
  style.miterLimit = 30;
  return StrokeStyle::Create(style);
}

// True when the drawn points are an exact prefix of the new ones. Three are needed because a
// curved segment takes three touches. The size is tested first, since std::equal reads as many new
// points as there are drawn ones. Equal lists count as continuing and simply add no segment.
bool ContinuesStroke(std::span<const PointF> drawn, std::span<const PointF> points) {
  return drawn.size() >= 3 && points.size() >= drawn.size() &&
         std::equal(drawn.begin(), drawn.end(), points.begin(),
                    [](PointF a, PointF b) { return a.x == b.x && a.y == b.y; });
}

// Finds the pixel rectangle that the segments from done onward touch, and builds a path of
// everything needed to redraw that rectangle, old segments included. If there is nothing new, the
// rectangle is empty and the path stays null, so check the rectangle before using the path. The
// rectangle is not clipped to the mask.
StrokeRepair RepairStroke(std::span<const PointF> points, std::size_t done, float width, float dpiX, float dpiY,
                          StrokeKind kind) {
  const bool lines = kind == StrokeKind::Polyline;
  const std::size_t segments = lines ? points.size() : TouchPathSegments(points.size());
  // A polyline's segment k runs from touch k − 1 to touch k; the first is touch 0 alone.
  const auto from = [&](std::size_t k) { return lines ? (k > 0 ? k - 1 : 0) : 2 * k; };
  // Curved segments share their end touches: segment 0 uses touches 0 to 2, segment 1 uses 2 to 4.
  // With four touches, the last one waits for a fifth.
  const auto to = [&](std::size_t k) { return lines ? k : 2 * k + 2; };
  // Half the stroke's width plus one unit to spare around the points.
  const float reach = width / 2 + 1;
  const auto segmentBox = [&](std::size_t k) {
    // A Bézier curve stays within the hull of its points, so the box around the touches also holds
    // the curve.
    RectF box{points[from(k)].x, points[from(k)].y, points[from(k)].x, points[from(k)].y};
    for (std::size_t i = from(k); i <= to(k); ++i) {
      box = {std::min(box.left, points[i].x), std::min(box.top, points[i].y), std::max(box.right, points[i].x),
             std::max(box.bottom, points[i].y)};
    }
    return RectF{box.left - reach, box.top - reach, box.right + reach, box.bottom + reach};
  };
  const auto pixels = [&](const RectF& box) {
    return RectI{ClampToInt(std::floor(double(box.left) * dpiX / 96)),
                 ClampToInt(std::floor(double(box.top) * dpiY / 96)),
                 ClampToInt(std::ceil(double(box.right) * dpiX / 96)),
                 ClampToInt(std::ceil(double(box.bottom) * dpiY / 96))};
  };
  StrokeRepair repair;
  for (std::size_t k = done; k < segments; ++k) repair.rect = Union(repair.rect, pixels(segmentBox(k)));
  if (repair.rect.IsEmpty()) return repair;
  // The segments that reach into the rectangle, each with its neighbours, so that every join
  // there is drawn as in the whole path and the caps of the pieces lie outside it.
  std::vector<bool> crosses(segments, false);
  for (std::size_t k = 0; k < segments; ++k) crosses[k] = !Intersect(pixels(segmentBox(k)), repair.rect).IsEmpty();
  std::vector<bool> drawn(segments, false);
  for (std::size_t k = 0; k < segments; ++k) {
    // If only segment 5 crosses the rectangle, segments 3 to 7 are drawn.
    for (std::size_t j = k > 2 ? k - 2 : 0; j < std::min(segments, k + 3); ++j) drawn[k] = drawn[k] || crosses[j];
  }
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  bool open = false;
  for (std::size_t k = 0; k < segments; ++k) {
    if (!drawn[k]) {
      // A gap ends the figure, and the next wanted segment starts another at its own first touch.
      // A stroke that returns to the rectangle therefore gives several figures in one path.
      if (open) sink->EndFigure(FigureEnd::Open);
      open = false;
      continue;
    }
    if (!open) sink->BeginFigure(points[from(k)], FigureBegin::Filled);
    open = true;
    if (lines) {
      sink->AddLine(points[to(k)]);
    } else {
      sink->AddBezier({points[2 * k], points[2 * k + 1], points[2 * k + 2]});
    }
  }
  if (open) sink->EndFigure(FigureEnd::Open);
  sink->Close();
  repair.path = std::move(path);
  return repair;
}

// Empties the rectangle and draws all that reaches into it again, so a translucent brush does not
// darken ink that was already there. The device keeps the mask as its target afterwards.
void DrawRepair(DeviceContext& device, const std::shared_ptr<Bitmap>& mask, const StrokeRepair& repair,
                const Platform::Graphics::Brush& brush, float width, const StrokeStyle* style) {
  if (repair.rect.IsEmpty()) return;
  const RectI rect = Intersect(repair.rect, BoundsOf(*mask));
  if (rect.IsEmpty()) return;
  device.Target(mask);
  const auto clip = RectangleGeometry::Create(DipsOf(rect, {mask->DpiX() / 96, mask->DpiY() / 96}));
  device.BeginDraw();
  // Set before Clear, so that both clearing and drawing are confined to the rectangle.
  device.PushLayer(clip.get());
  device.Clear();
  if (width > 0) device.DrawGeometry(*repair.path, brush, width, style);
  device.PopLayer();
  device.EndDraw();
}

// Brings the mask up to date with the points and returns the mask pixels to pass on to Compose. A
// continued stroke is repaired where it grew; any other list of points clears the mask and is
// drawn whole.
RectI StrokeMask::Draw(DeviceContext& device, SoftMask& mask, std::vector<PointF> points,
                       const Platform::Graphics::Brush& brush, float width, const StrokeStyle* style) {
  const auto& shape = mask.GetShape();
  RectI changed;
  const bool lines = kind_ == StrokeKind::Polyline;
  if (ContinuesStroke(drawn_, points)) {
    const std::size_t done = lines ? drawn_.size() : TouchPathSegments(drawn_.size());
    const StrokeRepair repair = RepairStroke(points, done, width, shape.dpiX, shape.dpiY, kind_);
    DrawRepair(device, mask.Mask(), repair, brush, width, style);
    changed = reached_ = repair.rect;
    mask.Inked(repair.rect, SoftMask::Ink::Adds);
  } else {
    const StrokeRepair whole = RepairStroke(points, 0, width, shape.dpiX, shape.dpiY, kind_);
    reached_ = whole.rect;
    mask.Inked(whole.rect, SoftMask::Ink::Replaces);
    device.Target(mask.Mask());
    device.BeginDraw();
    device.Clear();
    // With no points RepairStroke returns no path, so the emptiness test also guards the
    // dereference.
    if (width > 0 && !points.empty()) device.DrawGeometry(lines ? *whole.path : *TouchPath(points), brush, width, style);
    device.EndDraw();
    // The clear may have removed ink anywhere, so all of the mask is reported, while reached_
    // covers only the new stroke.
    changed = BoundsOf(*mask.Mask());
  }
  // Stored after the drawing, as the next call compares its points with what the mask holds now.
  drawn_ = std::move(points);
  return changed;
}

}  // namespace Inkora
