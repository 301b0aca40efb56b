// The blur brush, and the pictures that brushes wait for while they load.
#include <gtest/gtest.h>

#include "PictureBrushesTestSupport.h"
#include "engine/brushes/BlurBrush.h"
#include "engine/brushes/CloneBrush.h"
#include "engine/brushes/ColorBrush.h"
#include "engine/brushes/GradientMaskBrush.h"
#include "engine/brushes/RunOutBrush.h"
#include "engine/brushes/TinyPlanetBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Gives each test its own drawing context and a 64 × 48 scene picture made on that context.
class BlurBrushTest : public ::testing::Test {
 protected:
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<XUImage> picture = ScenePicture(context, 64, 48);
};

}  // namespace

// With no blur set, the brush has to reproduce its source exactly. The layer starts with a fill of
// its own, so a difference of 0 also shows that the fill was cleared first.
TEST_F(BlurBrushTest, BlurZeroDrawsTheSourceOverAClearedLayer) {
  auto brush = std::make_shared<BlurBrush>(picture);
  EXPECT_EQ(DrawInLayer(context, brush, {64, 48}).completions, 0);  // no touch
  brush->Add(TouchAt(1, 1));
  const auto drawn = DrawInLayer(context, brush, {64, 48}, {0, 0, 255, 255});
  EXPECT_EQ(drawn.completions, 1);
  EXPECT_EQ(LargestDifference(*drawn.picture, *picture->GetBitmap()), 0);

  // The same brush is drawn again, so a blur set after the first draw has to take effect at the
  // next one.
  brush->SetBlur(3);
  EXPECT_TRUE(MatchesGolden(*DrawInLayer(context, brush, {64, 48}).picture, "blur_sigma3", 1));
}

// Each brush made by `make` around a picture loaded on request: the layer presents its frame
// and keeps the brush, the picture is asked for once, a load without a bitmap raises nothing,
// and the frame after the load draws the brush.
TEST_F(BlurBrushTest, BrushesWaitForAPictureLoadedOnRequest) {
  using Make = std::function<std::shared_ptr<Inkora::Brush>(const std::shared_ptr<XUImage>&, const std::shared_ptr<Layer>&)>;
  // The settings make each brush leave something visible at the touch point (32, 24), which the
  // last check of the loop reads. A brush added here needs settings that do the same.
  const std::vector<std::pair<std::string, Make>> brushes = {
      {"blur", [](const std::shared_ptr<XUImage>& image, const std::shared_ptr<Layer>&) {
         return std::make_shared<BlurBrush>(image);
       }},
      {"colour", [](const std::shared_ptr<XUImage>& image, const std::shared_ptr<Layer>&) {
         auto info = std::make_shared<ColorBrushInfo>();
         info->SaturationValue(1);
         info->SourceImage(image);
         return std::make_shared<ColorBrush>(info);
       }},
      {"clone", [](const std::shared_ptr<XUImage>& image, const std::shared_ptr<Layer>& layer) {
         auto info = std::make_shared<CloneBrushInfo>();
         info->BrushWidth(20);
         info->BrushOpacity(1);
         // This brush also needs the layer it paints on, which is why every maker is handed one.
         info->ParentLayer(layer);
         info->SourceImage(image);
         return std::make_shared<CloneBrush>(info);
       }},
      {"run-out", [](const std::shared_ptr<XUImage>& image, const std::shared_ptr<Layer>&) {
         auto brush = std::make_shared<RunOutBrush>();
         // The size is passed separately, as the image has no bitmap to measure yet.
         brush->SetTexture(image, std::make_shared<BitmapInfo>(64, 48));
         return brush;
       }},
      {"gradient mask", [](const std::shared_ptr<XUImage>& image, const std::shared_ptr<Layer>&) {
         auto info = std::make_shared<GradientInfo>();
         info->SourceImage(image);
         info->m_radiusCoefficient(100);
         info->m_effectMode(true);
         return std::make_shared<GradientMaskBrush>(info);
       }},
      {"tiny planet", [](const std::shared_ptr<XUImage>& image, const std::shared_ptr<Layer>&) {
         auto brush = std::make_shared<TinyPlanetBrush>();
         brush->SetTexture(image, std::make_shared<BitmapInfo>(64, 48));
         brush->SetValues(20, 0, 0, 0, 0, 50);
         return brush;
       }},
  };
  for (const auto& [name, make] : brushes) {
    SCOPED_TRACE(name);
    // A new source for each brush starts the request count at zero and keeps one brush's load from
    // serving the next.
    PictureOnRequest source(context);
    auto layer = std::make_shared<Layer>(FilledImage(context, 64, 48, {0, 0, 0, 0}), false);
    auto brush = make(source.image, layer);
    layer->AddBrush(brush);
    brush->Add(TouchAt(32, 24));
    // The stroke is ended before the first frame, so the brush stays in the layer just because its
    // picture is missing.
    brush->End();
    const auto frame = [&] { return Flatten(context, *RenderNow(*layer, context), {64, 48}); };
    frame();
    // The second frame comes while the first request is still open and must not ask again.
    frame();
    EXPECT_EQ(source.requests, 1);
    EXPECT_EQ(layer->Brushes().size(), 1u);
    // The flag is cleared by hand, so that the checks below show whether finishing the load sets
    // it.
    layer->IsDrawNeeded(false);
    source.Finish(nullptr);  // no bitmap: still loading
    EXPECT_FALSE(layer->IsDrawNeeded());
    frame();
    // The load that brought no bitmap has closed the first request, so the next frame asks a
    // second time.
    EXPECT_EQ(source.requests, 2);
    source.Finish(picture);
    // The arriving bitmap has to ask for a frame itself, since no further touch will come to cause
    // one.
    EXPECT_TRUE(layer->IsDrawNeeded());
    const auto drawn = frame();
    // Once drawn, the ended brush leaves the layer, and its paint stays in the picture.
    EXPECT_TRUE(layer->Brushes().empty());
    EXPECT_GT(PixelAt(*drawn, 32, 24).a, 0);
  }
}

// This image has neither a bitmap nor anything to load one from, so waiting would not end. The
// brush can still be made and touched, and the error comes at the draw.
TEST_F(BlurBrushTest, PictureThatCannotBeLoadedRaises) {
  auto brush = std::make_shared<BlurBrush>(std::make_shared<XUImage>());
  brush->Add(TouchAt(1, 1));
  EXPECT_EQ(MessageOf([&] { DrawInLayer(context, brush, {8, 8}); }), "Bitmap was null");
}
