#include "engine/core/TinyPlanetEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "KernelPictures.h"

using namespace Inkora;
using namespace Inkora::Testing;

namespace {

// Sky over ground: red top half, blue bottom half.
std::shared_ptr<Bitmap> SkyAndGround(SizeU size) {
  return Painted(size, [&](auto, std::uint32_t y) {
    return y < size.height / 2 ? Bgra{0, 0, 255, 255} : Bgra{255, 0, 0, 255};
  });
}

std::shared_ptr<CustomEffect> Planet(std::shared_ptr<Image> picture) {
  return EffectOn(TinyPlanetEffect::Definition(), std::move(picture));
}

int BluePixels(const PixelRegion& region, const RectI& rect) {
  int count = 0;
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    for (std::int32_t x = rect.left; x < rect.right; ++x) count += At(region, x, y).b > At(region, x, y).r;
  }
  return count;
}

}  // namespace

TEST(TinyPlanetEffectTest, BendsAPanoramaWithTheDefaults) {
  const auto picture = Scene({48, 48});
  auto planet = Planet(picture);
  planet->SetValue(TinyPlanetEffect::Height, 48.0f);
  EXPECT_TRUE(MatchesGolden(*Rendered(*planet, RectOf(*picture)), "tiny_planet"));
}

// The ground gathers in the middle and the sky lies outside; "fromTop" turns it inside out,
// "linear" reaches the top row in the corners, "horizont" moves the horizon.
TEST(TinyPlanetEffectTest, GroundInTheMiddleSkyOutside) {
  const auto picture = SkyAndGround({40, 40});
  const RectI all = RectOf(*picture);
  const Bgra red{0, 0, 255, 255}, blue{255, 0, 0, 255};
  auto planet = Planet(picture);
  EXPECT_EQ(At(Whole(*planet), 20, 20), blue);
  EXPECT_EQ(At(Whole(*planet), 0, 0), red);
  const int ground = BluePixels(Whole(*planet), all);

  planet->SetValue(TinyPlanetEffect::FromTop, 1.0f);
  EXPECT_EQ(At(Whole(*planet), 20, 20), red);
  EXPECT_EQ(At(Whole(*planet), 0, 0), blue);
  planet->SetValue(TinyPlanetEffect::FromTop, 0.0f);

  planet->SetValue(TinyPlanetEffect::Linear, 1.0f);
  EXPECT_EQ(At(Whole(*planet), 39, 0), red);
  planet->SetValue(TinyPlanetEffect::Linear, 0.0f);

  planet->SetValue(TinyPlanetEffect::Horizont, 30.0f);
  const int lowered = BluePixels(Whole(*planet), all);
  planet->SetValue(TinyPlanetEffect::Horizont, 70.0f);
  const int raised = BluePixels(Whole(*planet), all);
  EXPECT_GT(lowered, ground);
  EXPECT_LT(raised, ground);
  // A larger zoom, a larger planet.
  planet->SetValue(TinyPlanetEffect::Horizont, 50.0f);
  planet->SetValue(TinyPlanetEffect::Zoom, 80.0f);
  EXPECT_GT(BluePixels(Whole(*planet), all), ground);
}

// The output is squeezed to height × height afterwards; the kernel does not depend on it.
TEST(TinyPlanetEffectTest, HeightDoesNotChangeThePicture) {
  const auto picture = Scene({40, 30});
  auto small = Planet(picture), large = Planet(picture);
  small->SetValue(TinyPlanetEffect::Height, 10.0f);
  large->SetValue(TinyPlanetEffect::Height, 600.0f);
  EXPECT_EQ(MaxDifference(Whole(*small), Whole(*large), RectOf(*picture)), 0);
}

// Where the panorama's ends meet (straight up with rotate 0), blur fades them into each other.
TEST(TinyPlanetEffectTest, BlurHidesTheSeam) {
  const auto ramp = Painted({64, 64}, [](std::uint32_t x, auto) { return Bgra{0, 0, int(x * 4), 255}; });
  auto planet = Planet(ramp);
  planet->SetValue(TinyPlanetEffect::Rotate, 0.0f);
  const auto jump = [&] {
    const PixelRegion out = Whole(*planet);
    return std::abs(At(out, 31, 10).r - At(out, 32, 10).r);
  };
  planet->SetValue(TinyPlanetEffect::Blur, 0.0f);
  EXPECT_GT(jump(), 100);
  planet->SetValue(TinyPlanetEffect::Blur, 60.0f);
  EXPECT_LT(jump(), 20);
}
