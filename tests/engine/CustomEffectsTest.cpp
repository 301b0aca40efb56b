/*
 * Checks five picture effects through their definitions, their properties and the pixels they
 * produce. The table of kinds feeds the tests that treat the effects alike: registration, property
 * sizes, thread counts and extreme values. Tests with fixed numbers follow a property value
 * through its conversion into the constant block that a kernel reads, and an input rectangle
 * through to the output bounds. Working builds an effect with settings that give its kernel
 * something to do. The thread count is global state, so the test that changes it sets it again at
 * its end.
 */
#include "engine/core/CustomEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "KernelPictures.h"
#include "engine/core/LutEffect.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "engine/core/SobelEffect.h"
#include "engine/core/TinyPlanetEffect.h"
#include "platform/graphics/EffectRegistry.h"
#include "platform/graphics/RenderThreads.h"

using namespace Inkora;
using namespace Inkora::Testing;

namespace {

// One row of expectations: the definition's getter with the display name, the number of inputs and
// the number of floats in the constant block that an effect made from it must show.
struct Kind {
  const char* name;
  std::shared_ptr<const EffectDefinition> (*definition)();
  std::uint32_t inputs;
  std::uint32_t constants;
};

// A vector property fills two floats of the block, a float property one: the run-out's two points
// and four numbers make 8, the radial stretch's one point and four numbers make 6. Two rows share
// a display name, so tell kinds apart by id.
const Kind kKinds[] = {
    {"TinyPlanet", TinyPlanetEffect::Definition, 1, 7}, {"Sobel", SobelEffect::Definition, 1, 0},
    {"TinyPlanet", RunOutEffect::Definition, 1, 8},      {"RadialStratch", RadialStretchEffect::Definition, 1, 6},
    {"Lut", LutEffect::Definition, 2, 0},
};

template <class T>
std::span<const std::uint8_t> BytesOf(const T& value) {
  // The span points into the caller's value and copies nothing. A temporary such as 5.0f lives
  // until the end of the full expression, long enough for the SetValue call it is passed to, but
  // the span must not be stored.
  return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

// Settings that make each kernel do real work on a 96 × 64 picture.
std::shared_ptr<CustomEffect> Working(std::shared_ptr<const EffectDefinition> definition,
                                      std::shared_ptr<Image> picture) {
  // Taken before the definition is moved into EffectOn, after which the pointer may be empty.
  const EffectId id = definition->id;
  auto effect = EffectOn(std::move(definition), std::move(picture));
  if (id == LutEffect::Id) {
    // Each result comes from a different channel than its neighbours, so a mix-up of channels
    // changes the picture. The square root keeps 0 and 255 in place and lifts what lies between:
    // 64 gives sqrt(16320), cut to 127.
    effect->SetInput(1, LutTable([](float r, float g, float b) {
                       return std::array<int, 3>{int(255 - g), int(b / 2), int(std::sqrt(r * 255))};
                     }));
  } else if (id == RadialStretchEffect::Id) {
    // Measured in the 96 × 64 picture, a radius of 50 about (40, 30) runs past the left, top and
    // bottom edges, to -10, -20 and 80, and ends at 90 on the right, so the kernel also meets the
    // picture's border.
    effect->SetValue(RadialStretchEffect::Center, PointF{40, 30});
    effect->SetValue(RadialStretchEffect::Radius, 50.0f);
    effect->SetValue(RadialStretchEffect::Angle1, -120.0f);
    effect->SetValue(RadialStretchEffect::Angle2, 75.0f);
    effect->SetValue(RadialStretchEffect::Depth, 2.5f);
  } else if (id == RunOutEffect::Id) {
    // The line runs from the top edge to the bottom edge with a slant of 30 pixels, so the rows
    // meet it at different columns.
    effect->SetValue(RunOutEffect::Left, PointF{30, 0});
    effect->SetValue(RunOutEffect::Right, PointF{60, 64});
    effect->SetValue(RunOutEffect::RunDirection, 5.0f);
    effect->SetValue(RunOutEffect::RunLength, 25.0f);
  } else if (id == TinyPlanetEffect::Id) {
    effect->SetValue(TinyPlanetEffect::Linear, 0.3f);
  }
  // Sobel matches none of the branches: it has no properties, and its one input was set by
  // EffectOn.
  return effect;
}

}  // namespace

TEST(CustomEffectsTest, RegisteringMakesAllFiveCreatableByTheirIds) {
  CustomEffects::Register();
  CustomEffects::Register();  // again: harmless
  for (const Kind& kind : kKinds) {
    // The id comes from the definition, while the effect below comes from the registry by that id,
    // so the two paths are held against each other.
    const EffectId id = kind.definition()->id;
    SCOPED_TRACE(id.ToString());
    ASSERT_TRUE(EffectRegistry::IsRegistered(id));
    const auto effect = EffectRegistry::Create(id);
    EXPECT_EQ(effect->Definition().displayName, kind.name);
    EXPECT_EQ(effect->InputCount(), kind.inputs);
    EXPECT_EQ(effect->Constants().size(), kind.constants);
  }
}

// Floats take exactly 4 bytes and vectors 8; anything else is refused and the value stays.
TEST(CustomEffectsTest, PropertiesTakeValuesOfTheirOwnSizeOnly) {
  for (const Kind& kind : kKinds) {
    const auto effect = CustomEffect::Create(kind.definition());
    SCOPED_TRACE(effect->Definition().displayName);
    for (std::uint32_t i = 0; i < effect->PropertyCount(); ++i) {
      const bool vector = effect->Definition().properties[i].type == EffectPropertyType::Vector2;
      // Eight zeroed bytes hold either type. For a float the last four are spare, and they compare
      // equal below as long as GetValue leaves them alone.
      std::vector<std::uint8_t> before(8);
      const std::uint32_t size = effect->GetValue(i, before);
      EXPECT_EQ(size, vector ? 8u : 4u);
      for (std::size_t wrong : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{12}}) {
        // Leaves three refused sizes per property: 0, 8 and 12 bytes for a float, 0, 4 and 12 for
        // a vector.
        if (wrong == size) continue;
        // Four bytes of 0x40 read as a float of about 3.004, so a refused value that was written
        // in part would show in the comparison with the earlier bytes.
        const std::vector<std::uint8_t> bytes(wrong, 0x40);
        EXPECT_EQ(CodeOf([&] { effect->SetValue(i, std::span<const std::uint8_t>(bytes)); }), ErrorCode::InvalidArgument);
      }
      std::vector<std::uint8_t> after(8);
      effect->GetValue(i, after);
      EXPECT_EQ(before, after);
    }
    // LUT and Sobel have none at all.
    EXPECT_EQ(CodeOf([&] { effect->SetValue(effect->PropertyCount(), 1.0f); }), ErrorCode::InvalidArgument);
  }
}

