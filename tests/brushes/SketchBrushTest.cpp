// The sketch brush: placement on the texture, colours, the background, the random polygon clip
// rebuilt at each draw, and the image each draw publishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/brushes/CRuntimeRandom.h"
#include "engine/brushes/SketchBrush.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/storage/MemoryStream.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Copies the characters into the stream without a closing zero, so the stream does not depend on
// the text's lifetime.
std::shared_ptr<Platform::Storage::Stream> SvgText(const std::string& text) {
  return std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A 100 × 50 sketch: one group whose colours the brush sets, a square and a ring in it.
const std::string Sketch =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
    R"(<g><rect x="10" y="10" width="30" height="30"/><circle cx="70" cy="25" r="15"/></g></svg>)";

struct SketchPad {
  // The default fill is fully transparent, so in tests that leave it out an alpha of 0 means that
  // the sketch drew nothing there.
  SketchPad(std::uint32_t w, std::uint32_t h, Bgra fill = {}, const std::string& text = Sketch) : size{w, h} {
    layer = std::make_shared<Layer>(FilledImage(context, w, h, fill), false);
    info->stream(SvgText(text));
    // FromArgb takes alpha, red, green, blue, whereas Bgra starts with blue; this fill is
    // therefore read back as {40, 40, 220, 255}.
    info->colorFill(Color::FromArgb(255, 220, 40, 40));
    info->colorStroke(Color::FromArgb(255, 20, 20, 120));
    info->strokeWidth(4);
    info->colorContext(Color::FromArgb(255, 250, 240, 200));
    layer->AddBrush(brush);
    brush->InProgress(true);  // kept on the layer, drawn at every render
  }
  // Kept apart from the constructor, so that tests can draw before it or change the record first.
  void SetUp() { brush->SetElements(context); }
  std::shared_ptr<Bitmap> Render() { return Flatten(context, *RenderNow(*layer, context), size); }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  SizeU size;
  std::shared_ptr<Layer> layer;
  std::shared_ptr<SketchBrushInfo> info = std::make_shared<SketchBrushInfo>();
  std::shared_ptr<SketchBrush> brush = std::make_shared<SketchBrush>(info);
};

// Looks at direct children only, so the rect inside the sketch's group is not counted for the
// root.
std::size_t ChildrenNamed(const SvgElement& element, const std::string& tag) {
  std::size_t n = 0;
  for (const auto& child : element.Children()) n += child->TagName() == tag;
  return n;
}

}  // namespace

TEST(SketchBrushTest, SetElementsReadsTheSizeAndTheDrawingIsScaledAndShifted) {
  // 2000 / 100 = 20 across and 20 / 50 = 0.4 down: the two axes are stretched independently to
  // fill the layer.
  SketchPad pad(2000, 20);
  pad.SetUp();
  EXPECT_EQ(pad.info->SvgWidth(), 100);
  EXPECT_EQ(pad.info->SvgHeight(), 50);
  // Scale 20 × 0.4: the square covers x 200 … 800.
  auto out = pad.Render();
  // The stroke of 4 adds 2 units on each side, so the square's paint begins at 8 × 20 = 160, just
  // past this pixel.
  EXPECT_EQ(PixelAt(*out, 150, 10).a, 0);
  EXPECT_EQ(PixelAt(*out, 500, 10), (Bgra{40, 40, 220, 255}));
  pad.info->translationX(10);  // 10 % of 2000
  out = pad.Render();
  // The paint now runs from 160 + 200 = 360 to 840 + 200 = 1040. That leaves 300 and 1060 empty,
  // while 900, which was empty before the shift, is filled.
  EXPECT_EQ(PixelAt(*out, 300, 10).a, 0);
  EXPECT_EQ(PixelAt(*out, 700, 10), (Bgra{40, 40, 220, 255}));
  EXPECT_EQ(PixelAt(*out, 900, 10), (Bgra{40, 40, 220, 255}));
  EXPECT_EQ(PixelAt(*out, 1060, 10).a, 0);  // past the square's stroke
}

