/*
 * Gives each triangle the per-channel lower median of the pixels it covers. ForEachPixel finds the
 * covered pixel centres, Histograms counts their straight colours in 256 bins a channel, and the
 * median is read off the running counts without sorting. Each callback that RenderThreads runs has
 * its own histograms and writes only its own triangles' four bytes, so no lock is needed.
 */
#include "engine/corvane/MedianColors.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics/RenderThreads.h"

namespace Corvane {
namespace {

// Each channel's bins sum to count, so one middle position serves all four channels.
struct Histograms {
  std::array<std::array<std::uint32_t, 256>, 4> bins{};  // A, R, G, B
  std::uint32_t count = 0;

  void Add(const std::uint8_t* bgra) {
    const std::uint32_t a = bgra[3];
    ++count;
    ++bins[0][a];
    if (a == 255) {
      ++bins[1][bgra[2]];
      ++bins[2][bgra[1]];
      ++bins[3][bgra[0]];
    } else if (a == 0) {
      // A transparent pixel has no colour of its own; counting it as 0 keeps the channel sums
      // equal to count.
      ++bins[1][0];
      ++bins[2][0];
      ++bins[3][0];
    } else {
      // Undoes the premultiplication with rounding: channel 64 at alpha 128 gives (16320 + 64) /
      // 128 = 128. The cap keeps a channel above its alpha inside the bins.
      for (int k = 0; k < 3; ++k) ++bins[std::size_t(k) + 1][std::min<std::uint32_t>(255, (bgra[2 - k] * 255u + a / 2) / a)];
    }
  }

  // Takes the medians and empties the histograms for the next triangle.
  void TakeMedians(std::uint8_t* argb) {
    // Needs at least one pixel, since count - 1 would wrap at 0. For values 10, 20, 30, 40 middle
    // is 1, and the running count first exceeds it at 20.
    const std::uint32_t middle = (count - 1) / 2;
    for (std::size_t c = 0; c < 4; ++c) {
      std::uint32_t seen = 0;
      bool found = false;
      // Runs on after the median is found, because the remaining bins must be cleared too.
      for (std::size_t v = 0; v < 256; ++v) {
        seen += bins[c][v];
        if (!found && seen > middle) {
          argb[c] = static_cast<std::uint8_t>(v);
          found = true;
        }
        bins[c][v] = 0;
      }
    }
    count = 0;
  }
};

struct Point {
  double x, y;
};

// Calls visit(x, y) for every pixel whose centre lies in the triangle, by half-open spans.
template <class Visit>
void ForEachPixel(const std::array<Point, 3>& t, std::int32_t width, std::int32_t height, Visit&& visit) {
  const double top = std::min({t[0].y, t[1].y, t[2].y}), bottom = std::max({t[0].y, t[1].y, t[2].y});
  // Row y has its centre at y + 0.5. A triangle from 1.5 to 3.5 covers rows 1 and 2: a centre on
  // the top bound is in, one on the bottom bound is out.
  const auto firstRow = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(top - 0.5)));
  const auto lastRow = std::min<std::int32_t>(height - 1, static_cast<std::int32_t>(std::ceil(bottom - 0.5)) - 1);
  for (std::int32_t y = firstRow; y <= lastRow; ++y) {
    const double cy = y + 0.5;
    double left = INFINITY, right = -INFINITY;
    int crossings = 0;
    for (int e = 0; e < 3; ++e) {
      const Point& a = t[std::size_t(e)];
      const Point& b = t[std::size_t((e + 1) % 3)];
      // A horizontal edge would divide by zero below; the other two edges already bound the span.
      if (a.y == b.y) continue;
      const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
      // Half-open, so a centre level with a vertex is not counted for both the edge ending there
      // and the edge starting there.
      if (cy < low || cy >= high) continue;
      const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
      ++crossings;
    }
    // Also keeps the infinite start values from being converted to integers.
    if (crossings < 2) continue;
    const auto first = std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(left - 0.5)));
    const auto last = std::min<std::int32_t>(width - 1, static_cast<std::int32_t>(std::ceil(right - 0.5)) - 1);
    for (std::int32_t x = first; x <= last; ++x) visit(x, y);
  }
}

}  // namespace

std::vector<std::uint8_t> MedianColors::Compute(std::span<const std::uint8_t> pixels, std::int32_t width,
                                                std::int32_t height, std::span<const float> triangles) {
  // Floats left over after the last full group of six are ignored.
  const auto count = static_cast<std::int32_t>(triangles.size() / 6);
  std::vector<std::uint8_t> colours(std::size_t(count) * 4, 0);
  const std::size_t stride = std::size_t(width) * 4;
  Platform::Graphics::RenderThreads::For(0, count, 16, [&](std::int32_t begin, std::int32_t end) {
    Histograms histograms;
    for (std::int32_t i = begin; i < end; ++i) {
      const float* f = triangles.data() + 6 * std::size_t(i);
      const std::array<Point, 3> t{Point{f[0], f[1]}, Point{f[2], f[3]}, Point{f[4], f[5]}};
      const double area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
      // Twice the signed area; only zero and non-finite values matter, so either winding works.
      // NaN and infinite corners must stop here, before they are converted to pixel positions.
      if (area == 0 || !std::isfinite(area)) continue;
      ForEachPixel(t, width, height, [&](std::int32_t x, std::int32_t y) {
        histograms.Add(pixels.data() + std::size_t(y) * stride + 4 * std::size_t(x));
      });
      // A sliver can pass between all centres, or lie outside the picture. One clamped centroid
      // pixel stands in, which also gives TakeMedians the pixel it needs.
      if (histograms.count == 0) {
        const auto x = std::clamp<std::int32_t>(static_cast<std::int32_t>(std::floor((t[0].x + t[1].x + t[2].x) / 3)), 0, width - 1);
        const auto y = std::clamp<std::int32_t>(static_cast<std::int32_t>(std::floor((t[0].y + t[1].y + t[2].y) / 3)), 0, height - 1);
        histograms.Add(pixels.data() + std::size_t(y) * stride + 4 * std::size_t(x));
      }
      histograms.TakeMedians(colours.data() + 4 * std::size_t(i));
    }
  });
  return colours;
}

}  // namespace Corvane
