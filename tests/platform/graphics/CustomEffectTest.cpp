#include "platform/graphics/CustomEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/ColorSplashEffect.h"
#include "platform/graphics/EffectRegistry.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/graphics/detail/Rects.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

constexpr EffectId kStretchId{"{28E94EE4-099E-401B-8167-F209379759FF}"};
constexpr EffectId kPlanetId{"BC833EAE-CD36-4EB7-94E5-CF6545D50ECF"};

std::atomic<int> rowsRendered{0};

// A kind with the shape of the engine's: converted properties, a vector, a widened output and
// a kernel that copies input 0 and paints the widened margins with the "center" colour.
std::shared_ptr<EffectDefinition> Stretch() {
  auto d = std::make_shared<EffectDefinition>();
  d->id = kStretchId;
  d->displayName = "Stretch";
  d->constantCount = 6;
  d->properties = {{"center", EffectPropertyType::Vector2, 0, {0, 0}, {}},
                   {"radius", EffectPropertyType::Float, 2, {0, 0}, {}},
                   {"zoom", EffectPropertyType::Float, 3, {50, 0}, [](float v) { return std::max(v / 20, 0.1f); }},
                   {"horizont", EffectPropertyType::Float, 4, {50, 0}, [](float v) { return (v - 50) / 100; }}};
  d->outputRect = [](std::span<const RectI> inputs, std::span<const float>, const EffectScale&) {
    const RectI r = inputs[0];
    return r.left < r.right ? RectI{r.left - 450, r.top, r.right + 450, r.bottom} : r;
  };
  d->rowKernel = [](const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
    ++rowsRendered;
    for (std::int32_t x = args.output.left; x < args.output.right; ++x) {
      const std::uint32_t p = args.inputs[0].Contains(x, y) ? args.inputs[0].Pixel(x, y)
                                                            : 0xFF000000u | static_cast<std::uint32_t>(args.constants[0]);
      std::memcpy(row + 4 * std::size_t(x - args.output.left), &p, 4);
    }
  };
  return d;
}

template <class T>
std::span<const std::uint8_t> BytesOf(const T& value) {
  return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

}  // namespace

