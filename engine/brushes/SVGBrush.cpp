/*
 * Draws the bean into a bitmap of its own and lays that bitmap over the context's target. Draw
 * builds a key from everything the picture depends on and calls Paint only when the key differs
 * from the last one painted. Both use the same pixel grid, so the bitmap is copied one to one.
 */
#include "engine/brushes/SVGBrush.h"

#include <cmath>

#include "engine/brushes/SVGDraw.h"
#include "engine/core/DrawingContext.h"
#include "platform/graphics/detail/Rects.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

SVGBrush::SVGBrush(std::shared_ptr<SVGBean> bean) : bean_(std::move(bean)), renderer_(std::make_unique<SVGDraw>()) {
  if (!bean_) throw Platform::Runtime::ArgumentNullException("bean");
  width_ = bean_->Width();
  height_ = bean_->Height();
}

SVGBrush::~SVGBrush() = default;

void SVGBrush::ClearBrush(bool clear) {
  ThrowIfDisposed();
  clear_ = clear;
}

void SVGBrush::SetSize(float width, float height) {
  ThrowIfDisposed();
  width_ = width;
  height_ = height;
}

void SVGBrush::Paint(const Painted& key, const Matrix3x2& scaled) {
  // The bitmap is reused when only the bean or the transform changed; another pixel size or DPI
  // needs a new one.
  if (!picture_ || !(picture_->PixelSize() == key.size) || picture_->DpiX() != key.dpiX || picture_->DpiY() != key.dpiY) {
    picture_ = Bitmap::Create(key.size, {PixelFormat::Bgra8Premultiplied, key.dpiX, key.dpiY, BitmapOptions::Target});
  }
  if (!device_) device_ = DeviceContext::Create();
  device_->Target(picture_);
  device_->SetDpi(key.dpiX, key.dpiY);
  device_->BeginDraw();
  device_->Clear();
  try {
    if (scaled.IsFinite()) {
      device_->Transform(scaled);
      renderer_->Draw(*device_, *bean_);
    }
  } catch (...) {
    device_->EndDraw();
    device_->Transform(Matrix3x2::Identity());
    // Dropping the bitmap makes the next Draw paint again, since painted_ may still hold an equal
    // key.
    picture_.reset();
    renderer_->ReleaseResources();
    throw;
  }
  device_->EndDraw();
  device_->Transform(Matrix3x2::Identity());
  const SizeU size = key.size;
  // Shapes may reach outside the target, so the touched area is cut to the bitmap before Draw
  // copies it.
  pictureRect_ = detail::Intersect(renderer_->Painted(), {0, 0, static_cast<std::int32_t>(size.width),
                                                          static_cast<std::int32_t>(size.height)});
  // The renderer adds up touched pixels across draws, so without this the next picture would
  // inherit this one's area.
  renderer_->ForgetPainted();
  painted_ = key;
}

void SVGBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  auto& device = context->Device();
  const auto& target = device.Target();
  if (!target) throw Platform::Runtime::InvalidOperationException("The drawing context has no target");
  // The + 1 is as the picture has always been sized.
  const float scaleX = width_ / (bean_->Width() + 1), scaleY = height_ / (bean_->Height() + 1);
  const Matrix3x2 found = device.Transform();
  // The size scale comes first, then the context's transform. A bean 99 wide at size 200 gives 200
  // / (99 + 1) = 2.
  const Matrix3x2 scaled = Matrix3x2::Scale(scaleX, scaleY) * found;
  // NaN never equals itself, so a key holding one would force a paint at every draw; the zero
  // scale stands in for it.
  const Painted key{bean_->ContentVersion(), scaled.IsFinite() ? scaled : Matrix3x2::Scale(0, 0),
                    target->PixelSize(), device.DpiX(), device.DpiY()};
  if (!picture_ || !(key == painted_)) Paint(key, scaled);
  // The picture lies in target pixels: laid over them without the context's transform.
  device.BeginDraw();
  device.Transform(Matrix3x2::Identity());
  try {
    if (clear_) device.Clear();
    if (!pictureRect_.IsEmpty()) {
      // The pixel rectangle becomes device-independent units: at 192 DPI the factor is 2, so pixel
      // 100 lies at 50.
      const RectF dips = detail::DipsOf(pictureRect_, {device.DpiX() / 96, device.DpiY() / 96});
      device.DrawBitmap(*picture_, dips, 1, InterpolationMode::NearestNeighbor, dips);
    }
  } catch (...) {
    device.Transform(found);
    device.EndDraw();
    throw;
  }
  device.Transform(found);
  device.EndDraw();
  completion();
}

void SVGBrush::Teardown() {
  renderer_.reset();
  picture_.reset();
  device_.reset();
  bean_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