TEST(SketchBrushTest, TheLayerShowsThroughATransparentSketchOnEveryRender) {
  SketchPad pad(100, 50, {200, 0, 0, 255});
  pad.info->colorFill(Color::FromArgb(0, 0, 160, 0));  // the alpha byte is ignored
  pad.SetUp();
  // Several renders, because a sketch surface that kept its old content or was cleared to an
  // opaque colour would hide the layer's blue.
  for (int render = 0; render < 3; ++render) {
    const auto out = pad.Render();
    EXPECT_EQ(PixelAt(*out, 2, 2), (Bgra{200, 0, 0, 255})) << render;
    EXPECT_EQ(PixelAt(*out, 25, 25), (Bgra{0, 160, 0, 255})) << render;
  }
  pad.info->isFillContext(true);
  // (2, 2) is outside both shapes, so it shows the context colour 250, 240, 200, in Bgra order.
  EXPECT_EQ(PixelAt(*pad.Render(), 2, 2), (Bgra{200, 240, 250, 255}));
}

TEST(SketchBrushTest, EveryDrawPublishesANewSketchImage) {
  SketchPad pad(100, 50);
  pad.SetUp();
  pad.Render();
  // Holding the first image keeps it alive, so the second cannot be given the same address and
  // make the comparison fail by chance.
  const auto first = pad.info->SketchImage();
  ASSERT_TRUE(first);
  pad.Render();
  const auto second = pad.info->SketchImage();
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->GetBitmap()->PixelSize(), (SizeU{100, 50}));
  EXPECT_EQ(second->DpiX(), 96);
  EXPECT_EQ(PixelAt(*second->GetBitmap(), 25, 25), (Bgra{40, 40, 220, 255}));
}

TEST(SketchBrushTest, RandomPolygonsFollowTheGeneratorInOrder) {
  SketchBrushInfo info;
  // The fixed seed makes the sequence, and so the points expected below, repeatable.
  CRuntimeRandom::Seed(1);
  info.GenerateRandom(1);
  const auto& p = info.PolygonAt(0);
  EXPECT_EQ(p[0], (PointF{1, 3}));
  EXPECT_EQ(p[1], (PointF{0.6f, 3.7f}));
  EXPECT_EQ(p[2], (PointF{1.4f, 4.4f}));
  EXPECT_EQ(p[3], (PointF{0, 0}));  // k = 3: the last two keep their values
  EXPECT_EQ(p[4], (PointF{0, 0}));

  info.GenerateRandom(12);  // the table holds 10
  std::vector<SketchBrushInfo::Polygon> before;
  for (std::size_t i = 0; i < 10; ++i) before.push_back(info.PolygonAt(i));
  info.GenerateRandom(3);
  // A count of 3 replaces the first three polygons and leaves the other seven as they were.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(info.PolygonAt(i), before[i]) << i;
  for (std::size_t i = 3; i < 10; ++i) EXPECT_EQ(info.PolygonAt(i), before[i]) << i;
  const auto kept = info.PolygonAt(0);
  // Zero and negative counts leave the table untouched.
  info.GenerateRandom(0);
  info.GenerateRandom(-4);
  EXPECT_EQ(info.PolygonAt(0), kept);

  CRuntimeRandom::Seed(1);
  for (int i = 0; i < 2000; ++i) {
    // Both bounds are included and the results are whole numbers, though the type is float.
    const float v = info.Random(1, 3);
    ASSERT_TRUE(v == 1 || v == 2 || v == 3) << v;
  }
  // The first seed whose first value is the generator's largest gives max + 1.
  std::uint32_t seed = 0;
  // Tries seeds upwards until the first value drawn is Max. The test below would otherwise need a
  // seed written in by hand.
  for (;; ++seed) {
    CRuntimeRandom::Seed(seed);
    if (CRuntimeRandom::Next() == CRuntimeRandom::Max) break;
  }
  // Next has already used up that value, so the generator is seeded again for Random to meet it
  // first.
  CRuntimeRandom::Seed(seed);
  EXPECT_EQ(info.Random(1, 3), 4);
}

