#include "platform/graphics/Resampler.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {
namespace {

// Rows of the plane's homography: x, y and the constant term of [x y 0 1] × M, keeping X, Y, W.
using Homography = std::array<std::array<double, 3>, 3>;

Homography PlaneHomography(const Matrix4x4& t) {
  const auto& m = t.m;
  return {{{m[0][0], m[0][1], m[0][3]}, {m[1][0], m[1][1], m[1][3]}, {m[3][0], m[3][1], m[3][3]}}};
}

std::optional<Homography> Inverse(const Homography& h) {
  const double a = h[0][0], b = h[0][1], c = h[0][2];
  const double d = h[1][0], e = h[1][1], f = h[1][2];
  const double g = h[2][0], k = h[2][1], l = h[2][2];
  const double det = a * (e * l - f * k) - b * (d * l - f * g) + c * (d * k - e * g);
  if (!std::isfinite(det) || std::abs(det) < 1e-300) return std::nullopt;
  const double s = 1 / det;
  return Homography{{{(e * l - f * k) * s, (c * k - b * l) * s, (b * f - c * e) * s},
                     {(f * g - d * l) * s, (a * l - c * g) * s, (c * d - a * f) * s},
                     {(d * k - e * g) * s, (b * g - a * k) * s, (a * e - b * d) * s}}};
}

Matrix4x4 Lift(const Matrix3x2& t) {
  Matrix4x4 m;
  m.m[0] = {t.m11, t.m12, 0, 0};
  m.m[1] = {t.m21, t.m22, 0, 0};
  m.m[3] = {t.m31, t.m32, 0, 1};
  return m;
}

void CheckPair(const Bitmap& source, const Bitmap& destination) {
  if (&source == &destination) {
    throw GraphicsException(ErrorCode::InvalidArgument, "A bitmap cannot be warped onto itself");
  }
  if (source.IsAlphaOnly() != destination.IsAlphaOnly()) {
    throw GraphicsException(ErrorCode::InvalidArgument,
                            "Source and destination must both be colour or both alpha-only");
  }
}

void ClearAll(Bitmap& destination) {
  std::memset(destination.Bits(), 0,
              std::size_t{destination.Stride()} * destination.PixelSize().height);
  destination.MarkDirty();
}

// Samples with 8-bit weights: a weighted sum of premultiplied pixels stays premultiplied.
template <int Bytes>
class Sampler {
 public:
  explicit Sampler(const Bitmap& source)
      : bits_(source.Bits()), stride_(source.Stride()),
        width_(static_cast<int>(source.PixelSize().width)),
        height_(static_cast<int>(source.PixelSize().height)) {}

  void Nearest(double x, double y, std::uint8_t* out) const {
    const double fx = std::floor(x), fy = std::floor(y);
    if (fx < 0 || fy < 0 || fx >= width_ || fy >= height_) {
      std::memset(out, 0, Bytes);
      return;
    }
    std::memcpy(out, Pixel(static_cast<int>(fx), static_cast<int>(fy)), Bytes);
  }

  // (x, y) in pixel-centre coordinates: pixel i's centre is at i.
  void Bilinear(double x, double y, std::uint8_t* out) const {
    const double fx = std::floor(x), fy = std::floor(y);
    if (fx < -1 || fy < -1 || fx >= width_ || fy >= height_) {
      std::memset(out, 0, Bytes);
      return;
    }
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int wx = static_cast<int>((x - fx) * 256 + 0.5), wy = static_cast<int>((y - fy) * 256 + 0.5);
    const int weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    const std::uint8_t* taps[4] = {At(x0, y0), At(x0 + 1, y0), At(x0, y0 + 1), At(x0 + 1, y0 + 1)};
    for (int c = 0; c < Bytes; ++c) {
      int sum = 1 << 15;
      for (int k = 0; k < 4; ++k) {
        if (taps[k]) sum += taps[k][c] * weights[k];
      }
      out[c] = static_cast<std::uint8_t>(sum >> 16);
    }
  }

 private:
  const std::uint8_t* Pixel(int x, int y) const {
    return bits_ + std::size_t{stride_} * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * Bytes;
  }
  const std::uint8_t* At(int x, int y) const {
    return x < 0 || y < 0 || x >= width_ || y >= height_ ? nullptr : Pixel(x, y);
  }

