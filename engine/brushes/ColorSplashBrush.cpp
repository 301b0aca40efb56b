/*
 * Shows a texture either plain or through a colour splash effect driven by hue ranges picked from
 * the texture itself. SetTexture comes first and keeps a CPU-readable copy beside the drawn
 * bitmap; ColorPixelCoordinate reads a pixel of that copy and stores its hue, and the SetEffect
 * methods turn distances from that hue into range bounds. These calls change only member state,
 * mainly ranges_, mode_ and effectOn_, and Draw passes the ranges and mode to the effect.
 * GrayScaleOrSepia works beside this path and renders into another image.
 */
#include "engine/brushes/ColorSplashBrush.h"

#include <cmath>

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/ColorSplashEffect.h"
#include "platform/graphics/EffectRegistry.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;
using Platform::Runtime::ArgumentOutOfRangeException;

namespace {

// `last` is inclusive. Callers check before they write, so a bad index leaves their state
// unchanged.
void Within(std::int32_t value, std::int32_t last, const char* name) {
  if (value < 0 || value > last) throw ArgumentOutOfRangeException(name);
}

}  // namespace

// There are two instances of the effect so that GrayScaleOrSepia can set its own mode and input
// without disturbing what Draw uses.
ColorSplashBrush::ColorSplashBrush(const std::shared_ptr<DrawingContext>&, std::shared_ptr<DrawBrushInfo> info)
    : info_(std::move(info)),
      splash_(EffectRegistry::Create(ColorSplashEffect::Id)),
      second_(EffectRegistry::Create(ColorSplashEffect::Id)) {}

void ColorSplashBrush::GrayScaleOrSepia(const std::shared_ptr<DrawingContext>& drawingContext,
                                        const std::shared_ptr<XUImage>& dest_uimage, float grayOrSepia) {
  ThrowIfDisposed();
  // SetTexture stores the texture's bitmap itself but leaves result_ to its load callback, so for
  // a first texture this fails until that callback has run.
  if (!textureBitmap_ || !result_) throw ArgumentOutOfRangeException("texture", "No texture was set");
  if (!dest_uimage) throw Platform::Runtime::ArgumentNullException("dest_uimage");
  second_->SetInput(0, textureBitmap_);
  second_->SetValue(ColorSplashEffect::Mode, grayOrSepia);
  auto device = drawingContext->CreateDeviceContext(result_);
  device->BeginDraw();
  device->Clear(ColorF{0, 0, 0, 0});
  device->DrawImage(*second_);
  device->EndDraw();
  dest_uimage->CreateBitmapFromSize(*result_);
}

void ColorSplashBrush::EffectStateOnScreen(bool draw) {
  ThrowIfDisposed();
  effectOn_ = draw;
}

// Puts all six bounds at -1 and shows the plain texture again; the stored hues, the picked pixel
// and the mode stay as they were.
void ColorSplashBrush::ResetColors(const std::shared_ptr<DrawingContext>&) {
  ThrowIfDisposed();
  ranges_.fill(-1);
  effectOn_ = false;
}

void ColorSplashBrush::ResetColor(std::int32_t index, const std::shared_ptr<DrawingContext>&) {
  ThrowIfDisposed();
  Within(index, 4, "index");
  ranges_[static_cast<std::size_t>(index)] = -1;
  ranges_[static_cast<std::size_t>(index) + 1] = -1;
  effectOn_ = true;
}

void ColorSplashBrush::SetTexture(const std::shared_ptr<XUImage>& texture,
                                  const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!texture) throw Platform::Runtime::ArgumentNullException("texture");
  auto bitmap = texture->GetBitmap();
  // The drawn bitmap cannot be assumed mappable, so Read gets a copy of its own. Direct2D wants a
  // CPU-readable bitmap to be marked as not drawable.
  auto readable = Bitmap::Create(bitmap->PixelSize(), {PixelFormat::Bgra8Premultiplied, 96, 96,
                                                       BitmapOptions::CpuRead | BitmapOptions::CannotDraw});
  readable->CopyFromBitmap({0, 0}, *bitmap);
  // The members change only after the copy has succeeded, so a failure above leaves the previous
  // texture in use.
  texture_ = texture;
  textureBitmap_ = std::move(bitmap);
  readable_ = std::move(readable);
  XUImage::LoadWithCallback(texture, drawingContext, [this](std::shared_ptr<Bitmap> loaded) {
    result_ = Bitmap::Create(loaded->PixelSize(), {PixelFormat::Bgra8Premultiplied, loaded->DpiX(), loaded->DpiY(),
                                                   BitmapOptions::Target});
  });
}

void ColorSplashBrush::SetValues(float min1, float max1, float min2, float max2, float min3, float max3, float mode) {
  ThrowIfDisposed();
  // The arguments come in min and max pairs but are stored as three minima followed by three
  // maxima, so slots 0 to 2 are minima and 3 to 5 maxima. effectOn_ is left alone: new values do
  // not switch the effect on by themselves.
  ranges_ = {min1, min2, min3, max1, max2, max3};
  mode_ = mode;
}

