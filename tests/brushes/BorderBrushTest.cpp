// The border brush: a picture in a frame of two bands.
#include <gtest/gtest.h>

#include "PictureBrushesTestSupport.h"
#include "engine/brushes/BorderBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

class BorderBrushTest : public ::testing::Test {
 protected:
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  // 48 × 40: margin min(⌊8.8⌋, ⌊20 − 4⌋) = 8; the layer is the picture plus the margin each side.
  std::shared_ptr<XUImage> picture = ScenePicture(context, 48, 40);
  static constexpr SizeU Layer{64, 56};
};

}  // namespace

TEST_F(BorderBrushTest, SizesFromTheMargin) {
  auto brush = std::make_shared<BorderBrush>(FilledImage(context, 400, 300, {10, 20, 30, 255}));
  EXPECT_EQ(brush->GetMax(), 70);
  brush->SetInnerSize(40);  // overwritten by the first draw
  brush->SetRadius(10);
  EXPECT_EQ(brush->Radius(), 15);
  EXPECT_EQ(DrawInLayer(context, brush, {540, 440}).completions, 1);
  EXPECT_EQ(brush->InnerSize(), 8.75f);
  EXPECT_EQ(brush->OuterSize(), 17.5f);
  EXPECT_EQ(brush->Radius(), 0);
  EXPECT_EQ(brush->TranslateX(), 43.75f);
  EXPECT_EQ(brush->TranslateY(), 43.75f);
  EXPECT_EQ(brush->GetWidth(), 400);
  EXPECT_EQ(brush->GetHeigth(), 300);
  brush->IsOpacityMode(true);
  EXPECT_EQ(brush->TranslateX(), 52.5f);
  brush->SetInnerSize(40);
  EXPECT_EQ(brush->InnerSize(), 14);

  EXPECT_EQ(MessageOf([&] { BorderBrush none(std::make_shared<XUImage>()); }), "Bitmap was null");
}

TEST_F(BorderBrushTest, Pictures) {
  struct Case {
    std::string golden;
    std::function<void(BorderBrush&)> style;  // after the first draw
  };
  const std::vector<Case> cases = {
      // Red inner band (the top byte ignored), blue outer band, square corners.
      {"border_plain", [](BorderBrush& b) {
         b.SetInnerColor(0x12FF0000);
         b.SetOuterColor(0x0000FF);
       }},
      // Corners of radius 10 on the picture, 10 + i ÷ 2 on the inner band, at half opacity.
      {"border_round", [](BorderBrush& b) {
         b.SetRadius(50);
         b.SetOpacity(50);
       }},
      // The inner band over the picture's edge, the outer band straddling it.
      {"border_opacity_mode", [](BorderBrush& b) {
         b.IsOpacityMode(true);
         b.SetInnerColor(0xFFFF00);
         b.SetInnerSize(60);
       }},
  };
  for (const auto& c : cases) {
    auto brush = std::make_shared<BorderBrush>(picture);
    DrawInLayer(context, brush, Layer);
    c.style(*brush);
    EXPECT_TRUE(MatchesGolden(*DrawInLayer(context, brush, Layer).picture, c.golden, 1)) << c.golden;
  }
}

TEST_F(BorderBrushTest, EachBrushRebuildsAtItsOwnFirstDraw) {
  auto first = std::make_shared<BorderBrush>(picture);
  auto second = std::make_shared<BorderBrush>(FilledImage(context, 48, 40, {0, 255, 0, 255}));
  const auto secondDrawn = DrawInLayer(context, second, Layer).picture;
  const auto firstDrawn = DrawInLayer(context, first, Layer).picture;
  EXPECT_EQ(PixelAt(*secondDrawn, 32, 28), (Bgra{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(*firstDrawn, 32, 28), PixelAt(*picture->GetBitmap(), 24, 20));
}

TEST_F(BorderBrushTest, DrawnAgainAfterDXDisposeWithTheUsersValues) {
  auto brush = std::make_shared<BorderBrush>(picture);
  DrawInLayer(context, brush, Layer);
  brush->SetRadius(50);
  brush->SetOpacity(50);
  const auto before = DrawInLayer(context, brush, Layer).picture;
  brush->DXDispose();
  const auto after = DrawInLayer(context, brush, Layer).picture;
  EXPECT_EQ(brush->Radius(), 10);
  EXPECT_EQ(LargestDifference(*before, *after), 0);
  EXPECT_TRUE(MatchesGolden(*after, "border_round", 1));
}
