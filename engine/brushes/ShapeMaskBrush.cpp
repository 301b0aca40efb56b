/*
 * Paints a background picture cut to the shape of a transformed mask. Draw takes both pictures
 * from the record through CreateBitmap, feeds them to effects kept between draws, renders the
 * result into output_ on its own device context, then paints that bitmap on the layer and hands
 * the record a new image of it. DXDispose drops the device context and the composite, which the
 * next Draw builds again.
 */
#include "engine/brushes/ShapeMaskBrush.h"

#include <cmath>

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

namespace {

// Whole degrees (truncated toward zero) in radians, as the rotations take them.
double WholeDegrees(double degrees) { return std::trunc(degrees) * 0.017453292; }

Matrix4x4 Rows(std::array<std::array<double, 4>, 4> rows) {
  Matrix4x4 m;
  for (std::size_t r = 0; r < 4; ++r) {
    for (std::size_t c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(rows[r][c]);
  }
  return m;
}

}  // namespace

ShapeMaskBrush::ShapeMaskBrush(std::shared_ptr<ShapeMaskBrushInfo> info) : info_(std::move(info)) {
  // A missing record is refused here, so the other methods use info_ without testing it.
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

bool ShapeMaskBrush::Isinvert() const {
  ThrowIfDisposed();
  return invert_;
}

void ShapeMaskBrush::Isinvert(bool value) {
  ThrowIfDisposed();
  invert_ = value;
}

bool ShapeMaskBrush::DrawMode() const {
  ThrowIfDisposed();
  return drawMode_;
}

void ShapeMaskBrush::DrawMode(bool value) {
  ThrowIfDisposed();
  drawMode_ = value;
}

void ShapeMaskBrush::ClearTouch() {
  ThrowIfDisposed();
  KeepTouches({});
}

void ShapeMaskBrush::DXDispose() {
  ThrowIfDisposed();
  // The context lets go of output_ before it goes itself. output_ stays for reuse, while the empty
  // composite_ makes the next Draw build the effects anew.
  if (device_) device_->Target(nullptr);
  device_.reset();
  mask_.reset();
  background_.reset();
  composite_.reset();
}

bool ShapeMaskBrush::CreateBitmap(const std::shared_ptr<DrawingContext>& context1) {
  ThrowIfDisposed();
  const auto maskImage = info_->MaskImage();
  const auto backgroundImage = info_->BackgroundImage();
  if (!maskImage || !backgroundImage) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  // The pictures' own bitmaps are read in place: copies would hold the same pixels.
  const auto mask = maskWait_.Get(maskImage, context1, *this);
  const auto background = backgroundWait_.Get(backgroundImage, context1, *this);
  // Both waits have been asked by now, so two unloaded pictures are requested in one call. mask_
  // and background_ change only when both are there.
  if (!mask || !background) return false;
  mask_ = mask;
  background_ = background;
  // output_ is reused until the background's pixel size or DPI changes.
  if (!output_ || output_->PixelSize() != background->PixelSize() || output_->DpiX() != background->DpiX() ||
      output_->DpiY() != background->DpiY()) {
    output_ = Bitmap::Create(background->PixelSize(),
                             {PixelFormat::Bgra8Premultiplied, background->DpiX(), background->DpiY(), BitmapOptions::Target});
  }
  return true;
}

// Points are row vectors, so the product applies from left to right: the mask is centred on the
// origin, scaled, skewed, turned about x and y, flipped, turned about z, then moved to the
// background's centre plus the scaled translation. With a 100 by 50 mask, a 200 by 100 background,
// scales of 1 and the rest 0, corner (0, 0) goes to (-50, -25) and ends at (50, 25).
Matrix4x4 ShapeMaskBrush::MaskMatrix(SizeF maskSize, SizeF backgroundSize) const {
  const ShapeMaskBrushInfo& info = *info_;
  const double pivotX = backgroundSize.width * 0.5, pivotY = backgroundSize.height * 0.5;
  const auto t0 = Matrix4x4::Translation(static_cast<float>(-0.5 * maskSize.width),
                                         static_cast<float>(-0.5 * maskSize.height), 0);
  const auto s = Matrix4x4::Scale(static_cast<float>(info.ScaleX() * info.ScaleBackX()),
                                  static_cast<float>(info.ScaleY() * info.ScaleBackY()), 1);
  Matrix4x4 kx, ky;
  // Skews keep their fractions of a degree, unlike the rotations. At 45 degrees x grows by y.
  kx.m[1][0] = static_cast<float>(std::tan(info.SkewX() * 0.017453292));
  ky.m[0][1] = static_cast<float>(std::tan(info.SkewY() * 0.017453292));
  const double ax = WholeDegrees(info.RotationX()), ay = WholeDegrees(info.RotationY()),
               az = WholeDegrees(info.RotateAngle());
  const auto rx = Rows({{{1, 0, 0, 0}, {0, std::cos(ax), std::sin(ax), 0}, {0, -std::sin(ax), std::cos(ax), 0}, {0, 0, 0, 1}}});
  const auto ry = Rows({{{std::cos(ay), 0, -std::sin(ay), 0}, {0, 1, 0, 0}, {std::sin(ay), 0, std::cos(ay), 0}, {0, 0, 0, 1}}});
  const auto f = Matrix4x4::Scale(info.IsFlipedHorizontal() ? -1.0f : 1.0f, info.IsFlipedVertical() ? -1.0f : 1.0f, 1);
  const auto rz = Rows({{{std::cos(az), std::sin(az), 0, 0}, {-std::sin(az), std::cos(az), 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
  const auto t1 = Matrix4x4::Translation(static_cast<float>(info.TranslationX() * info.ScaleBackX() + pivotX),
                                         static_cast<float>(info.TranslationY() * info.ScaleBackY() + pivotY), 0);
  return t0 * s * kx * ky * rx * ry * f * rz * t1;
}

void ShapeMaskBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  // An empty completion is refused before anything is loaded or drawn.
  if (!completion) throw std::bad_function_call();
  if (!device_) device_ = context->CreateDeviceContext();
  if (!CreateBitmap(context)) return;
  if (!composite_) {
    flip_ = Transform3DEffect::Create();
    blur_ = GaussianBlurEffect::Create();
    // The hard border keeps the blur from spreading past the background's edges.
    blur_->BorderMode(BorderMode::Hard);
    blur_->SetInput(0, flip_);
    place_ = Transform3DEffect::Create();
    composite_ = CompositeEffect::Create(2);
    composite_->SetInput(0, blur_);
    composite_->SetInput(1, place_);
  }
  const SizeF backgroundSize = background_->Size();
  flip_->SetInput(0, background_);
  // Mirroring negates y and then moves the picture back into view: at height 100, y = 10 becomes
  // -10, then 90.
  flip_->TransformMatrix(info_->BackgroundFLiped()
                             ? Matrix4x4::Scale(1, -1, 1) * Matrix4x4::Translation(0, backgroundSize.height, 0)
                             : Matrix4x4::Scale(1, 1, 1) * Matrix4x4::Translation(0, 0, 0));
  blur_->StandardDeviation(info_->BlurValue());
  place_->SetInput(0, mask_);
  place_->TransformMatrix(MaskMatrix(mask_->Size(), backgroundSize));
  // Input 0, the background, is the destination: DestinationIn keeps it where the mask is opaque,
  // DestinationOut where the mask is transparent.
  composite_->Mode(invert_ ? CompositeMode::DestinationOut : CompositeMode::DestinationIn);

  // The result is made once into the output bitmap and drawn from there into the layer.
  device_->Target(output_);
  device_->BeginDraw();
  device_->Clear(ColorF{0, 0, 0, 0});
  device_->DrawImage(*composite_);
  device_->EndDraw();
  auto& device = context->Device();
  device.BeginDraw();
  device.Clear(ColorF{0, 0, 0, 0});
  device.DrawImage(*output_);
  device.EndDraw();

  auto finalImage = std::make_shared<XUImage>();
  finalImage->CreateBitmapFor(context, *output_);
  // Stored before the completion runs, so the callback finds this draw's result in the record.
  info_->FinalImage(std::move(finalImage));
  completion();
}

void ShapeMaskBrush::Teardown() {
  if (device_) device_->Target(nullptr);
  device_.reset();
  composite_.reset();
  flip_.reset();
  blur_.reset();
  place_.reset();
  mask_.reset();
  background_.reset();
  output_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