TEST(CustomEffectsTest, TinyPlanetStoresConvertedValuesAndReturnsThem) {
  const auto planet = CustomEffect::Create(TinyPlanetEffect::Definition());
  // Defaults, converted: height 1, zoom 50, rotate 100, blur 50, linear 0, fromTop 0, horizont 50.
  const std::vector<float> defaults(planet->Constants().begin(), planet->Constants().end());
  // Zoom 50 is stored as 2.5, blur 50 as 0.5 and horizont 50 as 0; the other four defaults are
  // stored as given.
  EXPECT_EQ(defaults, (std::vector<float>{1, 2.5f, 100, 0.5f, 0, 0, 0}));
  struct Case {
    TinyPlanetEffect::Property property;
    float given, stored;
  };
  // Zoom is divided by 20 and held at 0.1 or more: 1 would give 0.05 and becomes 0.1. Blur is
  // divided by 100. Horizont is taken from its middle, (70 - 50) / 100 = 0.2, so 0 gives -0.5.
  // Height, rotate and fromTop pass through.
  const Case cases[] = {
      {TinyPlanetEffect::Zoom, 1, 0.1f},       {TinyPlanetEffect::Zoom, 0, 0.1f},
      {TinyPlanetEffect::Zoom, 50, 2.5f},      {TinyPlanetEffect::Zoom, 100, 5},
      {TinyPlanetEffect::Blur, 30, 0.3f},      {TinyPlanetEffect::Blur, 100, 1},
      {TinyPlanetEffect::Horizont, 50, 0},     {TinyPlanetEffect::Horizont, 70, 0.2f},
      {TinyPlanetEffect::Horizont, 0, -0.5f},  {TinyPlanetEffect::Height, 480, 480},
      {TinyPlanetEffect::Rotate, 270, 270},    {TinyPlanetEffect::FromTop, 1, 1},
  };
  for (const Case& c : cases) {
    planet->SetValue(c.property, c.given);
    EXPECT_FLOAT_EQ(planet->GetFloat(c.property), c.stored) << c.property << " set to " << c.given;
    // The property number can index the block directly because this effect has seven floats in
    // property order; the run-out effect below could not be read this way.
    EXPECT_FLOAT_EQ(planet->Constants()[c.property], c.stored);
  }
}

