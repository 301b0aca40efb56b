#include "platform/imaging/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include "platform/imaging/ImagingThreads.h"
#include "platform/imaging/PixelConversion.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging {

namespace {
constexpr int WeightBits = 14;  // weights are fixed point; each target sample's weights sum to 1 << 14
constexpr int CarriedBits = 7;  // fraction bits kept between the vertical and the horizontal pass
constexpr int FinalShift = 2 * WeightBits - (WeightBits - CarriedBits);

struct Filter {
  double Support;  // the kernel is zero at and beyond this distance, in source pixels at scale 1
  double (*Kernel)(double);
};

double Tent(double x) {
  x = std::abs(x);
  return x < 1.0 ? 1.0 - x : 0.0;
}

double CatmullRom(double x) {
  x = std::abs(x);
  if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
  if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
  return 0.0;
}

Filter FilterFor(InterpolationMode mode) {
  return mode == InterpolationMode::Linear ? Filter{1.0, Tent} : Filter{2.0, CatmullRom};
}

// For each target sample along one axis: the first source sample it reads and the weights of
// that sample and the ones after it.
struct AxisWeights {
  std::vector<std::uint32_t> First;
  std::vector<std::uint32_t> Count;
  std::vector<std::int16_t> Weights;  // Taps entries per target sample
  std::size_t Taps = 0;
};

AxisWeights ComputeWeights(std::uint32_t source, std::uint32_t target, const Filter& filter) {
  const double scale = static_cast<double>(source) / target;
  const double stretch = std::max(scale, 1.0);  // widen the kernel when shrinking, to average
  const double support = filter.Support * stretch;
  AxisWeights axis;
  axis.Taps = static_cast<std::size_t>(std::ceil(support)) * 2 + 1;
  axis.First.resize(target);
  axis.Count.resize(target);
  axis.Weights.assign(axis.Taps * target, 0);
  std::vector<double> exact(axis.Taps);
  for (std::uint32_t i = 0; i < target; ++i) {
    const double center = (i + 0.5) * scale;
    const auto left = static_cast<std::int64_t>(std::max(0.0, std::floor(center - support + 0.5)));
    const auto right = std::min<std::int64_t>(source, static_cast<std::int64_t>(std::floor(center + support + 0.5)));
    std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(1, right - left));
    count = std::min(count, axis.Taps);
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
      exact[k] = filter.Kernel((static_cast<double>(left) + k + 0.5 - center) / stretch);
      sum += exact[k];
    }
    // The nearest sample always weighs at least half and the lobes little, so a normalised
    // weight stays below 1.2: far inside 16 bits at this scale.
    std::int16_t* weights = axis.Weights.data() + i * axis.Taps;
    std::int32_t total = 0;
    std::size_t largest = 0;
    for (std::size_t k = 0; k < count; ++k) {
      weights[k] = static_cast<std::int16_t>(std::lround(sum != 0.0 ? exact[k] / sum * (1 << WeightBits) : 0.0));
      total += weights[k];
      if (weights[k] > weights[largest]) largest = k;
    }
    // Rounding may miss the unit sum by a little; a flat area must stay exactly flat.
    weights[largest] = static_cast<std::int16_t>(weights[largest] + (1 << WeightBits) - total);
    axis.First[i] = static_cast<std::uint32_t>(left);
    axis.Count[i] = static_cast<std::uint32_t>(count);
  }
  return axis;
}

// One target row from the source rows the vertical weights name, kept with CarriedBits of fraction.
[[gnu::always_inline]] inline void FilterColumns(ConstPixelView source, const AxisWeights& vertical, std::uint32_t y, std::int32_t* row) {
  const std::size_t bytes = std::size_t{source.Width} * 4;
  const std::int16_t* weights = vertical.Weights.data() + y * vertical.Taps;
  // 16-bit factors let the compiler use widening 16-bit multiplies.
  const std::uint8_t* first = source.Row(vertical.First[y]);
  for (std::size_t x = 0; x < bytes; ++x) row[x] = weights[0] * static_cast<std::int16_t>(first[x]);
  for (std::uint32_t k = 1; k < vertical.Count[y]; ++k) {
    const std::int16_t w = weights[k];
    const std::uint8_t* line = source.Row(vertical.First[y] + k);
    for (std::size_t x = 0; x < bytes; ++x) row[x] += w * static_cast<std::int16_t>(line[x]);
  }
  constexpr int drop = WeightBits - CarriedBits;
  for (std::size_t x = 0; x < bytes; ++x) row[x] = (row[x] + (1 << (drop - 1))) >> drop;
}

std::uint8_t ToByte(std::int32_t sum) {
  return static_cast<std::uint8_t>(std::clamp((sum + (1 << (FinalShift - 1))) >> FinalShift, 0, 255));
}

