/*
 * Draws a picture inside a two-band frame whose band sizes derive from one margin. The constructor
 * fixes the margin from the picture's size, the setters turn percentages into lengths, and Draw
 * places the picture at (margin, margin) and lays the bands around it, or partly over it in
 * opacity mode. TranslateX and TranslateY give the gap left between the layer's origin and the
 * frame.
 */
#include "engine/brushes/BorderBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawingContext.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

ColorF Rgb(std::uint32_t color, float alpha) {
  return {static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
          static_cast<float>(color & 0xFF) / 255.0f, alpha};
}

}  // namespace

BorderBrush::BorderBrush(std::shared_ptr<XUImage> SourceImage) : source_(std::move(SourceImage)) {
  if (!source_) throw Platform::Runtime::ArgumentNullException("SourceImage");
  const SizeF size = source_->GetBitmap()->Size();
  // A tenth of both sides together, capped by 40 per cent of the shorter side: 400 × 300 gives
  // min(70, 120) = 70, while 1000 × 100 gives min(110, 40) = 40.
  const float a = std::floor((size.width + size.height) * 0.1f);
  const float m = std::min(size.width, size.height);
  const float b = std::floor(m * 0.5f - m * 0.1f);
  margin_ = std::min(a, b);
}

void BorderBrush::SetInnerSize(float percent) {
  ThrowIfDisposed();
  // At 100 per cent a band takes half the margin, so two full bands just fill it.
  inner_ = margin_ * 0.5f / 100 * percent;
}

void BorderBrush::SetOuterSize(float percent) {
  ThrowIfDisposed();
  outer_ = margin_ * 0.5f / 100 * percent;
}

void BorderBrush::SetRadius(float percent) {
  ThrowIfDisposed();
  const SizeF size = source_->GetBitmap()->Size();
  radius_ = std::floor(std::min(size.width, size.height) * 0.5f) * percent / 100;
}

void BorderBrush::SetOpacity(float percent) {
  ThrowIfDisposed();
  opacity_ = percent / 100;
}

void BorderBrush::SetInnerColor(std::uint32_t color) {
  ThrowIfDisposed();
  innerColor_ = color;
}

void BorderBrush::SetOuterColor(std::uint32_t color) {
  ThrowIfDisposed();
  outerColor_ = color;
}

void BorderBrush::IsOpacityMode(bool mode) {
  ThrowIfDisposed();
  opacityMode_ = mode;
}

float BorderBrush::TranslateX() const {
  ThrowIfDisposed();
  // Matches the outer edge that Draw reaches: in opacity mode the inner band lies inside the
  // picture and takes no room in the margin.
  return opacityMode_ ? margin_ - outer_ : margin_ - (inner_ + outer_);
}

float BorderBrush::TranslateY() const { return TranslateX(); }

float BorderBrush::GetWidth() const {
  ThrowIfDisposed();
  return imageRect_.Width();
}

float BorderBrush::GetHeigth() const {
  ThrowIfDisposed();
  return imageRect_.Height();
}

float BorderBrush::GetMax() const {
  ThrowIfDisposed();
  return margin_;
}

void BorderBrush::DXDispose() {
  ThrowIfDisposed();
  imageBrush_.reset();
}

void BorderBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (rebuild_ || !imageBrush_) {
    const auto bitmap = source_->GetBitmap();
    imageSize_ = bitmap->Size();
    if (rebuild_) {
      opacity_ = 1;
      radius_ = 0;
      outer_ = margin_ * 0.5f / 100 * 50;
      inner_ = margin_ * 0.5f / 100 * 25;
      rebuild_ = false;
    }
    imageBrush_ = Platform::Graphics::BitmapBrush::Create(bitmap);
  }
  const auto outerBrush = SolidColorBrush::Create(Rgb(outerColor_, 1));
  const auto innerBrush = SolidColorBrush::Create(Rgb(innerColor_, opacity_));
  const float M = margin_, i = inner_, o = outer_, r = radius_;
  const float iw = imageSize_.width, ih = imageSize_.height;
  // Moves the brush's origin to the picture's corner; without it the picture would be laid from
  // the layer's origin and appear shifted within imageRect_.
  imageBrush_->Transform(Matrix3x2::Translation(M, M));
  imageRect_ = {M, M, M + iw, M + ih};

  auto& device = context->Device();
  device.BeginDraw();
  device.Clear(ColorF{0, 0, 0, 0});
  if (!opacityMode_) {
    // A line is centred on its rectangle, hence the half width: with M = 70 and i = 8, u is 66 and
    // the band covers 62 to 70.
    const float u = M - i * 0.5f;
    const RectF innerRect{u, u, u + iw + i, u + ih + i};
    const float v = M - i - o;
    const RectF outerRect{v, v, v + iw + 2 * i + 2 * o, v + ih + 2 * i + 2 * o};
    device.FillRectangle(outerRect, *outerBrush);
    if (r > 0) {
      device.FillRoundedRectangle({imageRect_, r, r}, *imageBrush_);
      // The centre line's radius is r plus half the band, which leaves radius r on the band's
      // inner edge, flush with the picture.
      device.DrawRoundedRectangle({innerRect, i * 0.5f + r, i * 0.5f + r}, *innerBrush, i);
    } else {
      device.FillRectangle(imageRect_, *imageBrush_);
      device.DrawRectangle(innerRect, *innerBrush, i);
    }
  } else {
    // Here the inner band covers M to M + i, over the picture, so it must be drawn after it; the
    // radius plays no part.
    const float u = M + i * 0.5f;
    const RectF innerRect{u, u, u + iw - i, u + ih - i};
    const float v = M - o * 0.5f;
    const RectF outerRect{v, v, v + iw + o, v + ih + o};
    device.FillRectangle(imageRect_, *imageBrush_);
    device.DrawRectangle(innerRect, *innerBrush, i);
    device.DrawRectangle(outerRect, *outerBrush, o);
  }
  device.EndDraw();
  completion();
}

void BorderBrush::Teardown() {
  imageBrush_.reset();
  source_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
