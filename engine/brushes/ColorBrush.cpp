/*
 * Runs a picture through a fixed chain of colour effects whose values are read afresh from the
 * record at each draw. The Effects constructor wires the chain once; Chain sets the picture as the
 * first input and the values on each link, and Draw clears the layer and paints the last link. The
 * chain is built at the first use and lives until Teardown.
 */
#include "engine/brushes/ColorBrush.h"

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

ColorBrush::Effects::Effects() {
  saturation->SetInput(0, brightness);
  hue->SetInput(0, saturation);
  contrast->SetInput(0, hue);
  highlights->SetInput(0, contrast);
  temperature->SetInput(0, highlights);
  tint->SetInput(0, temperature);
  sharpen->SetInput(0, tint);
  blur->SetInput(0, sharpen);
  blur->BorderMode(BorderMode::Hard);
  vignette->SetInput(0, blur);
  vignette->Color({0, 0, 0, 1});
  gray->SetInput(0, vignette);
}

ColorBrush::ColorBrush(std::shared_ptr<ColorBrushInfo> info) : info_(std::move(info)) {
  if (!info_) throw Platform::Runtime::ArgumentNullException("info");
}

void ColorBrush::DXDispose() {
  // No copy or device context is held; the chain is kept so that a redraw with the same values
  // is served from its caches.
  ThrowIfDisposed();
}

// The returned image belongs to effects_ and is the same object at each call, so a later call
// changes what an earlier reference draws.
const Image& ColorBrush::Chain(const std::shared_ptr<Bitmap>& picture) {
  if (!effects_) effects_ = std::make_unique<Effects>();
  Effects& e = *effects_;
  const ColorBrushInfo& info = *info_;
  e.brightness->SetInput(0, picture);
  const float brightness = info.BrightnessValue();
  if (brightness < 0) {
    e.brightness->WhitePoint({1, 1});
    // A brightness of -0.4 puts the black point at input 0.2, so darker inputs fall to black.
    e.brightness->BlackPoint({-brightness * 0.5f, 0});
  } else {
    e.brightness->BlackPoint({0, 0});
    e.brightness->WhitePoint({0, brightness * 0.5f});
  }
  e.saturation->Saturation(info.SaturationValue());
  e.hue->Angle(info.HueValue());
  const float c = 1 + info.ContrastValue() * 0.5f;
  // The offset keeps mid-grey in place: a contrast of 0.4 gives c = 1.2 and t = -0.1, so 0.5 stays
  // 0.5 while 0.75 rises to 0.8.
  const float t = (1 - c) * 0.5f;
  ColorMatrix contrast;
  contrast.m = {{{c, 0, 0, 0}, {0, c, 0, 0}, {0, 0, c, 0}, {0, 0, 0, 1}, {t, t, t, 0}}};
  e.contrast->Matrix(contrast);
  e.highlights->Highlights(info.HighlightValue());
  e.highlights->Shadows(info.ShadowValue());
  e.temperature->Temperature(info.TemperatureValue());
  e.temperature->Tint(info.TintValue() * 10);
  e.tint->Color(HueToRgb(static_cast<double>(info.ColorizeValue()) - 1));
  e.sharpen->Sharpness(info.SharpenValue() / 10);
  // The last factor is 1/2048, so σ grows with the picture's width and the blur looks alike at any
  // resolution: a value of 50 gives σ = 10 at 2048 pixels and 5 at 1024.
  e.blur->StandardDeviation(info.BlurValue() * static_cast<float>(picture->PixelSize().width) * 20 / 100 *
                            0.00048828125f);
  e.vignette->TransitionSize(info.VignetteValue() / 100);
  ColorMatrix gray;
  // Any value but 0 turns grey on in full; it is a switch, not an amount. The weights add up to 1,
  // so white stays white and pure red becomes 0.299.
  if (info.GrayValue() != 0) {
    gray.m = {{{0.299f, 0.299f, 0.299f, 0}, {0.587f, 0.587f, 0.587f, 0}, {0.114f, 0.114f, 0.114f, 0}, {0, 0, 0, 1},
               {0, 0, 0, 0}}};
  }
  // Set on each call, also without grey, so that the kept effect does not hold on to an earlier
  // grey matrix.
  e.gray->Matrix(gray);
  return *e.gray;
}

void ColorBrush::Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) {
  ThrowIfDisposed();
  if (!completion) throw std::bad_function_call();
  if (Touches().empty()) return;
  const auto& source = info_->SourceImage();
  if (!source) return;  // nothing to recolour
  const auto picture = wait_.Get(source, context, *this);
  if (!picture) return;
  const Image& result = Chain(picture);
  auto& device = context->Device();
  device.BeginDraw();
  device.Clear(ColorF{0, 0, 0, 0});
  device.DrawImage(result);
  device.EndDraw();
  completion();
}

void ColorBrush::Teardown() {
  effects_.reset();
  info_.reset();
  Brush::Teardown();
}

}  // namespace Inkora
