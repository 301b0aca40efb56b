#include "platform/graphics/Effect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/BlendEffect.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/CustomEffect.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/OpacityEffect.h"
#include "platform/graphics/SharpenEffect.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/PixelMemory.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// A pass-through kind that counts the rows it renders and remembers what it was asked for.
struct Probe {
  std::atomic<int> rows{0};
  std::vector<RectI> asked;
};

std::shared_ptr<CustomEffect> Probed(std::shared_ptr<Image> input, Probe& probe) {
  auto d = std::make_shared<EffectDefinition>();
  d->id = EffectId("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
  d->displayName = "Probe";
  d->inputRect = [&probe](std::uint32_t, const RectI& output, const RectI&, std::span<const float>,
                          const EffectScale&) {
    probe.asked.push_back(output);
    return output;
  };
  d->rowKernel = [&probe](const CustomKernelArgs& args, std::int32_t y, std::uint8_t* row) {
    ++probe.rows;
    for (std::int32_t x = args.output.left; x < args.output.right; ++x) {
      const std::uint32_t p = args.inputs[0].Pixel(x, y);
      std::memcpy(row + 4 * std::size_t(x - args.output.left), &p, 4);
    }
  };
  auto effect = CustomEffect::Create(d);
  effect->SetInput(0, std::move(input));
  return effect;
}

}  // namespace

// Drawing asks only for what lands on the target, and the inputs only for what that needs.
TEST(EffectGraphTest, OnlyTheVisiblePartIsComputed) {
  Probe probe;
  const auto probed = Probed(Noise({200, 100}, 1), probe);
  auto sharpen = SharpenEffect::Create();
  sharpen->SetInput(0, probed);
  sharpen->Sharpness(4);
  const auto target = Drawn({30, 20}, [&](DeviceContext& dc) { dc.DrawImage(*sharpen, {-100, -50}); });
  ASSERT_EQ(probe.asked.size(), 1u);
  // The visible 30 × 20 and the sharpening's reach around it.
  const RectI& asked = probe.asked[0];
  EXPECT_LE(asked.Width(), 30 + 2 * 1);
  EXPECT_LE(asked.Height(), 20 + 2 * 1);
  EXPECT_LE(asked.left, 100);
  EXPECT_GE(asked.right, 130);
  EXPECT_EQ(probe.rows, asked.Height());
  EXPECT_NE(PixelAt(*target, 15, 10).a, 0);
}

// A blur's recursion runs along whole rows and columns: a visible part needs all of its input,
// so that it equals the same part of the whole.
TEST(EffectGraphTest, AVisiblePartOfABlurNeedsAllOfItsInput) {
  Probe probe;
  const auto probed = Probed(Noise({200, 100}, 1), probe);
  auto blur = GaussianBlurEffect::Create();
  blur->SetInput(0, probed);
  blur->StandardDeviation(1);
  blur->BorderMode(BorderMode::Hard);
  const auto target = Drawn({30, 20}, [&](DeviceContext& dc) { dc.DrawImage(*blur, {-100, -50}); });
  ASSERT_EQ(probe.asked.size(), 1u);
  EXPECT_EQ(probe.asked[0], (RectI{0, 0, 200, 100}));
  EXPECT_EQ(probe.rows, 100);
  EXPECT_NE(PixelAt(*target, 15, 10).a, 0);
}

TEST(EffectGraphTest, AnUnchangedGraphIsNotComputedAgain) {
  Probe probe;
  const auto picture = Noise({40, 30}, 2);
  const auto probed = Probed(picture, probe);
  auto blend = BlendEffect::Create();
  blend->SetInput(0, Noise({40, 30}, 3));
  blend->SetInput(1, probed);
  const auto draw = [&] { return Drawn({40, 30}, [&](DeviceContext& dc) { dc.DrawImage(*blend); }); };
  const auto first = draw();
  EXPECT_EQ(probe.rows, 30);
  const auto second = draw();
  EXPECT_EQ(probe.rows, 30);
  EXPECT_EQ(std::memcmp(first->Bits(), second->Bits(), std::size_t{first->Stride()} * 30), 0);
  // A property downstream: the blend is computed again, the node upstream is not.
  blend->Mode(BlendMode::Screen);
  draw();
  EXPECT_EQ(probe.rows, 30);
  // Drawing into the input bitmap changes it: everything that depends on it is computed again.
  auto context = DeviceContext::Create();
  context->Target(picture);
  context->BeginDraw();
  context->FillRectangle({0, 0, 5, 5}, *SolidColorBrush::Create({1, 0, 0, 1}));
  context->EndDraw();
  const auto third = draw();
  EXPECT_EQ(probe.rows, 60);
  EXPECT_NE(PixelAt(*third, 2, 2), PixelAt(*second, 2, 2));
  // So does writing its bits and marking them.
  picture->Bits()[0] ^= 1;
  picture->MarkDirty();
  draw();
  EXPECT_EQ(probe.rows, 90);
  // Without caches the graph is computed at every draw.
  probed->CachesOutput(false);
  blend->CachesOutput(false);
  draw();
  draw();
  EXPECT_EQ(probe.rows, 150);
}

