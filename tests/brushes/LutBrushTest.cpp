/*
 * Draws a small gradient picture through colour tables and compares the result pixel by pixel. The
 * record carries the picture and the tables to the brush and brings the result image back, so a
 * test sets its inputs there before it draws. The canvas starts out green, which tells a replaced
 * layer from one left alone. The fixture's Draw runs the brush once and returns the number of
 * completions: 1 for a finished draw, 0 while the picture is still loading.
 */
#include "engine/brushes/LutBrush.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/runtime/Exceptions.h"
#include "tools/effect-tables/EffectTables.h"

namespace Inkora {
namespace {

using namespace Inkora::Testing;
using namespace Platform::Graphics::Testing;
using Platform::Graphics::Bitmap;

constexpr std::uint32_t W = 24, H = 16;

// An unknown name throws, so a misspelt table stops the test. The bytes are copied out because the
// generated picture ends with this scope.
std::vector<std::uint8_t> Table(std::string_view name) {
  for (const auto& table : LumivaTools::Tables())
    if (table.name == name) {
      const auto pixels = LumivaTools::MakeTable(table.function);
      return {pixels.Bytes().begin(), pixels.Bytes().end()};
    }
  throw std::logic_error("no such table");
}

// The channels have to stay within a byte: the largest products are 23 · 10 = 230 and 15 · 15 =
// 225, so W may grow to 26 and H to 18 before one passes 255. Blue rises along x while red falls,
// so a swap of the two shows.
std::vector<Bgra> PicturePixels() {
  std::vector<Bgra> pixels;
  for (std::uint32_t y = 0; y < H; ++y)
    for (std::uint32_t x = 0; x < W; ++x) pixels.push_back({int(x * 10), int(y * 15), int(255 - x * 10), 255});
  return pixels;
}

// Reports the first pixel that is off and stops, rather than up to 24 · 16 = 384 of them. It
// returns false as well, so the caller's own check fails and names the place.
bool AllNear(const Bitmap& bitmap, const std::function<Bgra(std::uint32_t, std::uint32_t)>& expected, int tolerance) {
  for (std::uint32_t y = 0; y < H; ++y)
    for (std::uint32_t x = 0; x < W; ++x)
      if (!Near(PixelAt(bitmap, x, y), expected(x, y), tolerance)) {
        ADD_FAILURE() << x << ", " << y << ": " << PixelAt(bitmap, x, y) << " against " << expected(x, y);
        return false;
      }
  return true;
}

class LutBrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    info->SourceImage(ImageOf(engine, W, pixels));
    // The layer's earlier content: filter mode replaces it, thumbnail mode leaves it.
    auto device = context->CreateDeviceContext(canvas);
    device->BeginDraw();
    device->Clear(Platform::Graphics::ColorF{0, 1, 0, 1});
    device->EndDraw();
  }

  int Draw() {
    int completions = 0;
    brush->Draw(context, [&] { ++completions; });
    return completions;
  }

  Bgra Source(std::uint32_t x, std::uint32_t y) const { return pixels[y * W + x]; }

  // The order matters, since members initialise as declared: canvas needs engine, context needs
  // both, and brush needs info.
  std::shared_ptr<DrawingContext> engine = std::make_shared<DrawingContext>();
  std::shared_ptr<Bitmap> canvas = engine->CreateBitmapOfSize(W, H);
  std::shared_ptr<DrawingContext> context = DrawingContext::CloneContext(*engine, canvas);
  std::vector<Bgra> pixels = PicturePixels();
  std::shared_ptr<EffectBrushInfo> info = std::make_shared<EffectBrushInfo>();
  std::shared_ptr<LutBrush> brush = std::make_shared<LutBrush>(info);
};

}  // namespace

TEST_F(LutBrushTest, TheIdentityTableLeavesThePictureUnchanged) {
  info->DecodedPng(Table("identity"));
  EXPECT_EQ(Draw(), 1);
  EXPECT_TRUE(AllNear(*canvas, [&](auto x, auto y) { return Source(x, y); }, 1));
  // The result goes to the record as well as to the canvas, and both must match the picture.
  ASSERT_TRUE(info->EffectImage());
  EXPECT_TRUE(AllNear(*info->EffectImage()->GetBitmap(), [&](auto x, auto y) { return Source(x, y); }, 1));
}

TEST_F(LutBrushTest, ATableSwappingRedAndBlueSwapsThem) {
  info->DecodedPng(Table("swap-red-blue"));
  Draw();
  EXPECT_TRUE(AllNear(*canvas, [&](auto x, auto y) {
    const Bgra p = Source(x, y);
    return Bgra{p.r, p.g, p.b, p.a};
  }, 1));
}

// Only what changed is redone, and the picture drawn always follows the inputs.
TEST_F(LutBrushTest, ANewTableOrNewPicturePixelsAreAlwaysShown) {
  info->DecodedPng(Table("identity"));
  Draw();
  info->DecodedPng(Table("invert"));
  Draw();
  EXPECT_TRUE(AllNear(*canvas, [&](auto x, auto y) {
    const Bgra p = Source(x, y);
    return Bgra{255 - p.b, 255 - p.g, 255 - p.r, 255};
  }, 1));
  std::vector<std::uint8_t> red;
  for (std::size_t i = 0; i < pixels.size(); ++i) red.insert(red.end(), {0, 0, 255, 255});
  // The same XUImage gets new pixels, so a brush that compared only the image pointer would go on
  // showing the old picture. Red, {0, 0, 255}, inverts to {255, 255, 0}.
  info->SourceImage()->SetSource(engine, red, std::int32_t(W), std::int32_t(H));
  Draw();
  EXPECT_TRUE(AllNear(*canvas, [](auto, auto) { return Bgra{255, 255, 0, 255}; }, 1));
  // After DXDispose everything is made again, to the same picture.
  brush->DXDispose();
  info->DecodedPng(Table("identity"));
  EXPECT_EQ(Draw(), 1);
  EXPECT_TRUE(AllNear(*canvas, [](auto, auto) { return Bgra{0, 0, 255, 255}; }, 1));
}