TEST(CustomEffectTest, RegisteredKindsAreCreatedByIdAndUnknownOnesRefused) {
  EXPECT_EQ(EffectId("{28e94ee4-099e-401b-8167-f209379759ff}"), kStretchId);
  EXPECT_EQ(kStretchId.ToString(), "{28E94EE4-099E-401B-8167-F209379759FF}");
  EXPECT_EQ(CodeOf([] { (void)EffectId(std::string("28E94EE4-099E-401B-8167-F20937975")); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([] { EffectRegistry::Create(kPlanetId); }), ErrorCode::EffectNotRegistered);
  EffectRegistry::Register(Stretch());
  EXPECT_TRUE(EffectRegistry::IsRegistered(kStretchId));
  const auto effect = EffectRegistry::Create(kStretchId);
  EXPECT_EQ(effect->Definition().displayName, "Stretch");
  EXPECT_EQ(effect->PropertyCount(), 4u);
  EXPECT_TRUE(EffectRegistry::IsRegistered(ColorSplashEffect::Id));
  // A definition whose property lies outside its constant block is refused.
  auto broken = Stretch();
  broken->constantCount = 4;
  EXPECT_EQ(CodeOf([&] { EffectRegistry::Register(broken); }), ErrorCode::InvalidArgument);
}

TEST(CustomEffectTest, ValuesAreSetAsBytesOfTheRightSizeOnly) {
  const auto effect = CustomEffect::Create(Stretch());
  const float radius = 12.5f;
  effect->SetValue(1, BytesOf(radius));
  EXPECT_EQ(effect->GetFloat(1), 12.5f);
  // An 8-byte value for a float, a 4-byte one for a vector, or any other size: refused, kept.
  const double wide = 3;
  EXPECT_EQ(CodeOf([&] { effect->SetValue(1, BytesOf(wide)); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { effect->SetValue(0, BytesOf(radius)); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { effect->SetValue(1, std::span<const std::uint8_t>()); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(effect->GetFloat(1), 12.5f);
  EXPECT_EQ(CodeOf([&] { effect->SetValue(9, BytesOf(radius)); }), ErrorCode::InvalidArgument);
  const float center[2] = {3, 4};
  effect->SetValue("center", BytesOf(center));
  EXPECT_EQ(effect->GetVector2(0), (PointF{3, 4}));
  EXPECT_EQ(CodeOf([&] { effect->SetValue("centre", BytesOf(center)); }), ErrorCode::InvalidArgument);
}

// Getters give what is stored: the converted value.
TEST(CustomEffectTest, GettersReturnTheConvertedValues) {
  const auto effect = CustomEffect::Create(Stretch());
  EXPECT_EQ(effect->GetFloat(2), 2.5f);  // the default 50, converted
  EXPECT_EQ(effect->GetFloat(3), 0.0f);
  effect->SetValue(2, 1.0f);
  EXPECT_EQ(effect->GetFloat(2), 0.1f);  // 1 / 20 is raised to 0.1
  effect->SetValue(2, 50.0f);
  EXPECT_EQ(effect->GetFloat(2), 2.5f);
  effect->SetValue(3, 70.0f);
  EXPECT_FLOAT_EQ(effect->GetFloat(3), 0.2f);
  // The size alone, with no buffer; too short a buffer fails.
  EXPECT_EQ(effect->GetValue(0, {}), 8u);
  std::uint8_t small[4];
  EXPECT_EQ(CodeOf([&] { effect->GetValue(0, small); }), ErrorCode::InsufficientBuffer);
  std::uint8_t room[16];
  EXPECT_EQ(effect->GetValue(1, room), 4u);
}

// The engine's bounds rules come from the definition: 450 pixels more on each side, nothing for
// an empty input; the row kernel fills each output row, the rows spread over the worker pool.
TEST(CustomEffectTest, TheDefinitionsBoundsAndKernelMakeTheOutput) {
  const auto effect = CustomEffect::Create(Stretch());
  effect->SetInput(0, BitmapOf(100, std::vector<Bgra>(200, Bgra{1, 2, 3, 255})));
  EXPECT_EQ(effect->OutputBounds({}), (RectI{-450, 0, 550, 2}));
  effect->SetValue(0, PointF{255, 0});
  rowsRendered = 0;
  const PixelRegion out = Whole(*effect);
  EXPECT_EQ(rowsRendered, 2);
  EXPECT_EQ(At(out, 50, 1), (Bgra{1, 2, 3, 255}));
  EXPECT_EQ(At(out, -450, 0), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(At(out, 549, 1), (Bgra{255, 0, 0, 255}));
  // Unchanged: nothing is rendered again. A new value: it is.
  Whole(*effect);
  EXPECT_EQ(rowsRendered, 2);
  effect->SetValue(0, PointF{255, 0});
  Whole(*effect);
  EXPECT_EQ(rowsRendered, 2);
  effect->SetValue(1, 3.0f);
  Whole(*effect);
  EXPECT_EQ(rowsRendered, 4);
  effect->SetInput(0, BitmapOf(1, {{0, 0, 0, 0}}));
  effect->SetInput(0, nullptr);
  EXPECT_TRUE(effect->OutputBounds({}).IsEmpty());
}

// Work a definition prepares runs once per render, before the rows, and every row sees it,
// however many threads share the rows.
TEST(CustomEffectTest, PreparedWorkIsMadeOncePerRenderAndReachesEveryRow) {
  auto d = std::make_shared<EffectDefinition>();
  d->id = EffectId{"{6A1D7C1E-5B0F-4C55-9E52-8F3B6A0C2D11}"};
  d->constantCount = 1;
  d->properties = {{"shade", EffectPropertyType::Float, 0, {0, 0}, {}}};
  std::atomic<int> prepared{0};
  d->prepare = [&prepared](const CustomKernelArgs& args) -> std::shared_ptr<const void> {
    ++prepared;
    return std::make_shared<const std::uint32_t>(0xFF000000u | static_cast<std::uint32_t>(args.constants[0]));
  };
  d->rowKernel = [](const CustomKernelArgs& args, std::int32_t, std::uint8_t* row) {
    const std::uint32_t colour = args.prepared ? *static_cast<const std::uint32_t*>(args.prepared) : 0;
    for (std::int32_t x = args.output.left; x < args.output.right; ++x) std::memcpy(row + 4 * std::size_t(x - args.output.left), &colour, 4);
  };
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    RenderThreads::Count(threads);
    const auto effect = CustomEffect::Create(d);
    effect->SetInput(0, BitmapOf(7, std::vector<Bgra>(7 * 40, Bgra{1, 2, 3, 255})));
    effect->SetValue(0, 200.0f);
    prepared = 0;
    const PixelRegion out = Whole(*effect);
    EXPECT_EQ(prepared, 1);
    for (std::int32_t y = 0; y < 40; ++y) EXPECT_EQ(At(out, 6, y), (Bgra{200, 0, 0, 255}));
  }
  RenderThreads::Count(0);
}

// Each effect has its own state, made with it; `prepareState` sees it once per render before any row,
// and every row of that render sees the same state.
TEST(CustomEffectTest, EachEffectKeepsItsOwnStateAcrossRenders) {
  struct Count final : KernelState {
    int prepared = 0;
  };
  auto d = Stretch();
  d->outputRect = {};
  d->makeState = [] { return std::make_unique<Count>(); };
  d->prepareState = [](const CustomKernelArgs& args) { ++static_cast<Count*>(args.state)->prepared; };
  d->rowKernel = [](const CustomKernelArgs& args, std::int32_t, std::uint8_t* row) {
    const std::uint32_t p = 0xFF000000u | static_cast<std::uint32_t>(static_cast<Count*>(args.state)->prepared);
    for (std::int32_t x = args.output.left; x < args.output.right; ++x) std::memcpy(row + 4 * std::size_t(x - args.output.left), &p, 4);
  };
  auto first = CustomEffect::Create(d), second = CustomEffect::Create(d);
  const auto picture = Noise({8, 40}, 1);
  first->SetInput(0, picture);
  second->SetInput(0, picture);
  EXPECT_EQ(At(Whole(*first), 3, 30).b, 1);
  first->SetValue(2, 5.0f);  // a change: rendered again
  EXPECT_EQ(At(Whole(*first), 3, 30).b, 2);
  EXPECT_EQ(At(Whole(*second), 3, 30).b, 1);
}

TEST(ColorSplashEffectTest, ThePickersHuesAreRedGreenAndBlueThirds) {
  EXPECT_DOUBLE_EQ(ColorSplashEffect::HueOf(255, 0, 0), 0);
  EXPECT_NEAR(ColorSplashEffect::HueOf(0, 255, 0), 1.0 / 3, 1e-12);
  EXPECT_NEAR(ColorSplashEffect::HueOf(0, 0, 255), 2.0 / 3, 1e-12);
}

// Colours whose hue lies in a range keep it; the rest turn grey (mode up to 1) or sepia (2).
TEST(ColorSplashEffectTest, HuesInsideTheRangesKeepTheirColour) {
  const std::vector<Bgra> pixels = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {0, 0, 128, 128}};
  const auto splash = EffectRegistry::Create(ColorSplashEffect::Id);
  splash->SetInput(0, BitmapOf(4, pixels));
  // Everything off: all grey.
  PixelRegion out = Whole(*splash);
  EXPECT_EQ(At(out, 0, 0), (Bgra{76, 76, 76, 255}));
  EXPECT_EQ(At(out, 1, 0), (Bgra{150, 150, 150, 255}));
  EXPECT_EQ(At(out, 3, 0), (Bgra{38, 38, 38, 128}));
  // Range 1 around red, wrapping through it (0.9 to 0.1): red keeps its colour, translucent too.
  splash->SetValue(ColorSplashEffect::Min1, 0.9f);
  splash->SetValue(ColorSplashEffect::Max1, 0.1f);
  out = Whole(*splash);
  EXPECT_EQ(At(out, 0, 0), pixels[0]);
  EXPECT_EQ(At(out, 3, 0), pixels[3]);
  EXPECT_EQ(At(out, 1, 0), (Bgra{150, 150, 150, 255}));
  // Range 3 around blue.
  splash->SetValue(ColorSplashEffect::Min3, 0.6f);
  splash->SetValue(ColorSplashEffect::Max3, 0.7f);
  EXPECT_EQ(At(Whole(*splash), 2, 0), pixels[2]);
  // Sepia for the rest.
  splash->SetValue(ColorSplashEffect::Mode, 2.0f);
  EXPECT_EQ(At(Whole(*splash), 1, 0), (Bgra{136, 175, 196, 255}));
}