// A node that keeps no first output is computed again the second time it is asked, and keeps
// that one; a drawn output is kept from the first draw whatever the setting.
TEST(EffectGraphTest, ANodeThatKeepsNoFirstOutputKeepsTheSecond) {
  Probe probe;
  const auto probed = Probed(Noise({40, 30}, 2), probe);
  probed->CachesFirstOutput(false);
  auto blend = BlendEffect::Create();
  blend->SetInput(0, Noise({40, 30}, 3));
  blend->SetInput(1, probed);
  const auto draw = [&](const Image& image) { return Drawn({40, 30}, [&](DeviceContext& dc) { dc.DrawImage(image); }); };
  const auto first = draw(*blend);
  EXPECT_EQ(probe.rows, 30);
  blend->Mode(BlendMode::Screen);
  draw(*blend);
  EXPECT_EQ(probe.rows, 60);
  blend->Mode(BlendMode::Multiply);
  const auto third = draw(*blend);
  EXPECT_EQ(probe.rows, 60);
  EXPECT_EQ(std::memcmp(first->Bits(), third->Bits(), std::size_t{first->Stride()} * 30), 0);

  Probe drawnProbe;
  const auto drawn = Probed(Noise({40, 30}, 4), drawnProbe);
  drawn->CachesFirstOutput(false);
  draw(*drawn);
  draw(*drawn);
  EXPECT_EQ(drawnProbe.rows, 30);
}

// A chain of composites and blends computed once, each over the one below that nobody keeps:
// each writes over the pixels below it, so the chain takes one new buffer whatever its length,
// and gives the bytes of a chain that keeps every output in a buffer of its own.
TEST(EffectGraphTest, AChainComputedOnceWritesOverWhatNobodyKeeps) {
  using Platform::Runtime::PixelMemory;
  const SizeU size{1024, 768};  // past the size that takes buffers of its own
  std::vector<std::shared_ptr<Bitmap>> layers;
  for (std::uint32_t i = 0; i < 6; ++i) layers.push_back(Noise(size, 10 + i));
  const auto chain = [&](bool keepsFirst) {
    std::shared_ptr<Image> below = layers[0];
    for (std::size_t i = 1; i < layers.size(); ++i) {
      std::shared_ptr<Effect> step;
      if (i == 3) {
        auto blend = BlendEffect::Create();
        blend->Mode(BlendMode::Multiply);
        step = blend;
      } else {
        auto composite = CompositeEffect::Create();
        composite->Mode(i == 4 ? CompositeMode::Xor : CompositeMode::SourceOver);
        step = composite;
      }
      step->SetInput(0, below);
      step->SetInput(1, layers[i]);
      step->CachesFirstOutput(keepsFirst);
      below = step;
    }
    return std::static_pointer_cast<Effect>(below);
  };
  const EffectScale scale{1, 1};
  const RectI all{0, 0, 1024, 768};
  const auto keeping = chain(true);
  const PixelRegion expected = keeping->Evaluate(all, scale);

  const auto sharing = chain(false);
  PixelMemory::Trim();
  const auto before = PixelMemory::Counted();
  const PixelRegion region = sharing->Evaluate(all, scale);
  EXPECT_EQ(PixelMemory::Counted().mappedBuffers - before.mappedBuffers, 1u);
  ASSERT_TRUE(region.bitmap && expected.bitmap);
  EXPECT_EQ(region.rect, all);
  for (std::int32_t y = 0; y < all.bottom; ++y) {
    ASSERT_EQ(std::memcmp(region.At(0, y), expected.At(0, y), 4 * std::size_t(all.right)), 0) << "row " << y;
  }
  // The drawn output is kept: asked again, nothing is computed.
  EXPECT_EQ(sharing->Evaluate(all, scale).bitmap, region.bitmap);
}