TEST_F(LutBrushTest, AShortTableIsRefusedAndNothingChanges) {
  auto earlier = std::make_shared<XUImage>();
  info->EffectImage(earlier);
  // One byte short. The length has to be checked before anything is written: the canvas stays
  // exactly green and the record keeps its earlier image.
  info->DecodedPng(std::vector<std::uint8_t>(LutBrush::TableBytes - 1, 128));
  EXPECT_THROW(Draw(), Platform::Runtime::ArgumentException);
  EXPECT_TRUE(AllNear(*canvas, [](auto, auto) { return Bgra{0, 255, 0, 255}; }, 0));
  EXPECT_EQ(info->EffectImage(), earlier);
}

TEST_F(LutBrushTest, ThumbnailsGoToDrawLutInOrderAndLeaveTheLayerAlone) {
  info->DrawThumbnails(true);
  const char* tables[] = {"identity", "invert", "swap-red-blue"};
  for (const char* name : tables) info->AddToBuffer(Table(name));
  std::vector<std::pair<std::int32_t, std::shared_ptr<XUImage>>> calls;
  info->drawLut([&](std::int32_t index, std::shared_ptr<XUImage> image) { calls.emplace_back(index, image); });
  EXPECT_EQ(Draw(), 1);
  ASSERT_EQ(calls.size(), 3u);
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(calls[std::size_t(i)].first, i);
  // A separate image per table: if one were reused, the thumbnails handed out earlier would change
  // with the next. The record ends up with the last one.
  EXPECT_NE(calls[0].second, calls[1].second);
  EXPECT_NE(calls[1].second, calls[2].second);
  EXPECT_EQ(info->EffectImage(), calls[2].second);
  EXPECT_TRUE(AllNear(*calls[0].second->GetBitmap(), [&](auto x, auto y) { return Source(x, y); }, 1));
  EXPECT_TRUE(AllNear(*calls[1].second->GetBitmap(), [&](auto x, auto y) {
    const Bgra p = Source(x, y);
    return Bgra{255 - p.b, 255 - p.g, 255 - p.r, 255};
  }, 1));
  EXPECT_TRUE(AllNear(*canvas, [](auto, auto) { return Bgra{0, 255, 0, 255}; }, 0));
}

TEST_F(LutBrushTest, ThumbnailModeSkipsShortBuffersAndRunsWithoutADelegate) {
  info->DrawThumbnails(true);
  std::vector<std::int32_t> indexes;
  EXPECT_EQ(Draw(), 1);  // an empty list: no call
  info->drawLut([&](std::int32_t index, std::shared_ptr<XUImage>) { indexes.push_back(index); });
  EXPECT_EQ(Draw(), 1);
  EXPECT_TRUE(indexes.empty());
  info->AddToBuffer(Table("identity"));
  // The short table is passed over without an error, unlike in filter mode, and the others keep
  // their place in the list as their index: 0 and 2, not 0 and 1.
  info->AddToBuffer(std::vector<std::uint8_t>(1000, 7));
  info->AddToBuffer(Table("invert"));
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 2}));
  info->drawLut(nullptr);
  // Cleared so that the image found below must come from this draw, which still makes its
  // thumbnails with no delegate to receive them.
  info->EffectImage(nullptr);
  EXPECT_EQ(Draw(), 1);
  EXPECT_TRUE(info->EffectImage());
  EXPECT_TRUE(AllNear(*canvas, [](auto, auto) { return Bgra{0, 255, 0, 255}; }, 0));
}

// A picture still loading: asked for once, nothing drawn, no completion; then drawn.
TEST_F(LutBrushTest, APictureLoadedOnRequestIsWaitedFor) {
  auto picture = std::make_shared<XUImage>();
  int requests = 0;
  UImageLoadedHandler pending;
  picture->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    ++requests;
    pending = std::move(loaded);
  });
  info->SourceImage(picture);
  info->DecodedPng(Table("identity"));
  // The draws below go straight to the canvas; the layer is here so that the late load has one to
  // ask for a frame.
  auto layer = std::make_shared<Layer>(FilledImage(engine, W, H, Bgra{0, 0, 0, 0}), false);
  layer->AddBrush(brush);
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(AllNear(*canvas, [](auto, auto) { return Bgra{0, 255, 0, 255}; }, 0));
  auto loaded = ImageOf(engine, W, pixels);
  picture->SetSource(engine, std::span<const std::uint8_t>(loaded->GetBitmap()->Bits(), W * H * 4), std::int32_t(W), std::int32_t(H));
  layer->IsDrawNeeded(false);
  pending(engine, picture);
  EXPECT_TRUE(layer->IsDrawNeeded());  // the late load asks for a frame
  EXPECT_EQ(Draw(), 1);
  EXPECT_TRUE(AllNear(*canvas, [&](auto x, auto y) { return Source(x, y); }, 1));
}

TEST_F(LutBrushTest, APictureThatCannotLoadIsAnError) {
  // No pixels and no load handler: waiting could not help, so the draw throws rather than end
  // without a completion.
  info->SourceImage(std::make_shared<XUImage>());
  info->DecodedPng(Table("identity"));
  EXPECT_EQ(MessageOf([&] { Draw(); }), "Bitmap was null");
}

}  // namespace Inkora
