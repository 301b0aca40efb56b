#include "engine/core/RunOutEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/detail/KernelPixels.h"
#include "engine/core/detail/StretchMargin.h"
#include "platform/graphics/detail/Rects.h"

namespace Inkora {
namespace {

using namespace Platform::Graphics;

// The run in the line's frame: `along` is the axis the line is a function of (x for vertical
// runs), `across` the axis of the run.
struct Run {
  bool vertical = true;
  int sides = 0;  // +1 towards larger coordinates, -1 towards smaller, 2 both
  float length = 0;
  float origin = 0;  // line position across at along = 0
  float slope = 0;   // change across per unit along
};

bool RunOf(std::span<const float> k, Run& run) {
  if (!detail::AllFinite(k)) return false;
  const float lx = k[0], ly = k[1], rx = k[2], ry = k[3], direction = k[5];
  run.length = k[6];
  if (!(run.length > 0) || direction < 0 || direction > 5) return false;
  const long d = std::lround(direction);
  static constexpr int kSides[] = {+1, +1, -1, -1, 2, 2};
  run.sides = kSides[d];
  run.vertical = d == 0 || d == 2 || d == 4;
  // along/across: for vertical runs the line is y(x), for horizontal ones x(y).
  const float a0 = run.vertical ? lx : ly, a1 = run.vertical ? rx : ry;
  const float c0 = run.vertical ? ly : lx, c1 = run.vertical ? ry : rx;
  if (a0 == a1) return false;
  run.slope = (c1 - c0) / (a1 - a0);
  run.origin = c0 - a0 * run.slope;
  return std::isfinite(run.slope) && std::isfinite(run.origin);
}

// Each pixel centre p finds the point q of the line on its column (or row); when p lies beyond q
// by 0 < t ≤ length on a run side and q is inside the picture, the pixel shows the picture at q.
// One bilinear sample per smeared pixel, a copy elsewhere.
bool InBand(const Run& run, float t) {
  const float side = static_cast<float>(run.sides);
  return run.sides == 2 ? (t != 0 && std::abs(t) <= run.length) : (t * side > 0 && t * side <= run.length);
}

// A vertical run's point q depends on the column only: every row of the band shows the same
// colour there. The line is sampled once per render, one position and colour per output column;
// the position is NaN where q lies outside the picture, which no band takes in.
struct LineSamples {
  std::vector<float> line;
  std::vector<std::uint32_t> colour;
};

std::shared_ptr<const void> SampleLine(const CustomKernelArgs& args) {
  const PixelRegion& in = args.inputs[0];
  const RectI& out = args.output;
  Run run;
  if (in.IsEmpty() || !RunOf(args.constants, run) || !run.vertical || out.IsEmpty()) return nullptr;
  const float sx = args.scale.x, sy = args.scale.y;
  const RectI& pic = in.rect;
  const float picLeft = static_cast<float>(pic.left), picRight = static_cast<float>(pic.right);
  const float picTop = static_cast<float>(pic.top), picBottom = static_cast<float>(pic.bottom);
  auto samples = std::make_shared<LineSamples>();
  const auto width = static_cast<std::size_t>(out.Width());
  samples->line.resize(width);
  samples->colour.resize(width);
  for (std::int32_t x = out.left; x < out.right; ++x) {
    const auto i = static_cast<std::size_t>(x - out.left);
    const float px = detail::PixelCentre(x, sx);
    const float line = run.origin + px * run.slope;
    const float qx = px * sx, qy = line * sy;
    if (qx >= picLeft && qx <= picRight && qy >= picTop && qy <= picBottom) {
      samples->line[i] = line;
      std::uint8_t bytes[4];
      detail::StoreColor(bytes, 0, detail::Bilinear(in, qx, qy, detail::Edge::Clamp, detail::Edge::Clamp));
      std::memcpy(&samples->colour[i], bytes, 4);
    } else {
      samples->line[i] = std::numeric_limits<float>::quiet_NaN();
      samples->colour[i] = 0;
    }
  }
  return samples;
}

// Row y of a vertical run from the sampled line: the picture's row, with the line's colour over
// the columns whose band holds the row.
void VerticalRow(const Run& run, const LineSamples& samples, const PixelRegion& in, const RectI& out, float py,
                 std::int32_t y, std::uint8_t* row) {
  const detail::SourceRow source(in, y);
  source.Copy(out.left, out.Width(), row);
  const float* line = samples.line.data();
  const std::uint32_t* colour = samples.colour.data();
  const auto width = static_cast<std::size_t>(out.Width());
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four columns at a time, lane by lane the arithmetic of InBand.
  const __m128 across = _mm_set1_ps(py), length = _mm_set1_ps(run.length);
  const __m128 sides = _mm_set1_ps(static_cast<float>(run.sides)), zero = _mm_setzero_ps();
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  for (; i + 4 <= width; i += 4) {
    const __m128 t = _mm_sub_ps(across, _mm_loadu_ps(line + i));
    __m128 band;
    if (run.sides == 2) {
      band = _mm_and_ps(_mm_cmpneq_ps(t, zero), _mm_cmple_ps(_mm_and_ps(t, absMask), length));
    } else {
      const __m128 ts = _mm_mul_ps(t, sides);
      band = _mm_and_ps(_mm_cmpgt_ps(ts, zero), _mm_cmple_ps(ts, length));
    }
    const __m128i mask = _mm_castps_si128(band);
    if (_mm_movemask_ps(band) == 0) continue;
    auto* to = reinterpret_cast<__m128i*>(row + 4 * i);
    const __m128i picture = _mm_loadu_si128(to);
    const __m128i smear = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + i));
    _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(mask, smear), _mm_andnot_si128(mask, picture)));
  }
