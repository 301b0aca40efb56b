// A layer's render pass: brushes over a working copy, baking finished strokes, and its texture.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/brushes/SimpleBrush.h"
#include "platform/graphics/Effect.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/runtime/Exceptions.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::PixelAt;

namespace {

// A stroke that draws one opaque dot and counts its bakes.
std::shared_ptr<SimpleBrush> Stroke(float x, float y, bool finished, int* completions = nullptr) {
  auto brush = std::make_shared<SimpleBrush>();
  brush->SetProperties(4, Platform::Graphics::Color::FromArgb(255, 0, 0, 255), 1);
  brush->Add(TouchAt(x, y));
  if (finished) brush->End();
  // The brush keeps only the pointer, so the counter must live as long as the brush can still be
  // baked.
  if (completions) brush->drawCompleted([completions] { ++*completions; });
  return brush;
}

// A brush that never says it has finished, as kinds with nothing to draw do.
class SilentBrush final : public Inkora::Brush {
 public:
  int draws = 0;
  // The completion is dropped uncalled, which is what a render pass has to cope with.
  void Draw(const std::shared_ptr<DrawingContext>&, std::function<void()>) override { ++draws; }
};

// Holds the layer together with its texture, so that a test can tell what was baked, read with
// TextureAlphaAt, from what a pass only drew, read with OutputAlphaAt. The texture starts
// transparent, so an alpha of 255 at a dot shows that the dot is there.
class LayerTest : public ::testing::Test {
 protected:
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<XUImage> texture = FilledImage(context, 20, 20, {0, 0, 0, 0});
  std::shared_ptr<Layer> layer = std::make_shared<Layer>(texture, false);

  int TextureAlphaAt(std::uint32_t x, std::uint32_t y) { return PixelAt(*texture->GetBitmap(), x, y).a; }
  int OutputAlphaAt(const std::shared_ptr<Image>& output, std::uint32_t x, std::uint32_t y) {
    return PixelAt(*Flatten(context, *output, {20, 20}), x, y).a;
  }
};

}  // namespace

TEST_F(LayerTest, AStrokeInProgressIsRedrawnButNotBaked) {
  int bakes = 0;
  auto brush = Stroke(5, 5, false, &bakes);
  layer->AddBrush(brush);
  // Two frames, because the stroke has to be drawn again at each pass while the texture stays
  // untouched.
  for (int frame = 0; frame < 2; ++frame) {
    const auto output = RenderNow(*layer, context);
    EXPECT_EQ(OutputAlphaAt(output, 5, 5), 255);
  }
  EXPECT_EQ(TextureAlphaAt(5, 5), 0);
  EXPECT_EQ(bakes, 0);
  brush->Add(TouchAt(15, 5));
  // The new point must show without the test setting IsDrawNeeded.
  EXPECT_EQ(OutputAlphaAt(RenderNow(*layer, context), 15, 5), 255);

  brush->End();
  // The pass that bakes the finished stroke must still show it, or it would vanish for a frame.
  EXPECT_EQ(OutputAlphaAt(RenderNow(*layer, context), 15, 5), 255);
  EXPECT_EQ(TextureAlphaAt(15, 5), 255);
  EXPECT_EQ(bakes, 1);
  EXPECT_TRUE(layer->Brushes().empty());
  // Baking takes the brush out of the layer and clears its link back to it.
  EXPECT_EQ(brush->Parent(), nullptr);
}