TEST(SketchBrushTest, ThePolygonClipIsRebuiltAtEachDrawAndRemovedWhenOff) {
  SketchPad pad(100, 50);
  pad.info->isPolygon(true);
  // With the clip on and no polygons in it, nothing of the drawing is left: the three columns are
  // empty ground, the square and the circle.
  pad.info->countPolygons(0);
  pad.SetUp();
  auto out = pad.Render();
  for (std::uint32_t x : {5u, 25u, 70u}) EXPECT_EQ(PixelAt(*out, x, 25).a, 0) << x;  // all clipped away

  CRuntimeRandom::Seed(1);
  pad.info->GenerateRandom(10);
  pad.info->countPolygons(25);  // at most the table's 10
  // Repeated because every draw rebuilds the clip and the background; if old ones were not
  // removed, the counts below would grow with each render.
  for (int i = 0; i < 10; ++i) pad.Render();
  // Taken by reference and read again after the next render, so the draws must change this root
  // and not replace it.
  const auto& root = *pad.brush->Document()->Root();
  EXPECT_EQ(ChildrenNamed(root, "clipPath"), 1u);
  EXPECT_EQ(ChildrenNamed(root, "rect"), 1u);
  EXPECT_EQ(root.Children()[0]->TagName(), "rect");  // the background lies under the drawing
  EXPECT_EQ(root.Children()[1]->TagName(), "g");
  EXPECT_EQ(root.Children()[2]->TagName(), "clipPath");
  EXPECT_EQ(pad.brush->Document()->FindElementById("clipPath1")->Children().size(), 10u);

  pad.info->isPolygon(false);
  out = pad.Render();
  EXPECT_EQ(ChildrenNamed(root, "clipPath"), 0u);
  EXPECT_EQ(ChildrenNamed(root, "rect"), 0u);
  // The group must lose its reference along with the clipPath, or it would point to an element
  // that no longer exists.
  EXPECT_FALSE(root.FirstChild()->HasAttribute("clip-path"));
  EXPECT_EQ(PixelAt(*out, 25, 25), (Bgra{40, 40, 220, 255}));
  EXPECT_EQ(PixelAt(*out, 70, 25), (Bgra{40, 40, 220, 255}));
}

TEST(SketchBrushTest, Pictures) {
  // Polygon points are in units of the sketch's larger side (100 here); a drawing scaled down in
  // its own transform brings them onto the picture.
  const std::string scaled =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><g transform="scale(0.15)">)svg"
      R"svg(<rect x="20" y="20" width="600" height="280"/><circle cx="330" cy="160" r="120"/></g></svg>)svg";
  // The clip shares the group's scale of 0.15: a point (1, 3) stands for (100, 300) and lands at
  // (15, 45), within the 100 × 50 sketch.
  for (bool clipped : {false, true}) {
    SketchPad pad(64, 32, {90, 90, 90, 255}, clipped ? scaled : Sketch);
    pad.info->isPolygon(clipped);
    pad.info->countPolygons(4);
    // Seeded in each round before GenerateRandom, so the clipped picture does not depend on what
    // ran earlier.
    CRuntimeRandom::Seed(1);
    pad.info->GenerateRandom(4);
    pad.SetUp();
    EXPECT_TRUE(MatchesGolden(*pad.Render(), clipped ? "sketch_clipped" : "sketch_recoloured"));
  }
}

TEST(SketchBrushTest, BadDocumentsAndEarlyDrawsEndInADefinedNothing) {
  // Before SetElements.
  SketchPad early(20, 10, {1, 2, 3, 255});
  EXPECT_EQ(PixelAt(*early.Render(), 5, 5), (Bgra{1, 2, 3, 255}));
  // A root without a usable width or height.
  for (const std::string text : {R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)",
                                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="24px" height="0"><g/></svg>)"}) {
    // SetElements accepts these documents without throwing, and the draw that follows has no size
    // to scale by. It must still complete once.
    SketchPad pad(20, 10, {1, 2, 3, 255}, text);
    pad.SetUp();
    int completions = 0;
    pad.brush->Draw(DrawingContext::CloneContext(*pad.context, pad.context->CreateBitmapOfSize(20, 10)),
                    [&] { ++completions; });
    EXPECT_EQ(completions, 1) << text;
  }
  // A refused document.
  SketchPad refused(20, 10, {}, "<svg><unclosed></svg>");
  EXPECT_THROW(refused.SetUp(), GraphicsException);
  // The size stays 0 after the refusal, so no half-read values are left in the record.
  EXPECT_EQ(refused.info->SvgWidth(), 0);
}