// The run-out effect's constant block is not in property order.
TEST(CustomEffectsTest, StretchValuesLandInTheirPlacesOfTheConstantBlock) {
  const auto runOut = CustomEffect::Create(RunOutEffect::Definition());
  runOut->SetValue("left", BytesOf(std::array<float, 2>{1, 2}));
  runOut->SetValue("right", BytesOf(std::array<float, 2>{3, 4}));
  // Distinct values mark the places. Height, set to 6, must come out last, after the direction 7
  // and the length 8. The strings are lookup keys, so their spelling has to match the
  // definition's.
  runOut->SetValue("width", BytesOf(5.0f));
  runOut->SetValue("height", BytesOf(6.0f));
  runOut->SetValue("rundirection", BytesOf(7.0f));
  runOut->SetValue("runlenght", BytesOf(8.0f));
  EXPECT_EQ(std::vector<float>(runOut->Constants().begin(), runOut->Constants().end()),
            (std::vector<float>{1, 2, 3, 4, 5, 7, 8, 6}));

  const auto radial = CustomEffect::Create(RadialStretchEffect::Definition());
  radial->SetValue("center", BytesOf(std::array<float, 2>{1, 2}));
  for (const char* name : {"radius", "angle1", "angle2", "depth"}) {
    // Center is property 0 but fills two floats, so a later property's place in the block is one
    // beyond its index. Adding 2 makes the value count on from center's 1 and 2: radius, at index
    // 1, gets 3.
    radial->SetValue(name, BytesOf(static_cast<float>(radial->PropertyIndex(name) + 2)));
  }
  EXPECT_EQ(std::vector<float>(radial->Constants().begin(), radial->Constants().end()),
            (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST(CustomEffectsTest, OutputCoversTheSourceAndTheStretchesReach450PixelsSideways) {
  const auto source = Noise({100, 20}, 7);
  struct Case {
    std::shared_ptr<const EffectDefinition> definition;
    RectI expected;
  };
  // For a source 100 wide the stretches reach from 0 - 450 to 100 + 450, a width of 1000, while
  // top and bottom stay those of the source.
  const Case cases[] = {
      {RadialStretchEffect::Definition(), {-450, 0, 550, 20}},
      {RunOutEffect::Definition(), {-450, 0, 550, 20}},
      {TinyPlanetEffect::Definition(), {0, 0, 100, 20}},
      {SobelEffect::Definition(), {0, 0, 100, 20}},
      {LutEffect::Definition(), {0, 0, 100, 20}},
  };
  for (const Case& c : cases) {
    const auto effect = EffectOn(c.definition, source);
    // The table, larger than the picture, does not widen the LUT's output.
    if (c.definition->id == LutEffect::Id) effect->SetInput(1, IdentityLut());
    EXPECT_EQ(effect->OutputBounds({}), c.expected) << c.definition->displayName;
    EXPECT_EQ(effect->OutputBounds({}).Width(), c.expected.Width());
  }
  // Without a source nothing is widened; edges stay inside the 32-bit range.
  const auto& widen = RunOutEffect::Definition()->outputRect;
  // Edges near the limits must stop there instead of wrapping: lo + 100 - 450 lies below the range
  // and gives lo, whereas lo + 500 - 450 still fits and gives lo + 50.
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  const std::pair<RectI, RectI> rects[] = {
      {{5, 0, 5, 10}, {5, 0, 5, 10}},
      {{lo + 100, 3, hi - 100, 9}, {lo, 3, hi, 9}},
      {{lo + 500, 0, 0, 1}, {lo + 50, 0, 450, 1}},
  };
  for (const auto& [input, expected] : rects) {
    const RectI inputs[] = {input};
    EXPECT_EQ(widen(inputs, {}, {}), expected);
  }
  EXPECT_TRUE(EffectOn(RadialStretchEffect::Definition(), nullptr)->OutputBounds({}).IsEmpty());
}

// Each row is computed from the inputs alone: the pool's size cannot show in the result.
TEST(CustomEffectsTest, OneThreadAndFourGiveTheSameBytes) {
  const auto picture = Scene({96, 64});
  for (const Kind& kind : kKinds) {
    const auto definition = kind.definition();
    SCOPED_TRACE(definition->displayName);
    RenderThreads::Count(1);
    const auto one = Working(definition, picture);
    const PixelRegion a = Whole(*one);
    RenderThreads::Count(4);
    // A second effect is needed, because asking the first again could return the output it kept
    // instead of running the kernel on four threads.
    const auto four = Working(definition, picture);
    const PixelRegion b = Whole(*four);
    EXPECT_EQ(MaxDifference(a, b, one->OutputBounds({})), 0);
  }
  // The count outlives this test, so the 4 set above would otherwise carry over into tests that
  // run later.
  RenderThreads::Count(0);
}

// Property values outside any sensible range never make a kernel read outside its inputs or
// fail; values that are not finite leave the picture as it is.
TEST(CustomEffectsTest, ExtremeValuesAreSafe) {
  const auto picture = Scene({40, 30});
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (const Kind& kind : kKinds) {
    const auto definition = kind.definition();
    for (float value : {nan, inf, -inf, 1e30f, -1e30f, 0.0f, -7.0f}) {
      SCOPED_TRACE(definition->displayName + " with " + std::to_string(value));
      // Starts from working settings so that the LUT has its table as second input; the loop below
      // then overwrites whatever properties the effect has.
      const auto effect = Working(definition, picture);
      for (std::uint32_t i = 0; i < effect->PropertyCount(); ++i) {
        if (effect->Definition().properties[i].type == EffectPropertyType::Vector2) {
          effect->SetValue(i, PointF{value, value});
        } else {
          effect->SetValue(i, value);
        }
      }
      const PixelRegion out = Whole(*effect);
      // Sobel and LUT have no properties, so the value never reaches them and their output rightly
      // differs from the picture. With finite extremes such as 1e30 the test asks just that the
      // evaluation finishes.
      if (!std::isfinite(value) && effect->PropertyCount() > 0) {
        // Compared within the picture's own rectangle, since the stretches' output extends beyond
        // it on both sides.
        EXPECT_EQ(MaxDifference(out, PixelRegion{picture, {}, RectOf(*picture)}, RectOf(*picture)), 0);
      }
    }
  }
}
