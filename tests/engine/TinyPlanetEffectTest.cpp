#include "engine/core/TinyPlanetEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "KernelPictures.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/SolidColorBrush.h"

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

namespace {

// Every value, as the brush sets them.
struct PlanetValues {
  float zoom = 50, rotate = 100, blur = 0, linear = 0, fromTop = 0, horizont = 50;
};

void Set(CustomEffect& planet, const PlanetValues& v) {
  const float values[] = {48, v.zoom, v.rotate, v.blur, v.linear, v.fromTop, v.horizont};
  for (std::uint32_t i = 0; i < TinyPlanetEffect::ConstantCount; ++i) planet.SetValue(i, values[i]);
}

// A new effect with those values, rendered once.
PixelRegion Fresh(const std::shared_ptr<Bitmap>& picture, const PlanetValues& v) {
  auto planet = Planet(picture);
  Set(*planet, v);
  return Whole(*planet);
}

}  // namespace

// The effect keeps each row's placed columns between renders. Whatever it drew before, on one
// thread or four, over part of the picture or all of it, a render gives the bytes of a new
// effect with the same values: a rotation or blur step turns the kept rows, any other change
// (or another picture size) places them again.
TEST(TinyPlanetEffectTest, KeptRowsGiveTheBytesOfANewEffect) {
  struct Step {
    std::string name;
    std::function<void(PlanetValues&)> change;
  };
  const std::vector<Step> steps = {
      {"rotation step", [](PlanetValues& v) { v.rotate += 1; }},
      {"rotation past a turn", [](PlanetValues& v) { v.rotate += 300; }},
      {"blur", [](PlanetValues& v) { v.blur = 70; }},
      {"zoom", [](PlanetValues& v) { v.zoom = 20; }},
      {"linear", [](PlanetValues& v) { v.linear = 0.6f; }},
      {"inside out", [](PlanetValues& v) { v.fromTop = 1; }},
      {"horizon", [](PlanetValues& v) { v.horizont = 30; }},
  };
  const auto picture = Noise({61, 38}, 7);
  for (unsigned threads : {1u, 4u}) {
    RenderThreads::Count(threads);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name + " on " + std::to_string(threads) + " threads");
      PlanetValues values;
      auto planet = Planet(picture);
      Set(*planet, values);
      // Part of the picture first: its rows are kept whole.
      (void)planet->Evaluate({40, 5, 61, 20}, {});
      const PixelRegion before = Whole(*planet);
      step.change(values);
      Set(*planet, values);
      const PixelRegion after = Whole(*planet);
      const PixelRegion expected = Fresh(picture, values);
      EXPECT_EQ(MaxDifference(after, expected, RectOf(*picture)), 0);
      EXPECT_GT(MaxDifference(before, expected, RectOf(*picture)), 0) << "the change shows";
    }
  }
  RenderThreads::Count(0);
}

TEST(TinyPlanetEffectTest, AnotherPictureSizePlacesTheRowsAgain) {
  const PlanetValues values;
  auto planet = Planet(Noise({61, 38}, 7));
  Set(*planet, values);
  (void)Whole(*planet);
  for (const SizeU size : {SizeU{60, 38}, SizeU{61, 39}, SizeU{8, 3}}) {
    const auto other = Noise(size, 9);
    planet->SetInput(0, other);
    EXPECT_EQ(MaxDifference(Whole(*planet), Fresh(other, values), RectOf(*other)), 0)
        << size.width << " x " << size.height;
  }
}

// A picture too large for its rows to be kept places each row where it is drawn, to the same
// bytes.
TEST(TinyPlanetEffectTest, APictureBeyondTheKeptRowsTurnsAlike) {
  const auto picture = Bitmap::Create({4200, 4000});
  {
    auto device = DeviceContext::Create();
    device->Target(picture);
    device->BeginDraw();
    device->Clear(ColorF{0.2f, 0.4f, 0.6f, 1});
    device->FillRectangle({0, 0, 2100, 2000}, *SolidColorBrush::Create(ColorF{0.9f, 0.1f, 0.3f, 1}));
    device->EndDraw();
  }
  const RectI middle{2080, 1980, 2120, 2020};
  PlanetValues values;
  auto planet = Planet(picture);
  Set(*planet, values);
  (void)planet->Evaluate(middle, {});
  values.rotate += 1;
  Set(*planet, values);
  auto fresh = Planet(picture);
  Set(*fresh, values);
  EXPECT_EQ(MaxDifference(planet->Evaluate(middle, {}), fresh->Evaluate(middle, {}), middle), 0);
}

// Where the processor has wider vectors the kernel turns eight columns at a time; every level
// gives the bytes of the narrowest, on odd and tiny widths, over part of a row, across the
// picture's ends (where a sample reads both) and in the seam.
TEST(TinyPlanetEffectTest, EveryInstructionSetLevelGivesTheSameBytes) {
  const auto levels = SimdLevels();
  if (levels.size() < 2) GTEST_SKIP() << "this processor runs the baseline kernels only";
  struct Case {
    SizeU size;
    PlanetValues values;
    RectI rect;  // empty: the whole picture
  };
  const std::vector<Case> cases = {
      {{1, 5}, {}, {}},
      {{7, 3}, {50, 10, 0}, {}},
      {{9, 9}, {50, 200, 0}, {}},
      {{17, 12}, {30, 0, 0}, {}},
      {{33, 20}, {50, 100, 0}, {}},
      {{64, 40}, {50, 359.5f, 0, 0.4f}, {}},
      {{61, 38}, {50, 100, 70}, {}},
      {{61, 38}, {80, 45, 30, 0, 1, 40}, {}},
      {{61, 38}, {50, 270, 0}, {3, 2, 52, 37}},
      {{61, 38}, {50, 90, 0}, {29, 0, 40, 38}},
      {{97, 31}, {20, 123.4f, 0, 0, 0, 65}, {5, 0, 96, 31}},
  };
  for (const Case& c : cases) {
    const auto picture = Noise(c.size, c.size.width * 31 + c.size.height);
    const RectI rect = c.rect.IsEmpty() ? RectOf(*picture) : c.rect;
    const auto render = [&](detail::SimdLevel level) {
      SimdLevelCap cap(level);
      auto planet = Planet(picture);
      Set(*planet, c.values);
      return planet->Evaluate(rect, {});
    };
    const PixelRegion narrowest = render(levels.front());
    for (std::size_t i = 1; i < levels.size(); ++i) {
      EXPECT_EQ(MaxDifference(render(levels[i]), narrowest, rect), 0)
          << c.size.width << " x " << c.size.height << " at level " << static_cast<int>(levels[i]) << ", rotate "
          << c.values.rotate << ", blur " << c.values.blur;
    }
  }
}
