/*
 * Applies a brightness curve set by two control points to the three colour channels. The setters
 * drop the cached table when a point really changes, and Render rebuilds it when it is absent
 * before passing it to the pixel loop.
 */
#include "platform/graphics/BrightnessEffect.h"

#include <algorithm>

#include "platform/graphics/detail/Checks.h"
#include "platform/graphics/detail/ColorKernels.h"

namespace Platform::Graphics {
namespace {

// One coordinate of the curve at t. The end points are 0 and 1, so the first term vanishes and the
// last is t³. With p1 = 0, p2 = 1 and t = 0.5 this gives 0 + 0.375 + 0.125 = 0.5.
double Bezier(double p1, double p2, double t) {
  const double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

std::shared_ptr<BrightnessEffect> BrightnessEffect::Create() {
  return std::shared_ptr<BrightnessEffect>(new BrightnessEffect());
}

void BrightnessEffect::WhitePoint(PointF value) {
  const PointF point{std::clamp(detail::Finite(value.x, "The white point"), 0.0f, 1.0f),
                     detail::Finite(value.y, "The white point")};
  // Compared after clamping: setting (1.5, 1) over (1, 1) changes nothing and keeps the table.
  if (!(point == white_)) table_.reset();
  Update(white_, point);
}

void BrightnessEffect::BlackPoint(PointF value) {
  const PointF point{std::clamp(detail::Finite(value.x, "The black point"), 0.0f, 1.0f),
                     detail::Finite(value.y, "The black point")};
  if (!(point == black_)) table_.reset();
  Update(black_, point);
}

// When each point has x = y, x(t) and y(t) are the same polynomial, so the curve maps every input
// to itself.
bool BrightnessEffect::IsNeutral() const { return white_.x == white_.y && black_.x == black_.y; }

void BrightnessEffect::Render(std::span<const PixelRegion> inputs, Bitmap& output, const RectI& rect,
                              const EffectScale&) const {
  // With control x values in 0…1, x(t) only grows, so bisection finds the t of each input.
  if (!table_) {
    const auto curve = [this](double x) {
      double low = 0, high = 1;
      // Forty halvings narrow t to 2^-40, far finer than a table of 256 byte values can show.
      for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (Bezier(black_.x, white_.x, mid) < x ? low : high) = mid;
      }
      return Bezier(black_.y, white_.y, (low + high) / 2);
    };
    table_ = detail::CurveTable(curve);
  }
  const auto& table = *table_;
  detail::ToneCurvePixels(inputs[0], output, rect, {table, table, table});
}

// Each output pixel reads the inputs at that pixel only.
std::optional<RectI> BrightnessEffect::OutputChange(std::size_t, const RectI& changed, const RectI&,
                                    const EffectScale&) const {
  return changed;
}

}  // namespace Platform::Graphics
