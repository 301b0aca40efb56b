// The clone brush: pixels from elsewhere under a soft stroke.
#include <gtest/gtest.h>

#include "PictureBrushesTestSupport.h"
#include "engine/brushes/CloneBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

class CloneBrushTest : public ::testing::Test {
 protected:
  // A texture whose pixels tell their column: red = x, green = y × 4.
  std::shared_ptr<XUImage> Ramp() {
    std::vector<Bgra> pixels;
    for (int y = 0; y < 48; ++y) {
      // Bgra lists blue first, so this reads blue 0, green y × 4, red x. With 48 rows and 160
      // columns the peaks are 188 and 159, which both fit in a byte.
      for (int x = 0; x < 160; ++x) pixels.push_back({0, y * 4, x, 255});
    }
    return ImageOf(context, 160, pixels);
  }

  // Writes into the fixture's one shared record, so each call also changes the settings behind
  // brushes made earlier. What it does not set, such as TranslateX or SourceImage, stays as the
  // test left it. The default points make a short stroke around (100, 24).
  std::shared_ptr<CloneBrush> Stroke(bool isDraw, float hardness, float opacity,
                                     std::vector<std::pair<float, float>> points = {{100, 24}, {101, 24}}) {
    info->IsDraw(isDraw);
    info->BrushWidth(16);
    info->BrushOpacity(opacity);
    info->BrushHardness(hardness);
    auto brush = std::make_shared<CloneBrush>(info);
    for (auto [x, y] : points) brush->Add(TouchAt(x, y));
    return brush;
  }

  // Members are initialised in this order: Ramp() needs the context, and the record needs the
  // parent layer.
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<Layer> parent = std::make_shared<Layer>(Ramp(), false);
  std::shared_ptr<CloneBrushInfo> info = [this] {
    auto record = std::make_shared<CloneBrushInfo>();
    record->ParentLayer(parent);
    return record;
  }();
};

}  // namespace

TEST_F(CloneBrushTest, IsDrawShowsTheTextureMovedByTheOffset) {
  info->TranslateX(50);
  const auto drawn = DrawInLayer(context, Stroke(true, 0, 1), {160, 48});
  EXPECT_EQ(drawn.completions, 1);
  // Column 100 shows texture column 100 − 50 = 50 as red, and row 24 gives green 24 × 4 = 96. The
  // pixel below works the same way: 96 − 50 = 46 and 20 × 4 = 80.
  EXPECT_EQ(PixelAt(*drawn.picture, 100, 24), (Bgra{0, 96, 50, 255}));
  EXPECT_EQ(PixelAt(*drawn.picture, 96, 20), (Bgra{0, 80, 46, 255}));
  EXPECT_EQ(PixelAt(*drawn.picture, 100, 4).a, 0);  // beyond the stroke
}

TEST_F(CloneBrushTest, SourcePictureAtItsOwnPlace) {
  info->TranslateX(50);  // not used without IsDraw
  info->SourceImage(FilledImage(context, 160, 48, {200, 100, 0, 255}));
  const auto drawn = DrawInLayer(context, Stroke(false, 0, 1), {160, 48});
  EXPECT_EQ(PixelAt(*drawn.picture, 100, 24), (Bgra{200, 100, 0, 255}));

  info->SourceImage(nullptr);
  // Zero completions: when the picture that the chosen mode reads is gone, the draw returns
  // without calling its callback. The same holds below for IsDraw without a parent layer.
  EXPECT_EQ(DrawInLayer(context, Stroke(false, 0, 1), {160, 48}).completions, 0);
  EXPECT_EQ(DrawInLayer(context, Stroke(true, 0, 1), {160, 48}).completions, 1);  // not read with IsDraw
  info->ParentLayer(nullptr);
  EXPECT_EQ(DrawInLayer(context, Stroke(true, 0, 1), {160, 48}).completions, 0);
}

TEST_F(CloneBrushTest, HardnessAndOpacityShapeTheEdge) {
  // Hardness 0: full inside, nothing two pixels beyond the 8-pixel half width.
  const auto hard = DrawInLayer(context, Stroke(true, 0, 1), {160, 48}).picture;
  // Row 30 lies 6 pixels from the centre line at 24, and row 34 lies 10.
  EXPECT_EQ(PixelAt(*hard, 100, 30).a, 255);
  EXPECT_EQ(PixelAt(*hard, 100, 34).a, 0);
  const auto half = DrawInLayer(context, Stroke(true, 0, 0.5f), {160, 48}).picture;
  // Half of 255 is 127.5, so either rounding has to pass.
  EXPECT_NEAR(PixelAt(*half, 100, 24).a, 128, 1);
  const auto soft = DrawInLayer(context, Stroke(true, 4, 1, {{40, 10}, {80, 30}, {120, 14}}), {160, 48}).picture;
  EXPECT_TRUE(MatchesGolden(*soft, "clone_soft", 1));
}