TEST(EffectGraphTest, VersionsChangeWithPropertiesInputsAndPixels) {
  const auto picture = Noise({4, 4}, 4);
  auto opacity = OpacityEffect::Create();
  opacity->SetInput(0, picture);
  const std::uint64_t start = opacity->ContentVersion();
  EXPECT_EQ(opacity->ContentVersion(), start);
  opacity->Opacity(1);  // the same value: nothing changes
  EXPECT_EQ(opacity->ContentVersion(), start);
  opacity->Opacity(0.5f);
  const std::uint64_t afterProperty = opacity->ContentVersion();
  EXPECT_NE(afterProperty, start);
  picture->MarkDirty();
  EXPECT_NE(opacity->ContentVersion(), afterProperty);
  const std::uint64_t beforeInput = opacity->ContentVersion();
  opacity->SetInput(0, Noise({4, 4}, 5));
  EXPECT_NE(opacity->ContentVersion(), beforeInput);
}

TEST(EffectGraphTest, AGraphHasNoCyclesAndInputsAreChecked) {
  auto a = OpacityEffect::Create(), b = OpacityEffect::Create();
  b->SetInput(0, a);
  EXPECT_EQ(CodeOf([&] { a->SetInput(0, b); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { a->SetInput(0, a); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { a->SetInput(1, nullptr); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { a->Input(3); }), ErrorCode::InvalidArgument);
  // An unset input is empty: nothing to draw, nothing drawn.
  EXPECT_TRUE(a->OutputBounds({}).IsEmpty());
  EXPECT_TRUE(a->Bounds(96, 96).IsEmpty());
  const auto target = Drawn({4, 4}, [&](DeviceContext& dc) {
    dc.Clear(ColorF{0, 0, 1, 1});
    dc.DrawImage(*b);
  });
  EXPECT_EQ(PixelAt(*target, 1, 1), (Bgra{255, 0, 0, 255}));
}

// An effect draws through the device context like a bitmap: with its composite mode, at the
// context's DPI, wherever it is placed.
TEST(EffectGraphTest, EffectsDrawLikeBitmaps) {
  auto composite = CompositeEffect::Create();
  composite->SetInput(0, BitmapOf(2, std::vector<Bgra>(4, Bgra{0, 0, 255, 255})));
  composite->SetInput(1, BitmapOf(1, {{255, 0, 0, 255}}));
  const auto target = Drawn({6, 6}, [&](DeviceContext& dc) {
    dc.Clear(ColorF{0, 1, 0, 1});
    dc.DrawImage(*composite, {3, 3});
  });
  EXPECT_EQ(PixelAt(*target, 3, 3), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*target, 4, 4), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*target, 2, 2), (Bgra{0, 255, 0, 255}));
  // A bitmap of 96 DPI drawn at 192 covers twice the pixels, with hard edges; so does the effect
  // made from it.
  auto large = CompositeEffect::Create();
  large->SetInput(0, BitmapOf(4, std::vector<Bgra>(16, Bgra{0, 0, 255, 255})));
  large->SetInput(1, BitmapOf(2, std::vector<Bgra>(4, Bgra{255, 0, 0, 255})));
  const auto doubled = Drawn({10, 10}, [&](DeviceContext& dc) {
    dc.SetDpi(192, 192);
    dc.DrawImage(*large);
  });
  EXPECT_EQ(PixelAt(*doubled, 0, 0), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*doubled, 2, 2), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*doubled, 5, 5), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*doubled, 7, 0), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*doubled, 8, 8), (Bgra{}));
  // Unbounded modes clear the target outside the effect's bounds.
  const auto cut = Drawn({6, 6}, [&](DeviceContext& dc) {
    dc.Clear(ColorF{0, 1, 0, 1});
    dc.DrawImage(*composite, {}, std::nullopt, InterpolationMode::Linear, CompositeMode::SourceIn);
  });
  EXPECT_EQ(PixelAt(*cut, 1, 1), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*cut, 4, 4), (Bgra{}));
}

TEST(EffectGraphTest, PassedOnFollowsNeutralEffectsToWhatTheyShow) {
  const auto bitmap = Bitmap::Create({2, 2});
  auto neutral = OpacityEffect::Create();
  neutral->SetInput(0, bitmap);
  auto blurAtZero = GaussianBlurEffect::Create();
  blurAtZero->StandardDeviation(0);
  blurAtZero->SetInput(0, neutral);
  auto faded = OpacityEffect::Create();
  faded->Opacity(0.5f);
  faded->SetInput(0, bitmap);
  auto overFaded = OpacityEffect::Create();
  overFaded->SetInput(0, faded);
  const auto unset = OpacityEffect::Create();
  struct Case {
    const Image* image;
    const Image* shown;
  } const cases[] = {
      {bitmap.get(), bitmap.get()},     {neutral.get(), bitmap.get()}, {blurAtZero.get(), bitmap.get()},
      {faded.get(), faded.get()},       {overFaded.get(), faded.get()}, {unset.get(), nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(Effect::PassedOn(c.image), c.shown);
}
