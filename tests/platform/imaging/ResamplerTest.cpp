#include "platform/imaging/Resampler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "tests/platform/imaging/ImageSamples.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;

namespace {
const InterpolationMode Modes[] = {InterpolationMode::Linear, InterpolationMode::Cubic};

const char* Name(InterpolationMode mode) { return mode == InterpolationMode::Linear ? "linear" : "cubic"; }

std::pair<int, int> ChannelRange(const PixelBuffer& image, int channel) {
  int low = 255, high = 0;
  for (std::uint32_t y = 0; y < image.Height(); ++y)
    for (std::uint32_t x = 0; x < image.Width(); ++x) {
      int v = PixelAt(image, x, y)[channel];
      low = std::min(low, v);
      high = std::max(high, v);
    }
  return {low, high};
}
}  // namespace

TEST(ResamplerTest, AFineCheckerboardShrinksToUniformGrey) {
  struct Case {
    std::uint32_t fromWidth, fromHeight, toWidth, toHeight;
  };
  // The last is large enough to be split across threads.
  const Case cases[] = {{600, 400, 300, 200}, {600, 400, 173, 97}, {600, 400, 250, 190}, {600, 400, 64, 64},
                        {600, 400, 7, 5},     {600, 400, 1, 1},    {2400, 1600, 1000, 700}};
  for (InterpolationMode mode : Modes)
    for (const Case& c : cases) {
      PixelBuffer small = Resampler::Resize(Checkerboard(c.fromWidth, c.fromHeight).View(), c.toWidth, c.toHeight, mode);
      auto [low, high] = ChannelRange(small, 1);
      // Aliasing would show as bands of dark and light; averaging gives 127.5 everywhere (the
      // outermost pixels, whose filter is cut by the edge, may stray by two).
      EXPECT_GE(low, 125) << Name(mode) << " " << c.toWidth << " x " << c.toHeight;
      EXPECT_LE(high, 130) << Name(mode) << " " << c.toWidth << " x " << c.toHeight;
    }
}

TEST(ResamplerTest, OutputHasExactlyTheAskedSizeAndFlatAreasStayExact) {
  const Bgra flat = {40, 60, 80, 128};  // premultiplied, half transparent
  PixelBuffer source = Solid(97, 61, flat);
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
      {97, 61}, {1, 1}, {48, 30}, {3, 200}, {500, 2}, {194, 122}, {96, 61}, {97, 60}, {2364, 1},
  };
  for (InterpolationMode mode : Modes)
    for (auto [width, height] : sizes) {
      PixelBuffer resized = Resampler::Resize(source.View(), width, height, mode);
      ASSERT_EQ(resized.Width(), width);
      ASSERT_EQ(resized.Height(), height);
      EXPECT_EQ(LargestDifference(resized, Solid(width, height, flat)), 0) << Name(mode) << " " << width << " x " << height;
    }
}

TEST(ResamplerTest, TransparentPixelsDoNotBleedTheirColour) {
  // Opaque red stripes between fully transparent pixels that hold green in straight terms;
  // premultiplied, the transparent ones are all zero and cannot tint the result.
  PixelBuffer source = Generate(64, 64, [](std::uint32_t x, std::uint32_t) {
    return x % 4 == 0 ? Bgra{0, 0, 255, 255} : Bgra{0, 0, 0, 0};
  });
  for (InterpolationMode mode : Modes) {
    PixelBuffer small = Resampler::Resize(source.View(), 16, 16, mode);
    for (std::uint32_t y = 0; y < 16; ++y)
      for (std::uint32_t x = 0; x < 16; ++x) {
        Bgra p = PixelAt(small, x, y);
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], p[3]) << Name(mode);  // pure red at whatever coverage
      }
  }
}

TEST(ResamplerTest, HardEdgesStayValidPremultipliedPixels) {
  // The cubic filter's negative lobes overshoot at a hard edge; colour must never exceed alpha.
  PixelBuffer source = Generate(40, 40, [](std::uint32_t x, std::uint32_t y) {
    return (x / 5 + y / 7) % 2 ? Bgra{255, 255, 255, 255} : Bgra{0, 0, 0, 0};
  });
  for (auto [width, height] : {std::pair{93u, 71u}, std::pair{29u, 31u}}) {
    PixelBuffer resized = Resampler::Resize(source.View(), width, height, InterpolationMode::Cubic);
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) {
        Bgra p = PixelAt(resized, x, y);
        ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3]) << x << "," << y;
      }
  }
}

TEST(ResamplerTest, ReadsThroughStridesAndRefusesEmptyImages) {
  std::vector<std::uint8_t> padded(3 * 64, 0xFF);  // 4 × 3 pixels in 64-byte rows, padding white
  for (std::uint32_t y = 0; y < 3; ++y) std::fill_n(padded.begin() + y * 64, 16, std::uint8_t{10});
  PixelBuffer result = Resampler::Resize(ConstPixelView(padded.data(), 4, 3, 64), 2, 2);
  EXPECT_EQ(LargestDifference(result, Solid(2, 2, {10, 10, 10, 10})), 0);

  PixelBuffer image = Solid(4, 4, {1, 1, 1, 1});
  using Platform::Runtime::ArgumentException;
  EXPECT_THROW(Resampler::Resize(image.View(), 0, 4), ArgumentException);
  EXPECT_THROW(Resampler::Resize(ConstPixelView{}, 4, 4), ArgumentException);
  EXPECT_THROW(Resampler::Resize(ConstPixelView(image.Data(), 4, 4, 15), 2, 2), ArgumentException);
}
