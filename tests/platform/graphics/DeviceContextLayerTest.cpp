/*
 * Checks how layers clip and fade what is drawn between PushLayer and PopLayer. A push fixes the
 * mask under the current transform, inner layers intersect with outer ones, and the opacity
 * applies to the content of the layer as a whole when it is composed. The tests paint opaque red
 * and probe single pixels, so full red, half red and nothing tell the cases apart. Pushes and pops
 * must balance between BeginDraw and EndDraw, and the last test follows what happens when they do
 * not.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

const Bgra kRed{0, 0, 255, 255};
const Bgra kNone{};

// The triangle below the diagonal of the square (0, 0)–(size, size).
std::shared_ptr<PathGeometry> LowerTriangle(float size) {
  // With y pointing down, a point is inside where y is greater than x. The closing edge, which
  // EndFigure adds, is the diagonal itself.
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure({0, 0}, FigureBegin::Filled);
  sink->AddLine({0, size});
  sink->AddLine({size, size});
  sink->EndFigure(FigureEnd::Closed);
  sink->Close();
  return path;
}

}  // namespace

TEST(DeviceContextLayerTest, ClipStaysWhereTheTransformPlacedIt) {
  const auto red = SolidColorBrush::Create({1, 0, 0, 1});
  const auto picture = Drawn({16, 8}, [&](DeviceContext& dc) {
    // The triangle now occupies columns 8 to 16. Pixel (9, 6) has its centre at (1.5, 6.5) in the
    // triangle's own coordinates and is inside, while (14, 1) becomes (6.5, 1.5) and lies above
    // the diagonal.
    dc.Transform(Matrix3x2::Translation(8, 0));
    dc.PushLayer(LowerTriangle(8).get());
    dc.Transform(Matrix3x2::Identity());  // moving on does not move the clip
    dc.FillRectangle({0, 0, 16, 8}, *red);
    dc.PopLayer();
  });
  EXPECT_EQ(PixelAt(*picture, 9, 6), kRed);   // inside the triangle
  EXPECT_EQ(PixelAt(*picture, 14, 1), kNone);  // above its diagonal
  EXPECT_EQ(PixelAt(*picture, 3, 6), kNone);   // left of where it was placed
}

TEST(DeviceContextLayerTest, NestedLayersIntersectAndComposeOnce) {
  const auto red = SolidColorBrush::Create({1, 0, 0, 1});
  const auto picture = Drawn({8, 8}, [&](DeviceContext& dc) {
    // The outer clip reaches from 0 to 6 and the inner one from 2 to 8, so only columns 2 to 5 can
    // be painted.
    dc.PushLayer(RectangleGeometry::Create({0, 0, 6, 8}).get(), 0.5f);
    dc.PushLayer(RectangleGeometry::Create({2, 0, 8, 8}).get());
    // Two overlapping opaque fills: inside the half-opaque layer they are one coverage.
    dc.FillRectangle({0, 0, 5, 8}, *red);
    // Column 4 lies in both fills. Opacity applied once gives 128, whereas applying it to each
    // fill would build up to about 191.
    dc.FillRectangle({3, 0, 8, 8}, *red);
    dc.PopLayer();
    dc.PopLayer();
    dc.FillRectangle({7, 7, 8, 8}, *red);  // after the pops, nothing is clipped
  });
  EXPECT_EQ(PixelAt(*picture, 1, 1), kNone);  // outside the inner clip
  EXPECT_TRUE(Near(PixelAt(*picture, 4, 1), {0, 0, 128, 128}, 1)) << PixelAt(*picture, 4, 1);
  EXPECT_EQ(PixelAt(*picture, 6, 1), kNone);  // outside the outer clip
  EXPECT_EQ(PixelAt(*picture, 7, 7), kRed);
}

TEST(DeviceContextLayerTest, SeveralMasksClipToTheirUnion) {
  const auto red = SolidColorBrush::Create({1, 0, 0, 1});
  // Two overlapping squares and a ring whose hole the alternate rule leaves open.
  const auto left = RectangleGeometry::Create({0, 0, 4, 4});
  const auto right = RectangleGeometry::Create({2, 2, 6, 6});
  auto ring = PathGeometry::Create();
  {
    auto sink = ring->Open();
    // Both squares are traced in the same direction, so the winding rule would count the inner one
    // twice and fill it. The alternate rule sees an even count there and leaves the hole.
    sink->SetFillMode(FillMode::Alternate);
    for (const RectF& r : {RectF{8, 0, 16, 8}, RectF{10, 2, 14, 6}}) {
      sink->BeginFigure({r.left, r.top}, FigureBegin::Filled);
      sink->AddLines(std::vector<PointF>{{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
      sink->EndFigure(FigureEnd::Closed);
    }
    sink->Close();
  }
  // These are plain pointers, so left, right and ring have to stay alive while the masks are used.
  const Geometry* masks[] = {left.get(), right.get(), ring.get()};
  const auto picture = Drawn({16, 8}, [&](DeviceContext& dc) {
    dc.PushLayer(masks, 0.5f);
    dc.FillRectangle({0, 0, 16, 8}, *red);
    dc.PopLayer();
  });
  const Bgra half{0, 0, 128, 128};
  // One point in the first square only, one in both, one in the second only and one in the band of
  // the ring. The shared point (3, 3) gets the same half coverage as the others, so masks are
  // united and not added up.
  for (const PointU p : {PointU{1, 1}, PointU{3, 3}, PointU{5, 5}, PointU{9, 1}}) {
    EXPECT_TRUE(Near(PixelAt(*picture, p.x, p.y), half, 1)) << p.x << "," << p.y;
  }
  // The first two points lie within the bounding box of the two squares but in neither square, and
  // the third lies in the hole of the ring.
  for (const PointU p : {PointU{5, 1}, PointU{1, 5}, PointU{12, 4}}) {
    EXPECT_EQ(PixelAt(*picture, p.x, p.y), kNone) << p.x << "," << p.y;
  }
  // No mask at all lets nothing through.
  const auto nothing = Drawn({4, 4}, [&](DeviceContext& dc) {
    dc.PushLayer(std::span<const Geometry* const>());
    dc.FillRectangle({0, 0, 4, 4}, *red);
    dc.PopLayer();
  });
  EXPECT_EQ(PixelAt(*nothing, 1, 1), kNone);
}

TEST(DeviceContextLayerTest, ClearInsideALayerReplacesOnlyWhatTheClipLetsThrough) {
  const auto picture = Drawn({8, 4}, [&](DeviceContext& dc) {
    dc.Clear(ColorF{1, 0, 0, 1});
    dc.PushLayer(RectangleGeometry::Create({0, 0, 4, 4}).get());
    // Clear without a colour means transparent. It reaches columns 0 to 3 only, and the red to
    // their right has to survive the pop.
    dc.Clear();
    dc.PopLayer();
  });
  EXPECT_EQ(PixelAt(*picture, 1, 1), kNone);
  EXPECT_EQ(PixelAt(*picture, 6, 1), kRed);
}

TEST(DeviceContextLayerTest, UnbalancedUseFailsWithoutLosingDrawing) {
  const auto red = SolidColorBrush::Create({1, 0, 0, 1});
  const auto target = Bitmap::Create({4, 4});
  auto context = DeviceContext::Create();
  context->Target(target);
  // A layer can be pushed only while drawing, and below, popping with no layer open fails with the
  // same code.
  EXPECT_EQ(CodeOf([&] { context->PushLayer(nullptr); }), ErrorCode::WrongState);
  context->BeginDraw();
  EXPECT_EQ(CodeOf([&] { context->PopLayer(); }), ErrorCode::WrongState);
  context->PushLayer(RectangleGeometry::Create({0, 0, 2, 4}).get(), 0.5f);
  // The target may not be exchanged while a layer is open, although it may between BeginDraw and
  // EndDraw otherwise.
  EXPECT_EQ(CodeOf([&] { context->Target(Bitmap::Create({4, 4})); }), ErrorCode::WrongState);
  // A failed call inside the layer keeps its clip and its opacity for the calls that follow.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(CodeOf([&] { context->FillRectangle({0, 0, nan, 4}, *red); }),
            ErrorCode::InvalidArgument);
  context->FillRectangle({0, 0, 4, 4}, *red);
  // EndDraw reports the open layer but still finishes: drawing has ended, and the content of the
  // layer has reached the target with its clip and half opacity, as the two pixels below show.
  EXPECT_EQ(CodeOf([&] { context->EndDraw(); }), ErrorCode::WrongState);
  EXPECT_FALSE(context->IsDrawing());
  EXPECT_TRUE(Near(PixelAt(*target, 1, 1), {0, 0, 128, 128}, 1)) << PixelAt(*target, 1, 1);
  EXPECT_EQ(PixelAt(*target, 3, 1), kNone);
  // The context is usable again.
  context->BeginDraw();
  // Column 3 lies outside the clip of the layer left open before, so red here proves that no clip
  // survives into the next drawing.
  context->FillRectangle({3, 0, 4, 4}, *red);
  context->EndDraw();
  EXPECT_EQ(PixelAt(*target, 3, 1), kRed);
}