  const std::uint8_t* bits_;
  std::uint32_t stride_;
  int width_;
  int height_;
};

template <int Bytes>
void WarpRows(const Bitmap& source, const Homography& inverse, Bitmap& destination, PointI origin,
              InterpolationMode mode) {
  const Sampler<Bytes> sampler(source);
  const SizeU size = destination.PixelSize();
  for (std::uint32_t j = 0; j < size.height; ++j) {
    std::uint8_t* row = destination.Bits() + std::size_t{destination.Stride()} * j;
    const double Y = static_cast<double>(origin.y) + j + 0.5;
    for (std::uint32_t i = 0; i < size.width; ++i) {
      const double X = static_cast<double>(origin.x) + i + 0.5;
      const double u = X * inverse[0][0] + Y * inverse[1][0] + inverse[2][0];
      const double v = X * inverse[0][1] + Y * inverse[1][1] + inverse[2][1];
      const double w = X * inverse[0][2] + Y * inverse[1][2] + inverse[2][2];
      std::uint8_t* out = row + std::size_t{i} * Bytes;
      // w is 1 / (the point's w): not positive means behind the viewer.
      if (!(w > 0)) {
        std::memset(out, 0, Bytes);
        continue;
      }
      const double x = u / w, y = v / w;
      if (mode == InterpolationMode::NearestNeighbor) {
        sampler.Nearest(x, y, out);
      } else {
        sampler.Bilinear(x - 0.5, y - 0.5, out);
      }
    }
  }
  destination.MarkDirty();
}

pixman_image_t* PixmanView(const Bitmap& bitmap) {
  const SizeU size = bitmap.PixelSize();
  return pixman_image_create_bits(bitmap.IsAlphaOnly() ? PIXMAN_a8 : PIXMAN_a8r8g8b8,
                                  static_cast<int>(size.width), static_cast<int>(size.height),
                                  reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(bitmap.Bits())),
                                  static_cast<int>(bitmap.Stride()));
}

// pixman holds transforms in 16.16 fixed point; false when this one does not fit.
bool WarpWithPixman(const Bitmap& source, const Homography& inverse, Bitmap& destination,
                    PointI origin, InterpolationMode mode) {
  pixman_f_transform f;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) f.m[r][c] = inverse[c][r];
  }
  pixman_transform transform;
  if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return false;
  pixman_image_t* src = PixmanView(source);
  pixman_image_t* dst = PixmanView(destination);
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, mode == InterpolationMode::Linear ? PIXMAN_FILTER_BILINEAR
                                                                  : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
  const SizeU size = destination.PixelSize();
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, origin.x, origin.y, 0, 0, 0, 0,
                           static_cast<int>(size.width), static_cast<int>(size.height));
  pixman_image_unref(src);
  pixman_image_unref(dst);
  destination.MarkDirty();
  return true;
}

struct Homogeneous {
  double x;
  double y;
  double w;
};

std::int32_t ClampToInt(double v) {
  constexpr double kLimit = 1 << 30;
  return static_cast<std::int32_t>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

RectI Resampler::OutputBounds(SizeU sourceSize, const Matrix4x4& transform) {
  const Homography h = PlaneHomography(transform);
  const double w = sourceSize.width, hgt = sourceSize.height;
  std::vector<Homogeneous> corners;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, hgt}, {0.0, hgt}}) {
    corners.push_back({x * h[0][0] + y * h[1][0] + h[2][0], x * h[0][1] + y * h[1][1] + h[2][1],
                       x * h[0][2] + y * h[1][2] + h[2][2]});
  }
  // Cut the quad at a plane just in front of the viewer, then project what is left.
  double scale = 0;
  for (const Homogeneous& c : corners) scale = std::max(scale, std::abs(c.w));
  const double nearest = scale * 1e-6;
  std::vector<Homogeneous> front;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Homogeneous a = corners[i], b = corners[(i + 1) % corners.size()];
    if (a.w >= nearest) front.push_back(a);
    if ((a.w >= nearest) != (b.w >= nearest)) {
      const double t = (nearest - a.w) / (b.w - a.w);
      front.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, nearest});
    }
  }
  if (front.empty() || !(nearest > 0)) return {};
  double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
  for (const Homogeneous& p : front) {
    const double x = p.x / p.w, y = p.y / p.w;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (!std::isfinite(left + right + top + bottom)) return {};
  return {ClampToInt(std::floor(left)), ClampToInt(std::floor(top)), ClampToInt(std::ceil(right)),
          ClampToInt(std::ceil(bottom))};
}

RectI Resampler::OutputBounds(SizeU sourceSize, const Matrix3x2& transform) {
  return OutputBounds(sourceSize, Lift(transform));
}

void Resampler::WarpReference(const Bitmap& source, const Matrix4x4& transform,
                              Bitmap& destination, PointI origin, InterpolationMode mode) {
  CheckPair(source, destination);
  const auto inverse = Inverse(PlaneHomography(transform));
  if (!inverse) {
    ClearAll(destination);
    return;
  }
  if (source.IsAlphaOnly()) {
    WarpRows<1>(source, *inverse, destination, origin, mode);
  } else {
    WarpRows<4>(source, *inverse, destination, origin, mode);
  }
}

void Resampler::Warp(const Bitmap& source, const Matrix4x4& transform, Bitmap& destination,
                     PointI origin, InterpolationMode mode) {
  CheckPair(source, destination);
  const auto inverse = Inverse(PlaneHomography(transform));
  if (!inverse) {
    ClearAll(destination);
    return;
  }
  const bool affine = (*inverse)[0][2] == 0 && (*inverse)[1][2] == 0 && (*inverse)[2][2] > 0;
  if (affine && WarpWithPixman(source, *inverse, destination, origin, mode)) return;
  WarpReference(source, transform, destination, origin, mode);
}

void Resampler::Warp(const Bitmap& source, const Matrix3x2& transform, Bitmap& destination,
                     PointI origin, InterpolationMode mode) {
  Warp(source, Lift(transform), destination, origin, mode);
}

}  // namespace Platform::Graphics