[[gnu::always_inline]] inline void FilterRow(const std::int32_t* row, const AxisWeights& horizontal, std::uint8_t* target, std::uint32_t width) {
  for (std::uint32_t x = 0; x < width; ++x, target += 4) {
    const std::int16_t* weights = horizontal.Weights.data() + x * horizontal.Taps;
    const std::int32_t* pixel = row + std::size_t{horizontal.First[x]} * 4;
    std::int32_t b = 0, g = 0, r = 0, a = 0;
    for (std::uint32_t k = 0; k < horizontal.Count[x]; ++k, pixel += 4) {
      b += weights[k] * pixel[0];
      g += weights[k] * pixel[1];
      r += weights[k] * pixel[2];
      a += weights[k] * pixel[3];
    }
    target[0] = ToByte(b);
    target[1] = ToByte(g);
    target[2] = ToByte(r);
    target[3] = ToByte(a);
  }
  // Negative lobes can overshoot; colour above alpha is not a valid premultiplied pixel.
  Detail::ClampToAlphaRow(target - std::size_t{width} * 4, width);
}

// One band of target rows. The filter loops carry nearly all the work, so machines with AVX2 get
// a build of their own, chosen once at run time (not through an ifunc, which sanitizers reject).
[[gnu::always_inline]] inline void FilterBand(ConstPixelView source, const PixelView& target, const AxisWeights& vertical,
                                              const AxisWeights& horizontal, std::uint32_t first, std::uint32_t last) {
  std::vector<std::int32_t> row(std::size_t{source.Width} * 4);
  for (std::uint32_t y = first; y < last; ++y) {
    FilterColumns(source, vertical, y, row.data());
    FilterRow(row.data(), horizontal, target.Row(y), target.Width);
  }
}

using BandFilter = void (*)(ConstPixelView, const PixelView&, const AxisWeights&, const AxisWeights&, std::uint32_t,
                            std::uint32_t);

void FilterBandBaseline(ConstPixelView source, const PixelView& target, const AxisWeights& vertical,
                        const AxisWeights& horizontal, std::uint32_t first, std::uint32_t last) {
  FilterBand(source, target, vertical, horizontal, first, last);
}

[[gnu::target("avx2")]] void FilterBandAvx2(ConstPixelView source, const PixelView& target, const AxisWeights& vertical,
                                            const AxisWeights& horizontal, std::uint32_t first, std::uint32_t last) {
  FilterBand(source, target, vertical, horizontal, first, last);
}

BandFilter ChooseBandFilter() {
  static const BandFilter chosen = __builtin_cpu_supports("avx2") ? FilterBandAvx2 : FilterBandBaseline;
  return chosen;
}

// Runs work(first, last) over bands of rows, on the calling thread and a few helpers when the
// image is large enough to pay for them. Each row is computed alone, so the result is the same
// whatever the number of bands.
template <class Work>
void ForEachBand(std::uint32_t rows, std::size_t workPerRow, const Work& work) {
  constexpr std::size_t WorkPerBand = std::size_t{1} << 21;  // about a millisecond of filtering
  const std::size_t wanted = std::max<std::size_t>(1, rows * workPerRow / WorkPerBand);
  const std::size_t bands = std::min<std::size_t>({wanted, ImagingThreads::Count(), rows});
  if (bands == 1) return work(0u, rows);
  std::vector<std::exception_ptr> errors(bands);
  auto band = [&](std::size_t i) {
    try {
      work(static_cast<std::uint32_t>(rows * i / bands), static_cast<std::uint32_t>(rows * (i + 1) / bands));
    } catch (...) {
      errors[i] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < bands; ++i) helpers.emplace_back(band, i);
    band(0);
  }
  for (const auto& error : errors)
    if (error) std::rethrow_exception(error);
}

void CheckView(ConstPixelView view, const char* name) {
  if (view.Width == 0 || view.Height == 0)
    throw Runtime::ArgumentException("An image to resize needs at least one pixel.", name);
  if (!view.Data || view.Stride < std::size_t{view.Width} * 4)
    throw Runtime::ArgumentException("The pixel view has no data or a stride shorter than its rows.", name);
}
}  // namespace

PixelBuffer Resampler::Resize(ConstPixelView source, std::uint32_t width, std::uint32_t height, InterpolationMode mode) {
  if (width == 0 || height == 0)
    throw Runtime::ArgumentOutOfRangeException("width", "A resized image needs at least one pixel.");
  PixelBuffer target = PixelBuffer::Uninitialized(width, height);
  Resize(source, target.View(), mode);
  return target;
}

void Resampler::Resize(ConstPixelView source, const PixelView& target, InterpolationMode mode) {
  CheckView(source, "source");
  CheckView(target, "target");
  if (source.Width == target.Width && source.Height == target.Height) {
    for (std::uint32_t y = 0; y < target.Height; ++y)
      std::memmove(target.Row(y), source.Row(y), std::size_t{target.Width} * 4);
    return;
  }
  const Filter filter = FilterFor(mode);
  const AxisWeights horizontal = ComputeWeights(source.Width, target.Width, filter);
  const AxisWeights vertical = ComputeWeights(source.Height, target.Height, filter);
  const std::size_t workPerRow = std::size_t{source.Width} * vertical.Taps + std::size_t{target.Width} * horizontal.Taps;
  const BandFilter filterBand = ChooseBandFilter();
  ForEachBand(target.Height, workPerRow, [&](std::uint32_t first, std::uint32_t last) {
    filterBand(source, target, vertical, horizontal, first, last);
  });
}

}  // namespace Platform::Imaging