// Renders two strokes in one pass and checks where the layer bakes its working copy into the
// texture. A bake is reported only to the brush it follows: in the third case both strokes leave
// the layer, yet only the second one's counter goes up. A last stroke still in progress stays in
// the layer, with the stroke before it baked.
TEST_F(LayerTest, BakeRules) {
  struct Case {
    std::string name;
    bool firstFinished, secondFinished;
    int firstBakes, secondBakes;
    std::size_t brushesLeft;
    // Alpha of the texture at the second dot: 255 once baked, 0 while the dot exists only in the
    // output.
    int secondInTexture;
  };
  const std::vector<Case> cases = {
      {"finished then in progress: bake after the first", true, false, 1, 0, 1, 0},
      {"both finished: one bake at the end", true, true, 0, 1, 0, 255},
      {"in progress then finished: one bake at the end", false, true, 0, 1, 0, 255},
      {"both in progress: the first is baked all the same", false, false, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // A new image and layer for each case, since a bake changes both.
    auto image = FilledImage(context, 20, 20, {0, 0, 0, 0});
    auto l = std::make_shared<Layer>(image, false);
    int first = 0, second = 0;
    l->AddBrush(Stroke(3, 3, c.firstFinished, &first));
    l->AddBrush(Stroke(15, 15, c.secondFinished, &second));
    const auto output = RenderNow(*l, context);
    EXPECT_EQ(first, c.firstBakes) << c.name;
    EXPECT_EQ(second, c.secondBakes) << c.name;
    EXPECT_EQ(l->Brushes().size(), c.brushesLeft) << c.name;
    EXPECT_EQ(PixelAt(*image->GetBitmap(), 15, 15).a, c.secondInTexture) << c.name;
    // Whatever was baked and whatever was not, the output must hold both dots.
    EXPECT_EQ(OutputAlphaAt(output, 15, 15), 255) << c.name;
    EXPECT_EQ(OutputAlphaAt(output, 3, 3), 255) << c.name;
  }
}

TEST_F(LayerTest, ABrushThatNeverCompletesDoesNotStallThePass) {
  auto silent = std::make_shared<SilentBrush>();
  int bakes = 0;
  layer->AddBrush(silent);
  // Added after the silent brush, so it is drawn and baked only if the pass moves on without the
  // missing completion.
  layer->AddBrush(Stroke(10, 10, true, &bakes));
  const auto output = RenderNow(*layer, context);
  ASSERT_TRUE(output);
  EXPECT_EQ(silent->draws, 1);
  EXPECT_EQ(bakes, 1);
  ASSERT_EQ(layer->Brushes().size(), 1u);  // kept, neither baked nor dropped
  EXPECT_EQ(layer->Brushes()[0], silent);
  RenderNow(*layer, context);
  EXPECT_EQ(silent->draws, 2);
}

TEST_F(LayerTest, WithoutATextureThePictureBelowPassesOn) {
  auto empty = std::make_shared<Layer>();
  auto brush = std::make_shared<SilentBrush>();
  empty->AddBrush(brush);
  const auto below = FilledImage(context, 2, 2, {1, 2, 3, 255})->GetBitmap();
  // The very same object must come back, not a copy or a wrapper around it.
  EXPECT_EQ(RenderNow(*empty, context, below), below);
  // With no texture to draw on, the layer must not call its brushes at all.
  EXPECT_EQ(brush->draws, 0);
  // With no texture to measure, both sizes fall back to 1024.
  EXPECT_EQ(empty->TexturePixelWidth(), 1024);
  EXPECT_EQ(empty->TexturePixelHeight(), 1024);
  EXPECT_EQ(MessageOf([&] { empty->CropImage(context, 0, 0, 1, 1); }), "Bitmap was null");
}

TEST_F(LayerTest, AFailedOnDemandLoadDrawsNothingAndRaisesNothing) {
  auto pending = std::make_shared<XUImage>();
  auto l = std::make_shared<Layer>(pending, false);
  // Answers the load request at once with nullptr in place of a loaded picture. The pass must
  // still finish and hand on the picture below.
  pending->LoadRequestHandler([](std::shared_ptr<DrawingContext> c, UImageLoadedHandler done) { done(c, nullptr); });
  const auto below = FilledImage(context, 2, 2, {1, 2, 3, 255})->GetBitmap();
  EXPECT_EQ(RenderNow(*l, context, below), below);
}

TEST_F(LayerTest, CropKeepsTheRectangleBetweenItsEdges) {
  auto image = FilledImage(context, 60, 60, {0, 0, 255, 255});
  auto l = std::make_shared<Layer>(image, false);
  l->CropImage(context, 10, 10, 50, 50);
  const auto bitmap = image->GetBitmap();
  EXPECT_EQ(bitmap->PixelSize(), (SizeU{60, 60}));
  // The right and bottom edges are exclusive: 10 and 49 are kept, 9 and 50 are cleared. The bitmap
  // stays 60 × 60, so the kept pixels do not move.
  for (auto [x, y, a] : std::vector<std::tuple<int, int, int>>{
           {10, 10, 255}, {49, 49, 255}, {9, 30, 0}, {50, 30, 0}, {30, 9, 0}, {30, 50, 0}}) {
    EXPECT_EQ(PixelAt(*bitmap, x, y).a, a) << x << "," << y;
  }
  l->UndoCropImage(context);
  EXPECT_EQ(PixelAt(*image->GetBitmap(), 5, 5).a, 0);
}

TEST_F(LayerTest, InvertAndMergeWorkOnTheTexture) {
  auto shape = ImageOf(context, 2, {{0, 0, 0, 255}, {0, 0, 0, 0}});
  auto l = std::make_shared<Layer>(shape, false);
  const auto source = ImageOf(context, 2, {{0, 255, 0, 255}, {0, 255, 0, 255}});
  // The source shows only where the texture was clear: the opaque black pixel becomes clear, and
  // the clear one takes the green.
  l->InvertLayerBitmap(context, source);
  EXPECT_EQ(PixelAt(*shape->GetBitmap(), 0, 0), (Bgra{0, 0, 0, 0}));
  EXPECT_EQ(PixelAt(*shape->GetBitmap(), 1, 0), (Bgra{0, 255, 0, 255}));

  auto other = std::make_shared<Layer>(ImageOf(context, 1, {{255, 0, 0, 255}}), false);
  other->Alpha(0.5f);
  l->MergeWithLayer(context, other);
  // Opaque blue at a layer alpha of 0.5 over a clear pixel gives 127.5 for both blue and alpha,
  // hence 128 with a tolerance of 1. The other layer is one pixel wide, so pixel 1 keeps its
  // green.
  EXPECT_TRUE(Platform::Graphics::Testing::Near(PixelAt(*shape->GetBitmap(), 0, 0), {128, 0, 0, 128}, 1));
  EXPECT_EQ(PixelAt(*shape->GetBitmap(), 1, 0), (Bgra{0, 255, 0, 255}));
}

TEST_F(LayerTest, SettersKeepTheirValuesAndQuirks) {
  layer->SetShadowOpacity(0);
  EXPECT_EQ(layer->ShadowColor(), Platform::Graphics::Color::FromArgb(255, 0, 0, 0));
  layer->SetShadowOpacity(300);  // the low eight bits
  // 300 - 256 = 44.
  EXPECT_EQ(layer->ShadowColor().A, 44);
  EXPECT_FALSE(layer->HasFillColor());
  // A fully transparent colour still counts as set, so whether there is a fill cannot be told from
  // its alpha.
  layer->FillColor(Platform::Graphics::Color::FromArgb(0));
  EXPECT_TRUE(layer->HasFillColor());
  EXPECT_EQ(layer->BlendMode(), BlendModes::Normal);
  EXPECT_EQ(layer->Width(), 20);  // from the texture
  layer->IsDrawNeeded(false);
  // Setting the rotation must leave the flag as it was: it does not ask for a new drawing of the
  // layer.
  layer->Rotation(30);
  EXPECT_FALSE(layer->IsDrawNeeded());
  EXPECT_THROW(layer->SetTexture(nullptr), Platform::Runtime::ArgumentNullException);
}

TEST_F(LayerTest, TextureLoadedFollowsTheFirstTextureOnly) {
  int loaded = 0;
  layer->TextureLoaded().add([&] { ++loaded; });
  texture->SetSource(context, std::make_shared<BitmapInfo>(4, 4));
  EXPECT_EQ(loaded, 1);
  auto second = std::make_shared<XUImage>();
  layer->SetTexture(second);
  // The second texture is now in the layer, but loading it does not raise the event; loading the
  // first one still does, as the next step shows.
  second->SetSource(context, std::make_shared<BitmapInfo>(4, 4));
  EXPECT_EQ(loaded, 1);
  texture->SetSource(context, std::make_shared<BitmapInfo>(4, 4));
  EXPECT_EQ(loaded, 2);
  layer->Dispose();
  // Dispose ends the subscription, so a load after it leaves the count at 2.
  texture->SetSource(context, std::make_shared<BitmapInfo>(4, 4));
  EXPECT_EQ(loaded, 2);
  EXPECT_THROW(layer->GetTexture(), Platform::Runtime::ObjectDisposedException);
}

namespace {

// A brush in progress that clears the layer and fills the rectangles it holds at each pass.
class RectanglesBrush final : public Inkora::Brush {
 public:
  std::vector<RectF> rects;
  // In progress, so the layer keeps it and draws it again at the next pass instead of baking it.
  RectanglesBrush() { InProgress(true); }
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override {
    auto& device = context->Device();
    device.BeginDraw();
    // Wipes what the device held, so each pass shows the current rectangles and nothing of earlier
    // ones.
    device.Clear(ColorF{0, 0, 0, 0});
    const auto red = SolidColorBrush::Create(ColorF{1, 0, 0, 1});
    for (const RectF& r : rects) device.FillRectangle(r, *red);
    device.EndDraw();
    completion();
  }
};

}  // namespace

// A pass that redraws the whole layer changes what its graph reads exactly over the pixels that
// differ from the last pass, row by row, wherever they lie in the row.
TEST_F(LayerTest, ARedrawnLayerChangesTheOutputExactlyWherePixelsDiffer) {
  struct Case {
    std::vector<RectF> before, after;
    // The smallest rectangle around all pixels that differ, with right and bottom exclusive.
    // Shrinking from 190 to 189 changes only column 189; moving a dot from column 5 to column 184
    // gives 5 to 185, with the untouched middle included.
    RectI changed;
  };
  const std::vector<Case> cases = {
      {{}, {{0, 2, 1, 3}}, {0, 2, 1, 3}},
      {{}, {{15, 1, 16, 2}}, {15, 1, 16, 2}},
      {{}, {{16, 1, 17, 2}}, {16, 1, 17, 2}},
      {{}, {{17, 4, 18, 5}}, {17, 4, 18, 5}},
      {{}, {{199, 0, 200, 6}}, {199, 0, 200, 6}},
      {{}, {{0, 0, 200, 1}}, {0, 0, 200, 1}},
      {{{3, 3, 190, 4}}, {{3, 3, 189, 4}}, {189, 3, 190, 4}},
      {{{5, 2, 6, 3}}, {{184, 2, 185, 3}}, {5, 2, 185, 3}},
      {{{30, 1, 60, 3}}, {{30, 1, 60, 3}, {31, 4, 47, 5}}, {31, 4, 47, 5}},
  };
  for (const Case& c : cases) {
    auto wide = std::make_shared<Layer>(FilledImage(context, 200, 6, {0, 0, 0, 0}), false);
    auto brush = std::make_shared<RectanglesBrush>();
    brush->rects = c.before;
    wide->AddBrush(brush);
    const auto first = RenderNow(*wide, context);
    // Read before the second pass, since ChangesOf reports what differs from the version it is
    // given.
    const std::uint64_t before = first->ContentVersion();
    brush->rects = c.after;
    // Assigning the rectangles does not go through the layer, so the redraw is asked for by hand.
    wide->IsDrawNeeded(true);
    const auto second = RenderNow(*wide, context);
    // The saved version belongs to the first output, so the comparison means something only if the
    // same object comes back.
    ASSERT_EQ(second, first) << "the graph is kept";
    EXPECT_EQ(Effect::ChangesOf(second.get(), before, EffectScale{}), c.changed)
        << "to " << c.changed.left << "," << c.changed.top << " " << c.changed.right << "," << c.changed.bottom;
  }
}

// A stroke in progress is drawn whole at every pass, but what the layer's graph reads changes
// only where its pixels did: around the new end, not over the whole stroke.
TEST_F(LayerTest, AGrowingStrokeChangesTheOutputOnlyWhereItGrew) {
  auto wide = std::make_shared<Layer>(FilledImage(context, 200, 60, {0, 0, 0, 0}), false);
  auto brush = Stroke(10, 30, false);
  brush->Add(TouchAt(100, 30));
  wide->AddBrush(brush);
  const auto first = RenderNow(*wide, context);
  const EffectScale scale{};
  const std::uint64_t before = first->ContentVersion();
  brush->Add(TouchAt(120, 45));
  const auto second = RenderNow(*wide, context);
  ASSERT_EQ(second, first) << "the graph is kept";
  const auto changed = Effect::ChangesOf(second.get(), before, scale);
  // Checked before the result is dereferenced below.
  ASSERT_TRUE(changed);
  EXPECT_FALSE(changed->IsEmpty());
  // The stroke already reached x = 100 and its new end is at 120; a change over the whole stroke
  // would start near 10. The margins, 10 on the left and 6 on the right, leave room for the brush
  // size of 4 and soft edges.
  EXPECT_GE(changed->left, 90) << "the stroke's start is untouched";
  EXPECT_LE(changed->right, 126);
  EXPECT_EQ(PixelAt(*Flatten(context, *second, {200, 60}), 120, 45).a, 255);
  // Nothing new drawn: nothing changes.
  const std::uint64_t still = second->ContentVersion();
  const auto third = RenderNow(*wide, context);
  // The result must be present and empty: an empty rectangle says that nothing changed.
  EXPECT_EQ(Effect::ChangesOf(third.get(), still, scale), RectI{});
}
