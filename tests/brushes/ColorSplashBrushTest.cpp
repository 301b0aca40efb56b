// The colour splash brush: picked hues kept in colour, the rest grey or sepia.
#include <gtest/gtest.h>

#include "PictureBrushesTestSupport.h"
#include "engine/brushes/ColorSplashBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Runtime::ArgumentOutOfRangeException;

namespace {

class ColorSplashBrushTest : public ::testing::Test {
 protected:
  // Red, green and blue columns over a scene.
  std::shared_ptr<XUImage> Texture() {
    auto image = ScenePicture(context, 64, 48);
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 3; ++x) {
        // Column 0 is red, column 1 green and column 2 blue. The bytes go in as blue, green, red,
        // alpha.
        const std::uint8_t b = x == 2 ? 255 : 0, g = x == 1 ? 255 : 0, r = x == 0 ? 255 : 0;
        stripes.insert(stripes.end(), {b, g, r, 255});
      }
    }
    // Three pixels of 4 bytes make the row pitch of 12. The rest of the scene stays as it was.
    image->GetBitmap()->CopyFromMemory(RectU{0, 0, 3, 8}, stripes, 12);
    return image;
  }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<ColorSplashBrush> brush =
      std::make_shared<ColorSplashBrush>(context, std::make_shared<DrawBrushInfo>());
};

}  // namespace

TEST_F(ColorSplashBrushTest, PicksGiveHuesAndRangesWrap) {
  brush->SetTexture(Texture(), context);
  // The fractions show that coordinates are cut, not rounded: 1.9 has to read column 1, while
  // rounding would read the blue column 2.
  const std::vector<std::pair<float, float>> picks = {{0, 0}, {1.9f, 3}, {2, 7.5f}};
  // Hues are fractions of the full circle: red 0, green a third, blue two thirds.
  const std::vector<float> hues = {0, 1 / 3.0f, 2 / 3.0f};
  for (int i = 0; i < 3; ++i) {
    brush->ColorPixelCoordinate(context, picks[i].first, picks[i].second, i);
    EXPECT_NEAR(brush->Hue(i), hues[i], 1e-6) << i;
  }
  // GetG and GetB tell the pixel picked last, here the blue one.
  EXPECT_EQ(brush->GetG(), 0);
  EXPECT_EQ(brush->GetB(), 255);

  brush->ColorPixelCoordinate(context, 0, 0, 0);
  brush->SetValues(0, 0, 0, 0, 0, 0, 0);
  brush->SetEffectMinProps(0, 0.2f, 0);  // hue 0 − 0.2 wraps to 0.8
  EXPECT_NEAR(brush->RangeValue(0), 0.8f, 1e-6);
  // Six range slots (0 to 5) and three picks (0 to 2) exist; both calls go one past the end.
  EXPECT_THROW(brush->SetEffectMinProps(6, 0.1f, 0), ArgumentOutOfRangeException);
  EXPECT_THROW(brush->SetEffectMaxProps(0, 0.1f, 3), ArgumentOutOfRangeException);

  // The arguments come as min and max pairs, but the slots hold the minima first: 0.1, 0.2 and 0.3
  // land in slots 0, 3 and 1.
  brush->SetValues(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 2);
  EXPECT_EQ(brush->RangeValue(0), 0.1f);  // min 1
  EXPECT_EQ(brush->RangeValue(1), 0.3f);  // min 2
  EXPECT_EQ(brush->RangeValue(3), 0.2f);  // max 1
  // Resetting from colour 1 empties slots 1 and 2 to −1. Slot 3, the maximum of colour 0,
  // survives, so the effect stays on until ResetColors.
  brush->ResetColor(1, context);
  EXPECT_EQ(brush->RangeValue(1), -1);
  EXPECT_EQ(brush->RangeValue(2), -1);
  EXPECT_EQ(brush->RangeValue(3), 0.2f);
  EXPECT_TRUE(brush->IsEffectOn());
  brush->ResetColors(context);
  EXPECT_FALSE(brush->IsEffectOn());
  EXPECT_EQ(brush->RangeValue(5), -1);
}

