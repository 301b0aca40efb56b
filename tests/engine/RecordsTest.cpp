// The small records of the engine: adjustments, sizes and touches.
#include <gtest/gtest.h>

#include "engine/core/AdjustInfo.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

using namespace Inkora;

TEST(RecordsTest, AdjustInfoStartsEmptyAndCopiesIntoItself) {
  AdjustInfo empty;
  // Every adjustment must start at zero, so that a fresh record stands for no adjustment.
  for (float v : {empty.ContrastValue(), empty.BrightnessValue(), empty.HueValue(), empty.SaturationValue(),
                  empty.ShadowValue(), empty.HighlightValue(), empty.TemperatureValue(), empty.TintValue(),
                  empty.SharpenValue(), empty.BlurValue(), empty.VignetteValue(), empty.ColorizeValue(),
                  empty.GrayValue()}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(empty.SourceImage(), nullptr);

  AdjustInfo source;
  // Three different values, so that a copy mixing up these fields would be noticed.
  source.ContrastValue(1);
  source.GrayValue(13);
  source.VignetteValue(11);
  source.SourceImage(std::make_shared<XUImage>());
  AdjustInfo target;
  const auto before = target.Version();
  AdjustInfo& result = target.Copy(source);
  // Copy hands back the target itself, not a temporary.
  EXPECT_EQ(&result, &target);
  EXPECT_EQ(target.ContrastValue(), 1);
  EXPECT_EQ(target.GrayValue(), 13);
  EXPECT_EQ(target.VignetteValue(), 11);
  // Compares pointers: the picture is shared between the records, not duplicated.
  EXPECT_EQ(target.SourceImage(), source.SourceImage());
  EXPECT_GT(target.Version(), before);

  // Copying the same values again, or setting one it holds, changes nothing.
  const auto copied = target.Version();
  // Copy compares before it writes, like the single setters, so repeating it leaves the version
  // where it was.
  target.Copy(source);
  target.GrayValue(13);
  target.SourceImage(source.SourceImage());
  EXPECT_EQ(target.Version(), copied);
  // Replacing 13 by negative zero is a change, so the version has to move on.
  target.GrayValue(-0.0f);
  target.BlurValue(-0.0f);
  EXPECT_GT(target.Version(), copied);

  // The copy constructor carries over the values and shares the same picture.
  const AdjustInfo constructed(source);
  EXPECT_EQ(constructed.GrayValue(), 13);
  EXPECT_EQ(constructed.SourceImage(), source.SourceImage());
}

TEST(RecordsTest, BitmapInfoKeepsItsSizeUntilClosed) {
  BitmapInfo info(640, 480);
  EXPECT_EQ(info.Width(), 640);
  EXPECT_EQ(info.Height(), 480);
  info.Dispose();
  // Closing twice is allowed; only reading the size afterwards throws.
  info.Dispose();
  EXPECT_THROW(info.Width(), Platform::Runtime::ObjectDisposedException);
}

TEST(RecordsTest, ATouchKeepsItsPointAndPressureApart) {
  Touch touch;
  EXPECT_EQ(touch.Point(), (Platform::Graphics::PointF{0, 0}));
  EXPECT_EQ(touch.Pressure(), 0);
  // Point and pressure are set one after the other, each checked against the other's value. These
  // numbers are exact in binary, so plain equality is enough.
  touch.Point({12.5f, -3});
  EXPECT_EQ(touch.Pressure(), 0);
  touch.Pressure(0.75f);
  EXPECT_EQ(touch.Point(), (Platform::Graphics::PointF{12.5f, -3}));
  EXPECT_EQ(touch.Pressure(), 0.75f);
}
