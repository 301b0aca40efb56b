/*
 * Builds a checkerboard and checks a warped copy of it against the picture that plain geometry
 * predicts. For each output pixel the inverse mapping finds the source point, whose square gives
 * the expected colour. Comparing with the neighbouring pixels as well leaves room for blended
 * edges.
 */
#include "WarpReference.h"

#include <vector>

namespace Platform::Graphics::Testing {
namespace {

// Where output point (X, Y) comes from, solved from X = (ax + by + c) / (gx + hy + i) and the
// same for Y; false when it lies behind the viewer.
bool Preimage(const Matrix4x4& t, double X, double Y, double& x, double& y) {
  const auto& m = t.m;
  // Multiplying X = (x*m00 + y*m10 + m30) / (x*m03 + y*m13 + m33) out and collecting x and y gives
  // one linear equation; Y gives the other, and Cramer's rule solves both. For a pure shift by 10,
  // X = 12.5 gives b1 = 2.5 and so x = 2.5.
  const double a11 = m[0][0] - X * m[0][3], a12 = m[1][0] - X * m[1][3], b1 = X * m[3][3] - m[3][0];
  const double a21 = m[0][1] - Y * m[0][3], a22 = m[1][1] - Y * m[1][3], b2 = Y * m[3][3] - m[3][1];
  const double det = a11 * a22 - a12 * a21;
  x = (b1 * a22 - a12 * b2) / det;
  y = (a11 * b2 - b1 * a21) / det;
  // The sign of the divisor at the solved point tells whether it lies in front of the viewer.
  return x * m[0][3] + y * m[1][3] + m[3][3] > 0;
}

Bgra Expected(const Matrix4x4& t, std::uint32_t size, std::uint32_t cell, int X, int Y) {
  double x, y;
  // Pixels are sampled at their centres, hence the 0.5. Points outside the source square count as
  // transparent.
  if (!Preimage(t, X + 0.5, Y + 0.5, x, y) || x < 0 || y < 0 || x >= size || y >= size) return kNone;
  // With cells of 8, the point (9.5, 3) lies in column 1 and row 0; the sum is odd, so it is
  // green.
  return (int(x) / cell + int(y) / cell) % 2 == 0 ? kRed : kGreen;
}

bool IsPure(const Bgra& p, Bgra& which) {
  // The three colours differ by 255 in some channel, so a tolerance of 8 lets at most one match.
  for (const Bgra& c : {kRed, kGreen, kNone}) {
    if (Near(p, c, 8)) {
      which = c;
      return true;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<Bitmap> Checker(std::uint32_t size, std::uint32_t cell) {
  std::vector<std::uint8_t> bytes(std::size_t{size} * size * 4);
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      const bool red = (x / cell + y / cell) % 2 == 0;
      // Blue is left at the 0 the vector starts with, which both colours share.
      std::uint8_t* p = &bytes[(std::size_t{y} * size + x) * 4];
      p[1] = red ? 0 : 255;
      p[2] = red ? 255 : 0;
      p[3] = 255;
    }
  }
  return Bitmap::Create({size, size}, bytes, size * 4);
}

::testing::AssertionResult WithinAPixelOfTheExactWarp(const Bitmap& out, PointI origin,
                                                      const Matrix4x4& transform, std::uint32_t size,
                                                      std::uint32_t cell, int& checked) {
  checked = 0;
  const SizeU extent = out.PixelSize();
  for (std::uint32_t j = 0; j < extent.height; ++j) {
    for (std::uint32_t i = 0; i < extent.width; ++i) {
      const int X = origin.x + int(i), Y = origin.y + int(j);
      const Bgra actual = PixelAt(out, i, j), here = Expected(transform, size, cell, X, Y);
      Bgra pure;
      bool nearby = false, uniform = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Bgra e = Expected(transform, size, cell, X + dx, Y + dy);
          // `pure` is read only after IsPure has set it; a blended pixel never counts as nearby.
          nearby = nearby || (IsPure(actual, pure) && e == pure);
          uniform = uniform && e == here;
        }
      }
      if (IsPure(actual, pure) && !nearby) {
        return ::testing::AssertionFailure() << X << "," << Y << " shows " << actual << ", found nowhere near";
      }
      // Only where all nine expected colours agree must the pixel match; beside a cell border,
      // blending is allowed.
      if (uniform) {
        if (!Near(actual, here, 8)) {
          return ::testing::AssertionFailure() << X << "," << Y << " " << actual << " vs " << here;
        }
        ++checked;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace Platform::Graphics::Testing
