/*
 * Shows a blurred copy of a picture through a soft mask shaped as a rectangle or an ellipse. Draw
 * waits for the layer's texture and the picture, sizes the mask, refreshes the picture copy if its
 * source changed, has DrawShape repaint the shape, and then lets the mask combine shape and blur
 * and show the result. The mask, the copy and the blur are kept between draws, and DrawShape
 * returns the region it touched so that composing can be limited to it.
 */
#include "engine/brushes/TiltShiftBrush.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/detail/Rects.h"

namespace Inkora {

using namespace Platform::Graphics;


// A null record is accepted here; Draw then returns without painting or completing.
TiltShiftBrush::TiltShiftBrush(std::shared_ptr<ShapeInfo> info) : info_(std::move(info)) {}

void TiltShiftBrush::DXDispose() {
  ThrowIfDisposed();
  // The masks, the picture copy and its blur stay: a brush that is drawn again after its layer
  // let it go (a shape being dragged) then redoes only what the shape's move changes.
  if (device_) device_->Target(nullptr);
  device_.reset();
}

// Mask coordinates are the layer's shifted by 2h in both directions, because the mask has a border
// of that width on every side; each position below therefore carries + 2 * h.
RectI TiltShiftBrush::DrawShape(float h) {
  const PointF center{info_->CenterPoint().x + 2 * h, info_->CenterPoint().y + 2 * h};
  const float w = info_->Width(), height = info_->Height();
  Matrix3x2 transform = Matrix3x2::Identity();
  std::array<PointF, 4> corners;
  RectF rect;
  if (info_->IsRect()) {
    // Only the rectangle turns, about the record's centre point and not about the middle of its
    // own sides.
    transform = Matrix3x2::Rotation(info_->Rotation(), center);
    // With TranslationX 100, width 40 and h 5, the left side is at 100 - 20 + 10 = 90 and the
    // right side at 100 + 40 + 10 = 150.
    rect = {info_->TranslationX() - w / 2 + 2 * h, info_->TranslationY() + 2 * h, info_->TranslationX() + w + 2 * h,
            info_->TranslationY() + height + 2 * h};
    corners = {PointF{rect.left, rect.top}, PointF{rect.right, rect.top}, PointF{rect.left, rect.bottom},
               PointF{rect.right, rect.bottom}};
  } else {
    // Width and height act as the ellipse's radii, so its box is twice as wide and twice as high.
    corners = {PointF{center.x - w, center.y - height}, PointF{center.x + w, center.y - height},
               PointF{center.x - w, center.y + height}, PointF{center.x + w, center.y + height}};
  }
  // Starts inside out, so the first corner replaces all four sides.
  RectF box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const PointF& corner : corners) {
    const PointF p = transform.TransformPoint(corner);
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  const RectI bounds = mask_.MaskPixels(box);
  // Only the old shape's place and the new one's change.
  const RectI changed = detail::Union(shapeBounds_, bounds);
  shapeBounds_ = bounds;
  mask_.Inked(bounds, SoftMask::Ink::Replaces);
  const auto& maskBitmap = mask_.Mask();
  const RectI all{0, 0, static_cast<std::int32_t>(maskBitmap->PixelSize().width),
                  static_cast<std::int32_t>(maskBitmap->PixelSize().height)};
  const RectI region = detail::Intersect(changed, all);
  // Both the old place and the new one lie outside the mask: no pixel needs repainting.
  if (region.IsEmpty()) return {};
  device_->Target(maskBitmap);
  device_->BeginDraw();
  const auto clip = RectangleGeometry::Create(detail::DipsOf(region, {maskBitmap->DpiX() / 96, maskBitmap->DpiY() / 96}));
  // The layer limits the Clear below to the changed region, and the rest of the mask keeps its
  // pixels. It is pushed before the rotation is set, so the clip stays upright.
  device_->PushLayer(clip.get());
  device_->Clear();
  device_->Transform(transform);
  const auto colour = SolidColorBrush::Create({233, 233, 0, 255});
  if (info_->IsRect()) {
    device_->FillRectangle(rect, *colour);
  } else {
    device_->FillEllipse({center, w, height}, *colour);
  }
  device_->Transform(Matrix3x2::Identity());
  device_->PopLayer();
  device_->EndDraw();
  return region;
}

void TiltShiftBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (Touches().empty() || !info_) return;
  if (!device_) device_ = context->CreateDeviceContext();
  const auto layer = info_->ParentLayer();
  if (!layer) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  const auto waitFor = Parent() ? Parent() : layer;
  const auto texture = pendingTexture_.Get(layer->GetTexture(), context, waitFor);
  const auto picture = pendingPicture_.Get(info_->MaskImage(), context, waitFor);
  // Tested only after both pictures were asked for, so one still loading does not hold back the
  // request for the other.
  if (!texture || !picture) return;
  const float h = info_->BrushHardness();
  // The border of 2h on each side adds 4h to each dimension: a 1000 × 800 texture with h 10 needs
  // a 1040 × 840 mask.
  const SizeU size = CheckedPixelSize(texture->PixelSize().width + 4 * h, texture->PixelSize().height + 4 * h);
  // The remembered place belongs to the former mask, so it is forgotten when Ensure reports a
  // change.
  if (mask_.Ensure(SoftMask::Bordered(size, *texture, h))) shapeBounds_ = {};
  // The picture copy is kept while the picture is the same bitmap with the same pixels, so
  // its blur is kept too.
  if (!picture_ || copiedFrom_ != picture || copiedVersion_ != picture->ContentVersion() ||
      !(picture_->PixelSize() == texture->PixelSize())) {
    picture_ = Bitmap::Create(texture->PixelSize(), {PixelFormat::Bgra8Premultiplied, texture->DpiX(),
                                                     texture->DpiY(), BitmapOptions::Target});
    picture_->CopyFromBitmapClipped({0, 0}, *picture);
    // Noted after the copy, so a copy that threw is made again at the next draw.
    copiedFrom_ = picture;
    copiedVersion_ = picture->ContentVersion();
    if (!blur_) {
      blur_ = GaussianBlurEffect::Create();
      blur_->BorderMode(BorderMode::Hard);
    }
    blur_->SetInput(0, picture_);
  }
  blur_->StandardDeviation(info_->Blur());
  const RectI changed = DrawShape(h);
  // DestinationIn keeps the blur where the shape is, and DestinationOut keeps it everywhere else.
  mask_.Compose(blur_, texture->PixelSize(),
                info_->IsInvert() ? CompositeMode::DestinationOut : CompositeMode::DestinationIn, changed);
  mask_.Show(context->Device(), SoftMask::Backdrop::Cleared);
  if (completion) completion();
}

// Releases what DXDispose deliberately keeps: the mask, the picture copy, the blur and the record.
void TiltShiftBrush::Teardown() {
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.Release();
  picture_.reset();
  copiedFrom_.reset();
  blur_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