#endif
  for (; i < width; ++i) {
    if (InBand(run, py - line[i])) std::memcpy(row + 4 * i, &colour[i], 4);
  }
}

void RunOutRow(const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
  const PixelRegion& in = args.inputs[0];
  const RectI& out = args.output;
  Run run;
  if (in.IsEmpty() || !RunOf(args.constants, run)) {
    detail::CopyRow(in, out, y, row);
    return;
  }
  const float sx = args.scale.x, sy = args.scale.y;
  const float py = detail::PixelCentre(y, sy);
  if (run.vertical && args.prepared) {
    VerticalRow(run, *static_cast<const LineSamples*>(args.prepared), in, out, py, y, row);
    return;
  }
  const RectI& pic = in.rect;
  const detail::SourceRow source(in, y);
  const float picLeft = static_cast<float>(pic.left), picRight = static_cast<float>(pic.right);
  const float picTop = static_cast<float>(pic.top), picBottom = static_cast<float>(pic.bottom);
  const auto inside = [&](float qx, float qy) { return qx >= picLeft && qx <= picRight && qy >= picTop && qy <= picBottom; };

  if (!run.vertical) {
    // A horizontal run's line meets this row in one point: the whole band shows its colour.
    const float line = run.origin + py * run.slope;
    const float qx = line * sx, qy = py * sy;
    if (!inside(qx, qy)) {
      source.Copy(out.left, out.Width(), row);
      return;
    }
    std::uint8_t smear[4];
    detail::StoreColor(smear, 0, detail::Bilinear(in, qx, qy, detail::Edge::Clamp, detail::Edge::Clamp));
    for (std::int32_t x = out.left; x < out.right; ++x) {
      if (InBand(run, detail::PixelCentre(x, sx) - line)) {
        std::memcpy(row + 4 * std::size_t(x - out.left), smear, 4);
      } else {
        detail::StorePixel(row, x - out.left, source.Pixel(x));
      }
    }
    return;
  }

  // Without a sampled line: each column on its own.
  for (std::int32_t x = out.left; x < out.right; ++x) {
    const float px = detail::PixelCentre(x, sx);
    const float line = run.origin + px * run.slope;
    const float qx = px * sx, qy = line * sy;
    if (InBand(run, py - line) && inside(qx, qy)) {
      detail::StoreColor(row, x - out.left, detail::Bilinear(in, qx, qy, detail::Edge::Clamp, detail::Edge::Clamp));
    } else {
      detail::StorePixel(row, x - out.left, source.Pixel(x));
    }
  }
}

// A change shows where it is, and along the run of every column (row) whose point on the line
// reads it. Sampling reaches a pixel and a half around that point; two are allowed for.
std::optional<RectI> RunOutChange(std::uint32_t, const RectI& changed, const RectI& inputBounds,
                                  std::span<const float> constants, const EffectScale& scale) {
  namespace gd = Platform::Graphics::detail;
  Run run;
  if (changed.IsEmpty() || !RunOf(constants, run)) return changed;
  // Which points of the line lie inside the picture follows its bounds; a change covering them
  // may have moved them.
  if (gd::Contains(changed, inputBounds)) return std::nullopt;
  const double along = run.vertical ? scale.x : scale.y, across = run.vertical ? scale.y : scale.x;
  const double a0 = (run.vertical ? changed.left : changed.top) - 2.0;
  const double a1 = (run.vertical ? changed.right : changed.bottom) + 2.0;
  const double c0 = (run.vertical ? changed.top : changed.left) - 2.0;
  const double c1 = (run.vertical ? changed.bottom : changed.right) + 2.0;
  const double l0 = (run.origin + a0 / along * run.slope) * across;
  const double l1 = (run.origin + a1 / along * run.slope) * across;
  const double lo = std::min(l0, l1), hi = std::max(l0, l1);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;
  if (hi < c0 || lo > c1) return changed;
  const double reach = static_cast<double>(run.length) * across + 2;
  const std::int32_t from = gd::ClampToInt(std::floor(lo - reach)), to = gd::ClampToInt(std::ceil(hi + reach));
  const std::int32_t first = gd::ClampToInt(a0), last = gd::ClampToInt(a1);
  const RectI smeared = run.vertical ? RectI{first, from, last, to} : RectI{from, first, to, last};
  return gd::Union(changed, smeared);
}

}  // namespace

std::shared_ptr<const Platform::Graphics::EffectDefinition> RunOutEffect::Definition() {
  static const auto definition = std::make_shared<const EffectDefinition>(EffectDefinition{
      .id = Id,
      .displayName = "TinyPlanet",
      .constantCount = ConstantCount,
      .properties = {{"left", EffectPropertyType::Vector2, 0, {0, 0}, {}},
                     {"right", EffectPropertyType::Vector2, 2, {0, 0}, {}},
                     {"width", EffectPropertyType::Float, 4, {0, 0}, {}},
                     {"height", EffectPropertyType::Float, 7, {0, 0}, {}},
                     {"rundirection", EffectPropertyType::Float, 5, {0, 0}, {}},
                     {"runlenght", EffectPropertyType::Float, 6, {0, 0}, {}}},
      .outputRect = detail::StretchedOutputRect,
      .inputRect = detail::WholeInput,
      .rowKernel = RunOutRow,
      .outputChange = RunOutChange,
      .prepare = SampleLine,
  });
  return definition;
}

}  // namespace Inkora
