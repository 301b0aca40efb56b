/*
 * Checks that effect kernels compute the same bytes whether a pixel is reached in a group of
 * columns or on its own. Each case pairs a factory for one effect setting with a rectangle, over
 * one shared uneven picture. The test evaluates the whole rectangle, then every one-column slice
 * of it, and compares the two at two scales.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KernelPictures.h"
#include "engine/core/LutEffect.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "engine/core/TinyPlanetEffect.h"

using namespace Inkora;
using namespace Inkora::Testing;

namespace {

// Translucent, uneven pixels, some fully transparent, on an odd width.
std::shared_ptr<Bitmap> Uneven() {
  return Painted({37, 23}, [](std::uint32_t x, std::uint32_t y) {
    // A fixed hash of the position, so each run sees the same picture. The arithmetic is unsigned
    // and wraps on overflow, which is well defined.
    const std::uint32_t h = (x * 2654435761u) ^ (y * 40503u) ^ (x * y * 97u);
    const int a = h % 7 == 0 ? 0 : h % 3 == 0 ? 255 : int(h >> 8) % 256;
    // The remainder by a + 1 keeps each colour at or below its alpha, as premultiplied pixels
    // require; with a = 0 it leaves only zeros. At (1, 0) the hash is 2654435761, which neither 7
    // nor 3 divides, so alpha is its second-lowest byte, 121.
    return Bgra{int(h >> 3) % (a + 1), int(h >> 11) % (a + 1), int(h >> 17) % (a + 1), a};
  });
}

// A table with a few translucent entries, so the pixel-by-pixel path runs inside groups too.
std::shared_ptr<Bitmap> SpottedLut() {
  std::vector<std::uint8_t> bytes(64 * 4096 * 4);
  for (std::uint32_t i = 0; i < 64 * 4096; ++i) {
    const std::uint32_t r = i % 64, g = i / 64 % 64, b = i / 4096;
    const int a = i % 61 == 0 ? 128 : 255;
    std::uint8_t* p = &bytes[4 * std::size_t(i)];
    // The largest sum, 63 + 63, doubles to 252, so the colour fits a byte and stays below alpha
    // once scaled: 252 × 128 / 255 = 126.
    p[0] = static_cast<std::uint8_t>((r + b) * 2 * a / 255);
    p[1] = static_cast<std::uint8_t>(g * 3 * a / 255);
    p[2] = static_cast<std::uint8_t>((63 - r) * 4 * a / 255);
    p[3] = static_cast<std::uint8_t>(a);
  }
  return Bitmap::Create({64, 4096}, bytes, 256);
}

struct Case {
  std::string name;
  std::function<std::shared_ptr<Effect>()> make;
  RectI rect;
};

std::vector<Case> Cases() {
  const auto picture = Uneven();
  // The picture is 37 columns wide; the wide rectangle adds nine on each side, so kernels also run
  // outside it. Neither width, 37 or 55, is a multiple of four, so there are columns left over for
  // the single path.
  const RectI area = RectOf(*picture), wide{-9, 0, 46, 23};
  const auto runOut = [picture](PointF left, PointF right, float direction, float length) {
    // Captures by value, because the factory is called after Cases has returned and its locals are
    // gone.
    return [=] {
      auto e = EffectOn(RunOutEffect::Definition(), picture);
      e->SetValue(RunOutEffect::Left, left);
      e->SetValue(RunOutEffect::Right, right);
      e->SetValue(RunOutEffect::RunDirection, direction);
      e->SetValue(RunOutEffect::RunLength, length);
      return std::shared_ptr<Effect>(e);
    };
  };
  const auto radial = [picture](float angle1, float angle2, float depth) {
    return [=] {
      auto e = EffectOn(RadialStretchEffect::Definition(), picture);
      e->SetValue(RadialStretchEffect::Center, PointF{17.3f, 11});
      e->SetValue(RadialStretchEffect::Radius, 14.0f);
      e->SetValue(RadialStretchEffect::Angle1, angle1);
      e->SetValue(RadialStretchEffect::Angle2, angle2);
      e->SetValue(RadialStretchEffect::Depth, depth);
      return std::shared_ptr<Effect>(e);
    };
  };
  const auto planet = [picture](float rotate, float blur) {
    return [=] {
      auto e = EffectOn(TinyPlanetEffect::Definition(), picture);
      e->SetValue(TinyPlanetEffect::Rotate, rotate);
      e->SetValue(TinyPlanetEffect::Blur, blur);
      return std::shared_ptr<Effect>(e);
    };
  };
  const auto table = SpottedLut();
  return {
      {"run-out down", runOut({2, 5}, {35, 9.5f}, 0, 7), wide},
      {"run-out both ways", runOut({2, 5}, {35, 9.5f}, 4, 7), wide},
      {"run-out sideways", runOut({10.5f, 0}, {14, 23}, 1, 9), wide},
      {"radial all round", radial(0, 0, 1.7f), wide},
      {"radial pinch", radial(0, 0, 0.6f), wide},
      {"radial sector", radial(-90, 90, 2), wide},
      {"planet", planet(100, 0), area},
      {"planet with seam", planet(30, 70), area},
      {"lut", [picture, table] {
         auto e = CustomEffect::Create(LutEffect::Definition());
         e->SetInput(0, picture);
         e->SetInput(1, table);
         return std::shared_ptr<Effect>(e);
       }, area},
  };
}

}  // namespace

// The kernels work four columns at a time and one at a time where fewer are left; a rectangle one
// column wide runs only the latter. Both give the same bytes.
TEST(KernelLanesTest, FourColumnsAtATimeGiveTheBytesOfOneAtATime) {
  for (const Case& c : Cases()) {
    for (const EffectScale scale : {EffectScale{1, 1}, EffectScale{1.5f, 1.25f}}) {
      const PixelRegion whole = c.make()->Evaluate(c.rect, scale);
      for (std::int32_t x = c.rect.left; x < c.rect.right; ++x) {
        const RectI column{x, c.rect.top, x + 1, c.rect.bottom};
        // A new effect for each slice, so nothing the first effect may have kept can be reused.
        const PixelRegion one = c.make()->Evaluate(column, scale);
        // The difference is taken only over this column, the one part both regions were asked for,
        // and nothing but 0 passes.
        EXPECT_EQ(MaxDifference(whole, one, column), 0) << c.name << " at scale " << scale.x << ", column " << x;
      }
    }
  }
}
