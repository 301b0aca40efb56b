#pragma once

// Reading stamp positions back from pixels: a one-pixel stamp centred at x covers [x − ½, x + ½],
// so pixel j takes the overlap max(0, 1 − |j + ½ − x|) of its alpha.
#include <cmath>
#include <cstdint>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/Bitmap.h"

namespace Inkora::Testing {

inline std::vector<int> AlphaRow(const Platform::Graphics::Bitmap& bitmap, std::uint32_t y) {
  std::vector<int> row;
  for (std::uint32_t x = 0; x < bitmap.PixelSize().width; ++x) {
    row.push_back(Platform::Graphics::Testing::PixelAt(bitmap, x, y).a);
  }
  return row;
}

// The row that one-pixel stamps of `alpha` (0 … 1) at `centres` leave on a transparent row.
inline std::vector<int> ExpectedRow(std::size_t width, const std::vector<double>& centres, double alpha) {
  std::vector<int> row(width, 0);
  for (std::size_t j = 0; j < width; ++j) {
    double covered = 0;
    for (double c : centres) covered += std::max(0.0, 1 - std::abs(j + 0.5 - c));
    row[j] = static_cast<int>(std::lround(255 * alpha * covered));
  }
  return row;
}

inline ::testing::AssertionResult RowsNear(const std::vector<int>& actual, const std::vector<int>& expected,
                                           int tolerance = 2) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "widths differ";
  for (std::size_t j = 0; j < actual.size(); ++j) {
    if (std::abs(actual[j] - expected[j]) > tolerance) {
      auto failure = ::testing::AssertionFailure();
      failure << "pixel " << j << ": " << actual[j] << " where " << expected[j] << " was expected; row:";
      for (int v : actual) failure << ' ' << v;
      return failure;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace Inkora::Testing
