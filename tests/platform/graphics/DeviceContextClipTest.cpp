/*
 * Draws small pictures through an axis-aligned clip and reads single rows back as text, one
 * character a pixel, to see what the clip let through. The transform in force at the push places
 * the clip, later transforms leave it alone, and PopLayer ends it just as it ends a layer. Nested
 * with a layer, the two clips intersect, and Clear obeys the result.
 */
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

const Bgra kClipRed{0, 0, 255, 255};
const Bgra kClipNone{};

// Which pixels of a row were painted: 'x' or '.'.
std::string Row(const Bitmap& bitmap, std::uint32_t y) {
  std::string row;
  for (std::uint32_t x = 0; x < bitmap.PixelSize().width; ++x) row += PixelAt(bitmap, x, y) == kClipRed ? 'x' : '.';
  return row;
}

}  // namespace

TEST(DeviceContextClipTest, AnAxisAlignedClipCoversWholeDevicePixelsUnderTheTransform) {
  const auto red = SolidColorBrush::Create({1, 0, 0, 1});
  struct Case {
    Matrix3x2 transform;
    RectF clip;
    const char* row;  // row 3
  };
  // In the second case 2.5 to 5.25 widens to pixels 2 to 6. Scaling by two turns 1 to 2 into 2 to
  // 4, and the shift by three turns 0 to 2 into 3 to 5.
  const Case cases[] = {
      {Matrix3x2::Identity(), {2, 1, 6, 5}, "..xxxx.."},
      {Matrix3x2::Identity(), {2.5f, 1, 5.25f, 5}, "..xxxx.."},  // out to whole pixels
      {Matrix3x2::Scale(2, 2), {1, 1, 2, 3}, "..xx...."},
      {Matrix3x2::Translation(3, 0), {0, 0, 2, 8}, "...xx..."},
  };
  for (const Case& c : cases) {
    const auto picture = Drawn({8, 8}, [&](DeviceContext& dc) {
      dc.Transform(c.transform);
      dc.PushAxisAlignedClip(c.clip);
      // Back to identity, so the fill covers the whole target and only the clip can limit what is
      // painted.
      dc.Transform(Matrix3x2::Identity());
      dc.FillRectangle({0, 0, 8, 8}, *red);
      dc.PopLayer();
      // Popped: no clip any more.
      dc.FillRectangle({0, 7, 8, 8}, *red);
    });
    EXPECT_EQ(Row(*picture, 3), c.row) << c.clip.left;
    EXPECT_EQ(Row(*picture, 7), "xxxxxxxx");
  }
}

TEST(DeviceContextClipTest, AnAxisAlignedClipNestsWithLayersAndLimitsClear) {
  const auto red = SolidColorBrush::Create({1, 0, 0, 1});
  const auto picture = Drawn({8, 8}, [&](DeviceContext& dc) {
    dc.FillRectangle({0, 0, 8, 8}, *red);
    dc.PushAxisAlignedClip({1, 1, 7, 7});
    dc.PushLayer(RectangleGeometry::Create({0, 0, 4, 8}).get());
    // The clip from 1 to 7 and the layer from 0 to 4 leave columns 1 to 3, so row 3 keeps its red
    // at column 0 and from column 4 on.
    dc.Clear();
    dc.PopLayer();
    dc.PopLayer();
  });
  EXPECT_EQ(Row(*picture, 0), "xxxxxxxx");
  EXPECT_EQ(Row(*picture, 3), "x...xxxx");
  EXPECT_EQ(PixelAt(*picture, 2, 3), kClipNone);
  EXPECT_THROW(Drawn({4, 4}, [](DeviceContext& dc) { dc.PushAxisAlignedClip({0, 0, INFINITY, 1}); }), GraphicsException);
}
