#include "platform/graphics/detail/BlurKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/detail/BlurPlan.h"
#include "platform/graphics/detail/SimdKernels.h"

namespace Platform::Graphics::detail {
namespace {

// Where the output can be visible: the Gaussian beyond 3 sigma holds 0.1% of its weight.
std::int32_t BoundsReach(float sigma) { return sigma > 0 ? static_cast<std::int32_t>(std::ceil(3 * sigma)) : 0; }
// How far back a windowed line is read before its first output: what the recursion forgets by
// then is below 2e-4 of a level.
std::int32_t WindowReach(float sigma) { return sigma > 0 ? static_cast<std::int32_t>(std::ceil(5 * sigma)) + 1 : 0; }

// The recursion (BlurPlan.h) approximates the Gaussian by a sum of two damped cosines each way,
// the fourth-order approximation of exp(−x²/2) that is within 5e-4 of it everywhere. For a term
// (α cos ωx + β sin ωx) e^(−λx), x in sigmas: with r = e^(−λ/σ), θ = ω/σ,
// a = α, b = r (β sin θ − α cos θ), c = 2 r cos θ, d = −r², e = r (β sin θ + α cos θ), f = −α r².
BlurRecursion MakeRecursive(float sigma, float scale) {
  BlurRecursion k;
  k.scale = scale;
  if (!(sigma > 0)) return k;
  constexpr double kAlpha[2] = {1.680, -0.6803}, kBeta[2] = {3.735, -0.2598};
  constexpr double kOmega[2] = {0.6318, 1.997}, kLambda[2] = {1.783, 1.723};
  double coefficients[2][6], gains[2][2], total = 0;
  for (int s = 0; s < 2; ++s) {
    const double r = std::exp(-kLambda[s] / sigma), theta = kOmega[s] / sigma;
    const double cs = std::cos(theta), sn = std::sin(theta);
    const double a = kAlpha[s], b = r * (kBeta[s] * sn - kAlpha[s] * cs), c = 2 * r * cs, d = -r * r;
    const double e = r * (kBeta[s] * sn + kAlpha[s] * cs), f = -kAlpha[s] * r * r;
    const double denominator = 1 - c - d;
    gains[s][0] = (a + b) / denominator;
    gains[s][1] = (e + f) / denominator;
    total += gains[s][0] + gains[s][1];
    const double values[6] = {a, b, c, d, e, f};
    std::copy(values, values + 6, coefficients[s]);
  }
  // Normalised to a sum of 1 (times `scale`): only the feed-forward terms carry the gain.
  const double norm = scale / total;
  for (int s = 0; s < 2; ++s) {
    k.a[s] = static_cast<float>(coefficients[s][0] * norm);
    k.b[s] = static_cast<float>(coefficients[s][1] * norm);
    k.c[s] = static_cast<float>(coefficients[s][2]);
    k.d[s] = static_cast<float>(coefficients[s][3]);
    k.e[s] = static_cast<float>(coefficients[s][4] * norm);
    k.f[s] = static_cast<float>(coefficients[s][5] * norm);
    k.causalGain[s] = static_cast<float>(gains[s][0] * norm);
    k.anticausalGain[s] = static_cast<float>(gains[s][1] * norm);
  }
  k.active = true;
  return k;
}

// The samples a line is read over, [first, last), and the output's place in it. Clamped edges
// need nothing beyond the input: a line starts as if its edge sample went on. Transparent ones
// start from a zero sample where the input really ends; the recursion stays exactly 0 over
// zeros, so any start before that gives the same bytes.
BlurSpan LineSpan(std::int32_t inFirst, std::int32_t inLast, std::int32_t outFirst, std::int32_t outLast,
                  std::int32_t window, BlurEdges edges, BlurLines lines) {
  const bool whole = lines == BlurLines::Whole;
  const std::int32_t s0 = whole ? inFirst : std::max(inFirst, outFirst - window);
  const std::int32_t s1 = whole ? inLast : std::min(inLast, outLast + window);
  const bool soft = edges == BlurEdges::Transparent;
  return {std::min(outFirst, s0 - (soft && s0 == inFirst ? 1 : 0)),
          std::max(outLast, s1 + (soft && s1 == inLast ? 1 : 0))};
}

std::int16_t* IntermediateBuffer(std::size_t values) {
  thread_local std::vector<std::int16_t> buffer;
  if (buffer.size() < values) buffer.resize(values);
  return buffer.data();
}

}  // namespace

float* BlurScratch(int which, std::size_t floats) {
  thread_local std::vector<float> buffers[2];
  std::vector<float>& v = buffers[which];
  if (v.size() < floats) v.resize(floats);
  return v.data();
}

std::int32_t GaussianReach(float sigma) { return BoundsReach(sigma); }

void GaussianBlur(const Plane& in, const MutablePlane& out, int channels, float sigmaX, float sigmaY,
                  BlurEdges edges, BlurLines lines) {
  const std::size_t rowBytes = std::size_t(out.rect.Width()) * channels;
  if (rowBytes == 0 || out.rect.Height() <= 0) return;
  const auto clear = [&] {
    for (std::int32_t j = 0; j < out.rect.Height(); ++j) std::memset(out.bits + out.stride * std::size_t(j), 0, rowBytes);
  };
  if (in.rect.IsEmpty()) return clear();
  const BlurSpan columns = LineSpan(in.rect.left, in.rect.right, out.rect.left, out.rect.right, WindowReach(sigmaX), edges, lines);
  const BlurSpan rows = LineSpan(in.rect.top, in.rect.bottom, out.rect.top, out.rect.bottom, WindowReach(sigmaY), edges, lines);
  BlurIntermediate mid;
  mid.rowValues = rowBytes;
  mid.top = std::max(rows.first, in.rect.top);
  mid.bottom = std::min(rows.last, in.rect.bottom);
  if (mid.bottom <= mid.top) return clear();
  mid.values = IntermediateBuffer(std::size_t(mid.bottom - mid.top) * mid.Strips() * kBlurStripLanes);
  const BlurRecursion kx = MakeRecursive(sigmaX, kBlurFraction), ky = MakeRecursive(sigmaY, 1 / kBlurFraction);
  const SimdKernels& kernels = Kernels();
  kernels.blurRows(in, channels, out.rect, kx, columns, mid, edges);
  kernels.blurColumns(mid, out, channels, ky, rows, edges);
}

namespace {
int TapRadius(double sigma) { return std::max(1, static_cast<int>(std::ceil(4 * sigma))); }
}  // namespace

void GaussianBlurReference(const Plane& in, const MutablePlane& out, int channels, float sigmaX,
                           float sigmaY, BlurEdges edges) {
  const auto weights = [](float sigma) {
    std::vector<double> w{1};
    if (!(sigma > 0)) return w;
    const int radius = TapRadius(sigma);
    w.assign(2 * radius + 1, 0);
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += w[k + radius] = std::exp(-k * k / (2.0 * sigma * sigma));
    for (double& v : w) v /= sum;
    return w;
  };
  const std::vector<double> wx = weights(sigmaX), wy = weights(sigmaY);
  const int rx = static_cast<int>(wx.size() / 2), ry = static_cast<int>(wy.size() / 2);
  const auto sample = [&](std::int32_t x, std::int32_t y, int c) -> double {
    if (in.rect.IsEmpty()) return 0;
    if (edges == BlurEdges::Clamp) {
      x = std::clamp(x, in.rect.left, in.rect.right - 1);
      y = std::clamp(y, in.rect.top, in.rect.bottom - 1);
    } else if (x < in.rect.left || x >= in.rect.right || y < in.rect.top || y >= in.rect.bottom) {
      return 0;
    }
    return in.bits[in.stride * std::size_t(y - in.rect.top) + std::size_t(x - in.rect.left) * channels + c];
  };
  const RectI& o = out.rect;
  const int w = static_cast<int>(o.Width());
  std::vector<double> rows(std::size_t(w) * (o.Height() + 2 * ry) * channels);
  for (std::int32_t y = o.top - ry; y < o.bottom + ry; ++y) {
    for (std::int32_t x = o.left; x < o.right; ++x) {
      for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (int k = -rx; k <= rx; ++k) sum += wx[k + rx] * sample(x + k, y, c);
        rows[(std::size_t(y - o.top + ry) * w + (x - o.left)) * channels + c] = sum;
      }
    }
  }
  for (std::int32_t y = o.top; y < o.bottom; ++y) {
    std::uint8_t* dst = out.bits + out.stride * std::size_t(y - o.top);
    for (std::int32_t x = o.left; x < o.right; ++x) {
      for (int c = 0; c < channels; ++c) {
        double sum = 0;
        for (int k = -ry; k <= ry; ++k) sum += wy[k + ry] * rows[(std::size_t(y - o.top + ry + k) * w + (x - o.left)) * channels + c];
        dst[std::size_t(x - o.left) * channels + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
      }
    }
  }
}

}  // namespace Platform::Graphics::detail
