/*
 * Resamples a bitmap into a band of output rows by sending output pixel centres through an inverse
 * homography. WarpPlain picks a one- or four-byte PlainRows, which divides by w at each pixel and
 * reads through Sampler. WarpProjective does the bilinear colour case faster, stepping u, v and w
 * along the row and blending packed pixels from Taps. WarpWithPixman hands the band to pixman and
 * reports failure before writing anything. The routines keep no state between calls, and their
 * output goes only to the rows of the band.
 */
#include "platform/graphics/detail/WarpKernels.h"

#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Platform::Graphics::detail {
namespace {

// Samples with 8-bit weights: a weighted sum of premultiplied pixels stays premultiplied.
template <int Bytes>
class Sampler {
 public:
  // Keeps a pointer into the source's pixels, so the bitmap must outlive the sampler.
  explicit Sampler(const Bitmap& source)
      : bits_(source.Bits()), stride_(source.Stride()),
        width_(static_cast<int>(source.PixelSize().width)),
        height_(static_cast<int>(source.PixelSize().height)) {}

  // Takes edge coordinates, where pixel i covers i up to but not including i + 1: x = 2.5 reads
  // pixel 2. The range is tested on the doubles because converting one that does not fit an int is
  // undefined.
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
    // A floor of -1 is let through because pixel 0 still has a share there; at x = -0.25 it weighs
    // 192 of 256 and the rest is transparent. The far edge fades the same way, up to width_.
    if (fx < -1 || fy < -1 || fx >= width_ || fy >= height_) {
      std::memset(out, 0, Bytes);
      return;
    }
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // Rounding can give 256 as well as 0: a fraction of 0.999 becomes 256 and the right or lower
    // tap takes the whole weight.
    const int wx = static_cast<int>((x - fx) * 256 + 0.5), wy = static_cast<int>((y - fy) * 256 + 0.5);
    // The four products add up to 65536. With wx = 64 and wy = 128 they are 24576, 8192, 24576 and
    // 8192.
    const int weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    const std::uint8_t* taps[4] = {At(x0, y0), At(x0 + 1, y0), At(x0, y0 + 1), At(x0 + 1, y0 + 1)};
    for (int c = 0; c < Bytes; ++c) {
      // Starts at half of 65536, so the shift rounds to nearest. The largest sum, 255 × 65536 +
      // 32768, fits an int and still gives 255.
      int sum = 1 << 15;
      for (int k = 0; k < 4; ++k) {
        // A null tap lies off the bitmap and adds nothing, which counts it as transparent.
        if (taps[k]) sum += taps[k][c] * weights[k];
      }
      out[c] = static_cast<std::uint8_t>(sum >> 16);
    }
  }

 private:
  // Does no range check; callers test the coordinates first. Widening the stride before
  // multiplying keeps the offset from wrapping at 32 bits.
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
void PlainRows(const Bitmap& source, const Homography& inverse, Bitmap& destination, PointI origin,
              InterpolationMode mode, RowBand rows) {
  const Sampler<Bytes> sampler(source);
  const SizeU size = destination.PixelSize();
  for (std::uint32_t j = rows.begin; j < rows.end; ++j) {
    std::uint8_t* row = destination.Bits() + std::size_t{destination.Stride()} * j;
    const double Y = static_cast<double>(origin.y) + j + 0.5;
    for (std::uint32_t i = 0; i < size.width; ++i) {
      const double X = static_cast<double>(origin.x) + i + 0.5;
      // The point is a row vector, so a translation sits in inverse[2]. With inverse[2][0] = -10
      // and otherwise identity, output pixel 12 has X = 12.5 and u = 2.5, the centre of source
      // pixel 2.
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
        // Moves from edge to centre coordinates: 2.5 becomes 2.0, which gives pixel 2 the full
        // weight.
        sampler.Bilinear(x - 0.5, y - 0.5, out);
      }
    }
  }
}

// Wraps the bitmap's own memory without copying, so the bitmap must outlive the image, and unref
// frees only the wrapper. The const_cast is there because pixman takes a mutable pointer; the
// source view is only read.
pixman_image_t* PixmanView(const Bitmap& bitmap) {
  const SizeU size = bitmap.PixelSize();
  return pixman_image_create_bits(bitmap.IsAlphaOnly() ? PIXMAN_a8 : PIXMAN_a8r8g8b8,
                                  static_cast<int>(size.width), static_cast<int>(size.height),
                                  reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(bitmap.Bits())),
                                  static_cast<int>(bitmap.Stride()));
}

}  // namespace

bool WarpWithPixman(const Bitmap& source, const Homography& inverse, Bitmap& destination,
                    PointI origin, InterpolationMode mode, RowBand rows) {
  pixman_f_transform f;
  for (int r = 0; r < 3; ++r) {
    // Transposed, because pixman multiplies column vectors while Homography is written for row
    // vectors.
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
  // Together with PIXMAN_OP_SRC this overwrites pixels that map outside the source with
  // transparency instead of leaving their old contents.
  pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
  const SizeU size = destination.PixelSize();
  const int top = static_cast<int>(rows.begin);
  // Source coordinates are output pixels, which pixman then sends through the transform. With
  // origin.y = 100 and rows 16 to 32, reading starts at output row 116 and writing at destination
  // row 16, for 16 rows.
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, origin.x, origin.y + top, 0, 0, 0,
                           top, static_cast<int>(size.width),
                           static_cast<int>(rows.end - rows.begin));
  pixman_image_unref(src);
  pixman_image_unref(dst);
  return true;
}


