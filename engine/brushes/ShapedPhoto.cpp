/*
 * Draws a photo cut to the shape of an SVG document, and handles photos that arrive late.
 * DrawShapedPhoto has ShapeMask bring the mask up to date, places the photo by an affine effect
 * and composes the two through DrawThroughMask. The box of opaque pixels found by ShapeMask passes
 * along this path and limits how much of the target is composed.
 */
#include "engine/brushes/ShapedPhoto.h"

#include <algorithm>

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/CompositeEffect.h"

namespace Inkora {

using namespace Platform::Graphics;

bool PhotoArrival::Ready(const std::shared_ptr<XUImage>& image, const std::shared_ptr<DrawingContext>& context,
                         Adopt adopt, std::function<void()> arrived) {
  // The callback sits in a shared slot, so a later call replaces the one to be told even while an
  // earlier wait is pending. An empty callback leaves the slot as it was.
  if (arrived) *arrived_ = std::move(arrived);
  auto photo = pending_.Get(image, context, [image, adopt, told = arrived_] {
    if (image->IsDisposed() || !image->IsLoaded()) return;
    // The record takes the bitmap first, so the brush told next finds it there.
    adopt(image->GetBitmap());
    if (*told) (*told)();
  });
  if (!photo) return false;
  adopt(std::move(photo));
  return true;
}

std::shared_ptr<Bitmap> BitmapLike(const Bitmap& photo) {
  return Bitmap::Create(photo.PixelSize(),
                        {PixelFormat::Bgra8Premultiplied, photo.DpiX(), photo.DpiY(), BitmapOptions::Target});
}

namespace {

// The box of the pixels whose alpha is not 0; empty for none.
RectI OpaqueBox(const Bitmap& bitmap) {
  const auto size = bitmap.PixelSize();
  const std::uint32_t bytes = bitmap.BytesPerPixel();
  const std::uint8_t* bits = bitmap.Bits();
  // Without readable pixels the whole bitmap counts as opaque, which costs drawing time but cuts
  // nothing off.
  if (!bits || bytes == 0) return {0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)};
  const std::uint32_t alpha = bytes - 1;
  std::int32_t left = static_cast<std::int32_t>(size.width), right = -1, top = -1, bottom = -1;
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const std::uint8_t* row = bits + static_cast<std::size_t>(bitmap.Stride()) * y + alpha;
    std::int32_t first = -1, last = -1;
    for (std::uint32_t x = 0; x < size.width; ++x) {
      if (row[static_cast<std::size_t>(x) * bytes] != 0) {
        first = static_cast<std::int32_t>(x);
        break;
      }
    }
    if (first < 0) continue;
    // The row is scanned from both ends, so the pixels between its outermost opaque ones are not
    // read.
    for (std::uint32_t x = size.width; x-- > 0;) {
      if (row[static_cast<std::size_t>(x) * bytes] != 0) {
        last = static_cast<std::int32_t>(x);
        break;
      }
    }
    if (top < 0) top = static_cast<std::int32_t>(y);
    bottom = static_cast<std::int32_t>(y);
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {};
  // Right and bottom are exclusive: opaque pixels in columns 3 to 7 and rows 2 to 5 give {3, 2, 8,
  // 6}.
  return {left, top, right + 1, bottom + 1};
}

}  // namespace

RectI ShapeMask::Update(const DrawingContext& context, const std::shared_ptr<SvgDocument>& shape,
                        const std::shared_ptr<Bitmap>& mask) {
  // The weak pointers keep neither object alive, and an expired one does not match a new object at
  // the same address.
  if (shape_.lock() == shape && mask_.lock() == mask && mask->ContentVersion() == maskVersion_) return opaque_;
  auto painter = context.CreateDeviceContext(mask);
  painter->SetDpi(mask->DpiX(), mask->DpiY());
  painter->BeginDraw();
  painter->Clear();
  shape->Draw(*painter);
  painter->EndDraw();
  shape_ = shape;
  mask_ = mask;
  // Read after the drawing, so that this method's own change to the mask does not force a redraw
  // next time.
  maskVersion_ = mask->ContentVersion();
  opaque_ = OpaqueBox(*mask);
  return opaque_;
}

void DrawThroughMask(DeviceContext& target, const std::shared_ptr<Bitmap>& mask, std::shared_ptr<Image> picture,
                     const RectI& opaque) {
  if (opaque.IsEmpty()) return;
  auto cut = CompositeEffect::Create();
  // The mask is the destination and the picture the source, so SourceIn keeps the picture where
  // the mask is opaque.
  cut->Mode(CompositeMode::SourceIn);
  cut->SetInput(0, mask);
  cut->SetInput(1, std::move(picture));
  // Two pixels of margin: a filter that reads neighbours finds only transparent ones there.
  constexpr float Margin = 2;
  // The box is in mask pixels and the clip in DIPs: at 192 DPI a left edge of 10 becomes (10 - 2)
  // * 0.5 = 4.
  const float toX = 96.0F / mask->DpiX(), toY = 96.0F / mask->DpiY();
  target.PushAxisAlignedClip(RectF{(static_cast<float>(opaque.left) - Margin) * toX,
                                   (static_cast<float>(opaque.top) - Margin) * toY,
                                   (static_cast<float>(opaque.right) + Margin) * toX,
                                   (static_cast<float>(opaque.bottom) + Margin) * toY});
  target.DrawImage(*cut);
  target.PopLayer();
}

void DrawShapedPhoto(const DrawingContext& context, DeviceContext& target, ShapeMask& drawnShape,
                     const std::shared_ptr<SvgDocument>& shape, const std::shared_ptr<Bitmap>& mask,
                     const std::shared_ptr<Bitmap>& photo, const Matrix3x2& placement) {
  // The mask is finished on its own context before drawing on the target begins. With an empty box
  // the target is still cleared.
  const RectI opaque = drawnShape.Update(context, shape, mask);
  auto placed = AffineTransform2DEffect::Create();
  placed->SetInput(0, photo);
  placed->TransformMatrix(placement);
  target.BeginDraw();
  target.Clear();
  DrawThroughMask(target, mask, std::move(placed), opaque);
  target.EndDraw();
}

}  // namespace Inkora
