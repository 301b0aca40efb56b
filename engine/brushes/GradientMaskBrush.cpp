#include "engine/brushes/GradientMaskBrush.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/DrawingContext.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/GradientStopCollection.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RadialGradientBrush.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

GradientMaskBrush::GradientMaskBrush(std::shared_ptr<GradientInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

std::shared_ptr<Platform::Graphics::Brush> GradientMaskBrush::Gradient(std::uint32_t width, std::uint32_t height) {
  const GradientInfo& info = *info_;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (info.m_gradientMode()) {
    // How far a point moves along the border per degree, in whole pixels.
    const float step = static_cast<float>(2 * (width + height) / 360);
    const float a = info.m_angle();
    if (a < 90) {
      start_ = {0, a * step};
      end_ = {w, h - a * step};
    } else if (a < 180) {
      start_ = {(a - 90) * step, h};
      end_ = {w - (a - 90) * step, 0};
    } else if (a < 270) {
      start_ = {w, h - (a - 180) * step};
      end_ = {0, (a - 180) * step};
    } else {
      start_ = {h - (a - 270) * step, 0};  // from the height, not the width: kept as drawn so far
      end_ = {(a - 270) * step, h};
    }
    const GradientStop stops[] = {{0, {0, 0, 0, 1}}, {info.m_gradientStop(), {0, 0, 0, 0.5f}}, {1, {0, 0, 0, 0}}};
    return LinearGradientBrush::Create({start_, end_}, GradientStopCollection::Create(stops));
  }
  const bool centre = info.m_effectMode();
  const GradientStop stops[] = {{0.2f, {0, 0, 0, centre ? 1.0f : 0.0f}}, {1, {0, 0, 0, centre ? 0.0f : 1.0f}}};
  const std::uint32_t squares = width * width + height * height;  // wraps in 32 bits, as the app expects
  const auto radius = static_cast<float>(info.m_radiusCoefficient() * std::sqrt(static_cast<double>(squares)) / 200);
  RadialGradientBrushProperties properties;
  properties.center = {static_cast<float>(width / 2), static_cast<float>(height / 2)};
  properties.gradientOriginOffset = {1, 1};
  properties.radiusX = properties.radiusY = radius;
  return RadialGradientBrush::Create(properties, GradientStopCollection::Create(stops));
}

// The linear gradient's opacity at each pixel's centre into `mask_`, as the graphics platform
// draws it to within a level: 1 at the start, 0.5 at the stop, 0 at the end, padded beyond.
// Evaluating a gradient per pixel is most of the platform's cost; this is a few operations a
// pixel. False, with nothing done, where the axis or the stop leaves the plain form.
bool GradientMaskBrush::LinearMask(SizeU size) {
  const double dx = double{end_.x} - start_.x, dy = double{end_.y} - start_.y, length = dx * dx + dy * dy;
  const float stop = info_->m_gradientStop();
  if (!(length > 0) || !std::isfinite(length) || !(stop > 0 && stop < 1)) return false;
  if (!mask_ || mask_->PixelSize() != size) {
    mask_ = Bitmap::CreateForOverwrite(size, {PixelFormat::A8Premultiplied, 96, 96, BitmapOptions::None});
  }
  // t = ((p - start) · d) / |d|² at p = (x + 0.5, y + 0.5), and the opacity falls linearly to the
  // stop and on to the end; beyond the ends the clamp pads.
  const auto along = static_cast<float>(dx / length);
  const float before = 0.5f / stop, after = 0.5f / (1 - stop);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const auto first = static_cast<float>(((0.5 - start_.x) * dx + (y + 0.5 - start_.y) * dy) / length);
    std::uint8_t* row = mask_->Bits() + std::size_t{mask_->Stride()} * y;
    std::uint32_t x = 0;
#if defined(__SSE2__)
    // Sixteen at a time, each lane the same operations as the plain loop below.
    const __m128 firstV = _mm_set1_ps(first), alongV = _mm_set1_ps(along), stopV = _mm_set1_ps(stop);
    const __m128 beforeV = _mm_set1_ps(before), afterV = _mm_set1_ps(after), one = _mm_set1_ps(1);
    const __m128 zero = _mm_setzero_ps(), full = _mm_set1_ps(255), half = _mm_set1_ps(0.5f);
    const auto four = [&](std::uint32_t at) {
      const __m128 column = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(static_cast<std::int32_t>(at)), _mm_setr_epi32(0, 1, 2, 3)));
      const __m128 t = _mm_add_ps(firstV, _mm_mul_ps(alongV, column));
      const __m128 rising = _mm_cmplt_ps(t, stopV);
      const __m128 alpha = _mm_or_ps(_mm_and_ps(rising, _mm_sub_ps(one, _mm_mul_ps(t, beforeV))),
                                     _mm_andnot_ps(rising, _mm_mul_ps(_mm_sub_ps(one, t), afterV)));
      const __m128 clamped = _mm_min_ps(_mm_max_ps(alpha, zero), one);
      return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, full), half));
    };
    for (; x + 16 <= size.width; x += 16) {
      const __m128i low = _mm_packs_epi32(four(x), four(x + 4)), high = _mm_packs_epi32(four(x + 8), four(x + 12));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < size.width; ++x) {
      const float t = first + along * static_cast<float>(x);
      const float alpha = t < stop ? 1 - t * before : (1 - t) * after;
      row[x] = static_cast<std::uint8_t>(std::min(std::max(alpha, 0.0f), 1.0f) * 255 + 0.5f);
    }
  }
  mask_->MarkDirty();
  return true;
}

void GradientMaskBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (Touches().empty()) return;
  const auto source = info_->SourceImage();
  if (!source) return;  // nothing to fade
  const auto picture = wait_.Get(source, context, *this);
  if (!picture) return;
  const SizeU size = picture->PixelSize();
  const auto gradient = Gradient(size.width, size.height);
  const RectF whole{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};

  auto& device = context->Device();
  device.BeginDraw();
  device.Clear(ColorF{0, 0, 0, 0});
  if (!info_->m_gradientMode()) {
    const AntialiasMode previous = device.AntialiasMode();
    device.AntialiasMode(AntialiasMode::Aliased);
    device.FillOpacityMask(*picture, *gradient, whole);
    device.AntialiasMode(previous);
  }
  const auto paint = BitmapBrush::Create(picture);
  // The mask is made in pixels: only where a DIP is one.
  const bool pixels = device.Transform().IsIdentity() && device.DpiX() == 96 && device.DpiY() == 96 &&
                      picture->DpiX() == 96 && picture->DpiY() == 96;
  if (info_->m_gradientMode() && pixels && LinearMask(size)) {
    device.FillOpacityMask(*mask_, *paint, whole);
  } else {
    device.FillGeometry(*RectangleGeometry::Create(whole), *paint, gradient.get());
  }
  device.EndDraw();
  completion();
}

void GradientMaskBrush::Teardown() {
  info_.reset();
  mask_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