namespace {

constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;

// The four bytes of a pixel, each in its own 16-bit lane.
std::uint64_t Spread(std::uint32_t c) {
  // 0xAABBCCDD becomes 0x0000AABB0000CCDD, then 0x00AA00BB00CC00DD. The empty upper byte of each
  // lane is the headroom Lerp multiplies into.
  std::uint64_t v = c;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
  return (v | (v << 8)) & kLanes;
}

// Undoes Spread and needs the upper byte of each lane to be zero, as the mask in Lerp leaves it.
std::uint32_t Gather(std::uint64_t v) {
  v = (v | (v >> 8)) & 0x0000FFFF0000FFFFull;
  return static_cast<std::uint32_t>(v | (v >> 16));
}

// a + (b − a) × w / 256 in every lane, rounded; w in 0 … 256 keeps each lane below 2^16.
std::uint64_t Lerp(std::uint64_t a, std::uint64_t b, std::uint32_t w) {
  // A lane reaches at most 255 × 256 + 128 = 65408, so nothing carries into its neighbour. For 10
  // and 20 at w = 64 the sum is 1920 + 1280 + 128 = 3328, which gives 13.
  return ((a * (256 - w) + b * w + 0x0080008000800080ull) >> 8) & kLanes;
}

// Reads the source as whole 32-bit pixels, so it suits four-byte bitmaps only, and it points into
// the bitmap without owning it.
class Taps {
 public:
  explicit Taps(const Bitmap& source)
      : bits_(source.Bits()), stride_(source.Stride()),
        width_(static_cast<int>(source.PixelSize().width)),
        height_(static_cast<int>(source.PixelSize().height)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Pixel (x0, y0) and its right, lower and diagonal neighbours, transparent off the bitmap.
  void Load(int x0, int y0, std::uint64_t (&p)[4]) const {
    // When all four taps are inside, one test replaces the four made by At; edge positions take
    // the slower path below.
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < width_ && y0 + 1 < height_) {
      const std::uint32_t* top = Row(y0) + x0;
      const std::uint32_t* bottom = Row(y0 + 1) + x0;
      p[0] = Spread(top[0]);
      p[1] = Spread(top[1]);
      p[2] = Spread(bottom[0]);
      p[3] = Spread(bottom[1]);
      return;
    }
    p[0] = At(x0, y0);
    p[1] = At(x0 + 1, y0);
    p[2] = At(x0, y0 + 1);
    p[3] = At(x0 + 1, y0 + 1);
  }

 private:
  const std::uint32_t* Row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(bits_ + std::size_t{stride_} * static_cast<std::size_t>(y));
  }
  std::uint64_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0 : Spread(Row(y)[x]);
  }

  const std::uint8_t* bits_;
  std::uint32_t stride_;
  int width_;
  int height_;
};

}  // namespace

void WarpProjective(const Bitmap& source, const Homography& inverse, Bitmap& destination,
                    PointI origin, RowBand rows) {
  const Taps taps(source);
  const double right = taps.Width(), bottom = taps.Height();
  const SizeU size = destination.PixelSize();
  // One pixel to the right adds 1 to X, so u, v and w change by the first row of the matrix. The
  // sums restart from exact products on each row, which keeps rounding drift within a row and
  // makes the result independent of the band.
  const double du = inverse[0][0], dv = inverse[0][1], dw = inverse[0][2];
  for (std::uint32_t j = rows.begin; j < rows.end; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(destination.Bits() + std::size_t{destination.Stride()} * j);
    const double X = static_cast<double>(origin.x) + 0.5;
    const double Y = static_cast<double>(origin.y) + j + 0.5;
    double u = X * inverse[0][0] + Y * inverse[1][0] + inverse[2][0];
    double v = X * inverse[0][1] + Y * inverse[1][1] + inverse[2][1];
    double w = X * inverse[0][2] + Y * inverse[1][2] + inverse[2][2];
    for (std::uint32_t i = 0; i < size.width; ++i, u += du, v += dv, w += dw) {
      // Cleared first, so both early exits below leave a transparent pixel.
      row[i] = 0;
      if (!(w > 0)) continue;
      const double r = 1 / w;
      const double x = u * r - 0.5, y = v * r - 0.5;
      // Written as a negated test so that NaN is rejected too, before the conversions to int.
      if (!(x > -1 && y > -1 && x < right && y < bottom)) continue;
      // Above −1, truncating x + 1 is flooring x.
      const int x0 = static_cast<int>(x + 1) - 1, y0 = static_cast<int>(y + 1) - 1;
      const auto wx = static_cast<std::uint32_t>((x - x0) * 256 + 0.5);
      const auto wy = static_cast<std::uint32_t>((y - y0) * 256 + 0.5);
      std::uint64_t p[4];
      taps.Load(x0, y0, p);
      // Blends across, then down. Rounding happens in both steps, so a channel can come out a step
      // away from Sampler::Bilinear, which rounds once.
      row[i] = Gather(Lerp(Lerp(p[0], p[1], wx), Lerp(p[2], p[3], wx), wy));
    }
  }
}

void WarpPlain(const Bitmap& source, const Homography& inverse, Bitmap& destination,
               PointI origin, InterpolationMode mode, RowBand rows) {
  if (source.IsAlphaOnly()) {
    PlainRows<1>(source, inverse, destination, origin, mode, rows);
  } else {
    PlainRows<4>(source, inverse, destination, origin, mode, rows);
  }
}

}  // namespace Platform::Graphics::detail
