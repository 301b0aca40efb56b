// The stroke protocol of every brush and the simple brush that draws round dots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineTestSupport.h"
#include "engine/brushes/SimpleBrush.h"
#include "platform/runtime/Exceptions.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::PixelAt;

// Each sector spans 60 degrees. For 90, 90 / 60 = 1.5 lies halfway through the second, where red
// falls from 1 to 0 while green stays full, giving 0.5, 1, 0. Both ends of the range are red;
// anything outside it, NaN included, gives white.
TEST(BrushTest, HueToRgbBySector) {
  const std::vector<std::pair<double, ColorF>> cases = {
      {0, {1, 0, 0, 1}},          {90, {0.5f, 1, 0, 1}},   {180, {0, 1, 1, 1}},
      {300, {1, 0, 1, 1}},        {360, {1, 0, 0, 1}},     {-1, {1, 1, 1, 1}},
      {360.5, {1, 1, 1, 1}},      {std::numeric_limits<double>::quiet_NaN(), {1, 1, 1, 1}},
  };
  for (const auto& [hue, colour] : cases) EXPECT_EQ(Inkora::Brush::HueToRgb(hue), colour) << hue;
}

TEST(BrushTest, StrokeCallsMarkTheParentLayerOnly) {
  auto layer = std::make_shared<Layer>();
  auto brush = std::make_shared<Inkora::Brush>();
  brush->End();  // detached: only the brush changes
  EXPECT_FALSE(brush->InProgress());
  EXPECT_THROW(brush->Add(nullptr), Platform::Runtime::ArgumentNullException);

  layer->AddBrush(brush);
  EXPECT_EQ(brush->Parent(), layer);
  // The order matters: the checks after the loop rely on End and then ClearTouches having run
  // last.
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"Add", [&] { brush->Add(TouchAt(1, 2)); }},
      {"End", [&] { brush->End(); }},
      {"ClearTouches", [&] { brush->ClearTouches(); }},
  };
  for (const auto& [name, call] : calls) {
    // Cleared before each call, so that a mark left by the previous one cannot pass for this
    // one's.
    layer->IsDrawNeeded(false);
    call();
    EXPECT_TRUE(layer->IsDrawNeeded()) << name;
  }
  EXPECT_TRUE(brush->Touches().empty());
  EXPECT_FALSE(brush->InProgress());  // ClearTouches leaves it as End set it
}

namespace {

// The fields build on one another from top to bottom, so their order must stay: the engine makes
// the canvas, and the cloned context draws into it.
class SimpleBrushTest : public ::testing::Test {
 protected:
  std::shared_ptr<DrawingContext> engine = std::make_shared<DrawingContext>();
  std::shared_ptr<Bitmap> canvas = engine->CreateBitmapOfSize(60, 40);
  std::shared_ptr<DrawingContext> context = DrawingContext::CloneContext(*engine, canvas);

  // Returns how often Draw reported completion. The callback holds a reference to a local, so Draw
  // has to call it before returning.
  int DrawCounting(SimpleBrush& brush) {
    int completions = 0;
    brush.Draw(context, [&] { ++completions; });
    return completions;
  }
};

}  // namespace

