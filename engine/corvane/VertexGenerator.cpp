/*
 * Places evenly spaced vertices on the border, then fills the inside by drawing random candidates
 * and rejecting those on weak edges or too close to a kept point. Each kept point goes into both
 * the point list and SpacingGrid, which refers to points by their index in that list. Generator
 * starts from a constant seed, so the order and number of draws are part of the result.
 */
#include "engine/corvane/VertexGenerator.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace {

// splitmix64: small, fast, and the same sequence on every machine.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}
  // Unsigned arithmetic wraps modulo 2^64, which the mixing relies on. Unit keeps the top 53 bits,
  // as many as a double holds exactly, so its largest value is 1 − 2^-53.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

// Kept points bucketed by cells of the minimum distance, so a check looks at 3 × 3 cells only.
class SpacingGrid {
 public:
  // The extra column and row hold points on the far border: width 9 with spacing 3 gives 4
  // columns, and x = 9 falls in column 3.
  SpacingGrid(double width, double height, double spacing)
      : cell_(spacing),
        columns_(static_cast<std::int32_t>(width / spacing) + 1),
        rows_(static_cast<std::int32_t>(height / spacing) + 1),
        heads_(std::size_t(columns_) * std::size_t(rows_), -1) {}

  // Two points closer than one cell side differ by at most one column and one row, so the cells
  // around (cx, cy) suffice. Distances are compared squared, and a point exactly one spacing away
  // is no neighbour.
  bool HasNeighbour(const std::vector<float>& points, double x, double y) const {
    const std::int32_t cx = Column(x), cy = Row(y);
    const double limit = cell_ * cell_;
    for (std::int32_t j = std::max(0, cy - 1); j <= std::min(rows_ - 1, cy + 1); ++j)
      for (std::int32_t i = std::max(0, cx - 1); i <= std::min(columns_ - 1, cx + 1); ++i)
        for (std::int32_t p = heads_[std::size_t(j) * std::size_t(columns_) + std::size_t(i)]; p >= 0; p = next_[std::size_t(p)]) {
          const double dx = points[2 * std::size_t(p)] - x, dy = points[2 * std::size_t(p) + 1] - y;
          if (dx * dx + dy * dy < limit) return true;
        }
    return false;
  }

  // Each cell is a linked list with its newest point first. Adding 4 and then 9 to an empty cell
  // leaves the head at 9, next_[9] at 4 and next_[4] at -1, the end mark.
  void Add(std::int32_t index, double x, double y) {
    const std::size_t cell = std::size_t(Row(y)) * std::size_t(columns_) + std::size_t(Column(x));
    next_.resize(std::size_t(index) + 1, -1);
    next_[std::size_t(index)] = heads_[cell];
    heads_[cell] = index;
  }

 private:
  std::int32_t Column(double x) const { return std::clamp(static_cast<std::int32_t>(x / cell_), 0, columns_ - 1); }
  std::int32_t Row(double y) const { return std::clamp(static_cast<std::int32_t>(y / cell_), 0, rows_ - 1); }

  double cell_;
  std::int32_t columns_, rows_;
  std::vector<std::int32_t> heads_;
  std::vector<std::int32_t> next_;
};

}  // namespace

// The edge map must hold width × height bytes, row by row, as the lookup below indexes it that
// way.
std::vector<float> VertexGenerator::Generate(std::span<const std::uint8_t> edges, std::int32_t width,
                                             std::int32_t height, double density) {
  // NaN and both infinities count as 1, so the divisions by d and step stay well defined.
  const double d = std::isfinite(density) ? std::max(1.0, density) : 1.0;
  const double step = 2 * d;
  const double w = width, h = height;
  std::vector<float> points;
  SpacingGrid grid(w, h, d);
  // The index is taken before the coordinates are appended, which keeps list and grid in step.
  const auto keep = [&](double x, double y) {
    const auto index = static_cast<std::int32_t>(points.size() / 2);
    points.push_back(static_cast<float>(x));
    points.push_back(static_cast<float>(y));
    grid.Add(index, x, y);
  };

  const auto stepsAlong = [&](double side) { return std::max<std::int32_t>(1, static_cast<std::int32_t>(side / step)); };
  const std::int32_t across = stepsAlong(w), down = stepsAlong(h);
  keep(0, 0);
  keep(w, 0);
  keep(0, h);
  keep(w, h);
  // The corners are already kept, so i starts at 1. Width 100 with step 10 gives across = 10 and
  // points at 10, 20, up to 90.
  for (std::int32_t i = 1; i < across; ++i) {
    keep(w * i / across, 0);
    keep(w * i / across, h);
  }
  for (std::int32_t i = 1; i < down; ++i) {
    keep(0, h * i / down);
    keep(w, h * i / down);
  }

  const auto border = static_cast<std::int64_t>(points.size() / 2);
  // For 100 × 100 and density 5 the border has 40 points, and min(20000 − 40, 10000 / 100) asks
  // for 100 more.
  const std::int64_t wanted = std::min<std::int64_t>(
      std::max<std::int64_t>(0, MaxVertices - border), static_cast<std::int64_t>(w * h / (step * step)));
  Generator random(0x5EED0F7A1A6E5ull);
  // The spacing rule can leave no room for the wanted number, so the attempts are capped: 100
  // wanted points allow 7424.
  const std::int64_t attempts = 64 * wanted + 1024;
  std::int64_t kept = 0;
  for (std::int64_t attempt = 0; attempt < attempts && kept < wanted; ++attempt) {
    // Every attempt draws x, y and chance in this order, even if it is rejected early. Changing
    // that shifts all later vertices.
    const double x = random.Unit() * w, y = random.Unit() * h;
    const double chance = random.Unit() * 271.0;
    const std::size_t px = std::min<std::size_t>(std::size_t(x), std::size_t(width) - 1);
    const std::size_t py = std::min<std::size_t>(std::size_t(y), std::size_t(height) - 1);
    // An edge value of 255 always passes, while 0 passes in 16 of 271 cases, about 6%. This cheap
    // test runs before the grid search.
    if (chance >= edges[py * std::size_t(width) + px] + 16.0) continue;
    // A draw can be exactly 0, which would land on a border line whose points are already set.
    if (x <= 0 || y <= 0 || grid.HasNeighbour(points, x, y)) continue;
    keep(x, y);
    ++kept;
  }
  return points;
}

}  // namespace Corvane