void ColorSplashBrush::SetEffectMinProps(std::int32_t propindex, float propvalue, std::int32_t activeindex) {
  ThrowIfDisposed();
  Within(propindex, 5, "propindex");
  Within(activeindex, 2, "activeindex");
  const float a = hues_[static_cast<std::size_t>(activeindex)];
  // Hue is a circle of length 1, so a bound below 0 comes back in at the top: hue 0.1 less 0.3
  // gives 0.8.
  ranges_[static_cast<std::size_t>(propindex)] = a - propvalue + (propvalue > a ? 1.0f : 0.0f);
  effectOn_ = true;
}

void ColorSplashBrush::SetEffectMaxProps(std::int32_t propindex, float propvalue, std::int32_t activeindex) {
  ThrowIfDisposed();
  Within(propindex, 5, "propindex");
  Within(activeindex, 2, "activeindex");
  const float sum = hues_[static_cast<std::size_t>(activeindex)] + propvalue;
  // The same wrap upwards: hue 0.9 plus 0.3 gives 0.2. A sum of exactly 1 stays 1.
  ranges_[static_cast<std::size_t>(propindex)] = sum > 1 ? sum - 1 : sum;
  effectOn_ = true;
}

void ColorSplashBrush::SetEffectSplashProp(float propvalue) {
  ThrowIfDisposed();
  mode_ = propvalue;
  effectOn_ = true;
}

ColorSplashBrush::Pixel ColorSplashBrush::Read(float x, float y) {
  if (!readable_) throw ArgumentOutOfRangeException("x", "No texture was set");
  const double tx = std::trunc(static_cast<double>(x)), ty = std::trunc(static_cast<double>(y));
  const SizeU size = readable_->PixelSize();
  // Written as a negated test so that NaN, which fails every comparison, is rejected too.
  // Truncation comes first, so -0.5 counts as pixel 0.
  if (!(tx >= 0 && tx < size.width && ty >= 0 && ty < size.height)) {
    throw ArgumentOutOfRangeException("x", "The point lies outside the texture");
  }
  const MappedRect mapped = readable_->Map();
  // Rows lie `pitch` bytes apart, which may be more than 4 times the width: with a pitch of 256,
  // the point (2.9, 1.2) is pixel (2, 1) at byte 256 + 8 = 264.
  const std::uint8_t* p = mapped.bits + std::size_t{mapped.pitch} * static_cast<std::size_t>(ty) + 4 * static_cast<std::size_t>(tx);
  // The bytes are stored in the order blue, green, red, alpha.
  const Pixel pixel{p[2], p[1], p[0]};
  readable_->Unmap();
  return pixel;
}

void ColorSplashBrush::ColorPixelCoordinate(const std::shared_ptr<DrawingContext>&, float x, float y) {
  ThrowIfDisposed();
  picked_ = Read(x, y);
}

void ColorSplashBrush::ColorPixelCoordinate(const std::shared_ptr<DrawingContext>&, float x, float y,
                                            std::int32_t activecolorindex) {
  ThrowIfDisposed();
  Within(activecolorindex, 2, "activecolorindex");
  // Read throws for a point outside the texture, so it runs before any member is changed.
  const Pixel pixel = Read(x, y);
  activeIndex_ = activecolorindex;
  effectOn_ = true;
  picked_ = pixel;
  hues_[static_cast<std::size_t>(activecolorindex)] = static_cast<float>(ColorSplashEffect::HueOf(pixel.r, pixel.g, pixel.b));
  splash_->SetValue(ColorSplashEffect::Mode, 1.0f);
}

std::uint8_t ColorSplashBrush::GetR() const {
  ThrowIfDisposed();
  return picked_.r;
}

std::uint8_t ColorSplashBrush::GetG() const {
  ThrowIfDisposed();
  return picked_.g;
}

std::uint8_t ColorSplashBrush::GetB() const {
  ThrowIfDisposed();
  return picked_.b;
}

// Releases nothing: the bitmaps and effects stay until Teardown, so the brush can draw again
// without another SetTexture.
void ColorSplashBrush::DXDispose() { ThrowIfDisposed(); }

void ColorSplashBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (textureBitmap_) {
    auto& device = context->Device();
    device.BeginDraw();
    device.Clear(ColorF{0, 0, 0, 0});
    if (effectOn_) {
      // The effect's properties 0 to 5 take the bounds in the order of ranges_. They are sent at
      // each draw because the setters store them in the brush alone.
      for (std::uint32_t i = 0; i < 6; ++i) splash_->SetValue(i, ranges_[i]);
      splash_->SetValue(ColorSplashEffect::Mode, mode_);
      splash_->SetInput(0, textureBitmap_);
      device.DrawImage(*splash_);
    } else {
      device.DrawImage(*textureBitmap_);
    }
    device.EndDraw();
  }
  KeepTouches({});
  // Called with or without a texture, so the caller is not left waiting when there was nothing to
  // draw.
  completion();
}

void ColorSplashBrush::Teardown() {
  splash_.reset();
  second_.reset();
  texture_.reset();
  textureBitmap_.reset();
  readable_.reset();
  result_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