TEST_F(SimpleBrushTest, DashesFollowTheSpacingWhenItChangesAfterADraw) {
  SimpleBrush brush;
  brush.SetSpacing(35);
  EXPECT_EQ(DrawCounting(brush), 1);  // no touch: nothing drawn, still completed
  ASSERT_TRUE(brush.StrokeStyle());
  // The dash has length zero and leaves a dot; the gap is spacing / 70 in multiples of the brush
  // size. So 35 gives 0.5 and 140 gives 2.
  EXPECT_EQ(brush.StrokeStyle()->Dashes(), (std::vector<float>{0, 0.5f}));
  brush.SetSpacing(140);
  DrawCounting(brush);
  EXPECT_EQ(brush.StrokeStyle()->Dashes(), (std::vector<float>{0, 2}));

  // Drawn solid first, then spaced: the second stroke shows the gaps.
  SimpleBrush line;
  line.SetProperties(6, Platform::Graphics::Color::FromArgb(255, 0, 0, 255), 1);
  line.Add(TouchAt(5, 20));
  line.Add(TouchAt(55, 20));
  DrawCounting(line);
  EXPECT_EQ(PixelAt(*canvas, 11, 20).a, 255);
  line.SetSpacing(140);
  // Copies an empty bitmap over the canvas; without it the solid stroke would still fill the gaps
  // checked below.
  canvas->CopyFromBitmap({0, 0}, *engine->CreateBitmapOfSize(60, 40));
  DrawCounting(line);
  EXPECT_EQ(PixelAt(*canvas, 17, 20).a, 255);
  EXPECT_EQ(PixelAt(*canvas, 11, 20).a, 0);

  SimpleBrush none;
  none.SetSpacing(0);
  // Drawn along y = 10, clear of the stroke left at y = 20.
  none.Add(TouchAt(10, 10));
  none.Add(TouchAt(50, 10));
  EXPECT_EQ(DrawCounting(none), 1);
  EXPECT_EQ(none.StrokeStyle()->Dashes(), (std::vector<float>{0, 0}));
  EXPECT_EQ(PixelAt(*canvas, 30, 10).a, 255);  // no gap: a solid line
}

// Two touches at one point make a path without length, leaving a round dot of radius 5: 3 pixels
// from the centre is painted, 6 pixels is not.
TEST_F(SimpleBrushTest, OneTouchIsADotOfTheBrushSize) {
  SimpleBrush brush;
  brush.SetProperties(10, Platform::Graphics::Color::FromArgb(255, 255, 0, 0), 1);
  brush.Add(TouchAt(20, 20));
  brush.Add(TouchAt(20, 20));
  EXPECT_EQ(DrawCounting(brush), 1);
  EXPECT_EQ(PixelAt(*canvas, 20, 20), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(PixelAt(*canvas, 23, 20).a, 255);
  EXPECT_EQ(PixelAt(*canvas, 26, 20).a, 0);
  EXPECT_EQ(PixelAt(*canvas, 20, 14).a, 0);
}

TEST_F(SimpleBrushTest, SpacedDotsLeaveGaps) {
  SimpleBrush brush;
  brush.SetProperties(6, Platform::Graphics::Color::FromArgb(255, 0, 0, 255), 140);  // centres 12 apart
  brush.Add(TouchAt(5, 20));
  brush.Add(TouchAt(55, 20));
  DrawCounting(brush);
  // Dots of radius 3 sit every 12 pixels from 5 on, so the first covers 2 to 8 and the second 14
  // to 20. The gaps are sampled midway, at 11 and so on.
  for (int x : {5, 17, 29, 41, 53}) EXPECT_EQ(PixelAt(*canvas, x, 20).a, 255) << x;
  for (int x : {11, 23, 35, 47}) EXPECT_EQ(PixelAt(*canvas, x, 20).a, 0) << x;
}

TEST_F(SimpleBrushTest, OtherModesDrawNothingButComplete) {
  SimpleBrush brush;
  brush.BrushDrawMode(1);
  brush.Add(TouchAt(20, 20));
  EXPECT_EQ(DrawCounting(brush), 1);
  EXPECT_EQ(PixelAt(*canvas, 20, 20).a, 0);
  // The completion is called without a check for an empty function, even in a mode that draws
  // nothing, so callers must always pass one.
  EXPECT_THROW(brush.Draw(context, {}), std::bad_function_call);
}

TEST_F(SimpleBrushTest, ColourBytesAndClosing) {
  SimpleBrush brush;
  brush.SetColor(Platform::Graphics::Color::FromArgb(128, 255, 0, 0));
  EXPECT_EQ(brush.Color(), (ColorF{1, 0, 0, 128 / 255.0f}));
  brush.Dispose();
  // A second Dispose is harmless, but afterwards setters and getters alike throw.
  brush.Dispose();
  EXPECT_THROW(brush.SetSize(3), Platform::Runtime::ObjectDisposedException);
  EXPECT_THROW(brush.BrushDrawMode(), Platform::Runtime::ObjectDisposedException);
}