TEST_F(ColorSplashBrushTest, MinAndMaxWrapAroundTheHueCircle) {
  // A picked hue of 0.1 and of 0.9, from pixels of those hues.
  auto image = ImageOf(context, 2, {{0, 153, 255, 255}, {153, 0, 255, 255}});
  brush->SetTexture(image, context);
  brush->ColorPixelCoordinate(context, 0, 0, 0);
  brush->ColorPixelCoordinate(context, 1, 0, 1);
  ASSERT_NEAR(brush->Hue(0), 0.1f, 1e-6);
  ASSERT_NEAR(brush->Hue(1), 0.9f, 1e-6);
  brush->SetEffectMinProps(0, 0.2f, 0);
  // 0.1 − 0.2 = −0.1, which wraps to 0.9. The maximum below goes over the other end: 0.9 + 0.2 =
  // 1.1 becomes 0.1.
  EXPECT_NEAR(brush->RangeValue(0), 0.9f, 1e-6);
  brush->SetEffectMaxProps(3, 0.2f, 1);
  EXPECT_NEAR(brush->RangeValue(3), 0.1f, 1e-6);
}

TEST_F(ColorSplashBrushTest, PickOutsideTheTextureChangesNothing) {
  EXPECT_THROW(brush->ColorPixelCoordinate(context, 0, 0), ArgumentOutOfRangeException);  // no texture
  brush->SetTexture(Texture(), context);
  // A valid green pick comes first, so that the refused picks have a hue and a colour they could
  // wrongly overwrite.
  brush->ColorPixelCoordinate(context, 1, 1, 1);
  const float hue = brush->Hue(1);
  // 64 and 48 are the first column and row past the edges.
  for (auto [x, y] : std::vector<std::pair<float, float>>{{64, 0}, {0, 48}, {-1, 0}, {0, -1.5f}, {1e9f, 1}}) {
    EXPECT_THROW(brush->ColorPixelCoordinate(context, x, y, 1), ArgumentOutOfRangeException) << x << "," << y;
  }
  EXPECT_EQ(brush->Hue(1), hue);
  EXPECT_EQ(brush->GetG(), 255);
}

TEST_F(ColorSplashBrushTest, WithoutTextureDrawsNothingAndStillCompletes) {
  brush->Add(TouchAt(1, 1));
  const auto drawn = DrawInLayer(context, brush, {8, 8}, {0, 0, 255, 255});
  EXPECT_EQ(drawn.completions, 1);
  // The draw uses up its touches even though it has no picture to show, and the layer keeps its
  // red.
  EXPECT_TRUE(brush->Touches().empty());
  EXPECT_EQ(Platform::Graphics::Testing::PixelAt(*drawn.picture, 4, 4), (Bgra{0, 0, 255, 255}));
}

TEST_F(ColorSplashBrushTest, Pictures) {
  auto texture = Texture();
  brush->SetTexture(texture, context);
  EXPECT_TRUE(MatchesGolden(*DrawInLayer(context, brush, {64, 48}).picture, "splash_off", 0));
  brush->ColorPixelCoordinate(context, 0, 0, 0);  // red kept
  // Empties all slots before the two calls below set a band for pick 0. Around hue 0 it runs from
  // 0.95 over the wrap to 0.05.
  brush->SetValues(-1, -1, -1, -1, -1, -1, 1);
  brush->SetEffectMinProps(0, 0.05f, 0);
  brush->SetEffectMaxProps(3, 0.05f, 0);
  EXPECT_TRUE(MatchesGolden(*DrawInLayer(context, brush, {64, 48}).picture, "splash_red", 1));

  for (const auto& [mode, golden] : std::vector<std::pair<float, std::string>>{{1, "splash_grey"}, {2, "splash_sepia"}}) {
    // A new transparent destination for each mode, so the second picture cannot show remains of
    // the first.
    auto destination = FilledImage(context, 64, 48, {0, 0, 0, 0});
    brush->GrayScaleOrSepia(context, destination, mode);
    EXPECT_TRUE(MatchesGolden(*destination->GetBitmap(), golden, 1)) << golden;
  }
}
