// Coverage kept as runs and laid again: the bytes FillGeometry and DrawGeometry give, for fills and
// strokes of many shapes, transforms, colours and blends, and nothing laid where it cannot be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/CoverageRuns.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/EllipseGeometry.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/StrokeStyle.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// SamePixels reads exactly this many pixels from both pictures, so it must be given bitmaps of at
// least this size.
constexpr SizeU kSize{64, 48};

// An open two-segment outline, or a closed triangle, as the triangle brushes draw them.
std::shared_ptr<PathGeometry> Triangle(PointF a, PointF b, PointF c, FigureEnd end = FigureEnd::Open) {
  // With the default open end, a stroke has caps at a and c and no line between them; a closed end
  // joins them instead.
  auto geometry = PathGeometry::Create();
  auto sink = geometry->Open();
  sink->BeginFigure(a, FigureBegin::Filled);
  sink->AddLine(b);
  sink->AddLine(c);
  sink->EndFigure(end);
  sink->Close();
  return geometry;
}

// Triangles inside, across every edge and corner of the target, wholly outside it, thin and tiny.
std::vector<std::shared_ptr<Geometry>> Shapes() {
  // The fifth triangle lies over the top left corner: its edge crosses x = 0 at a y of about 4.8.
  // The sixth starts at x = 80, beyond the width of 64, so its runs are empty and must still be
  // accepted.
  return {
      Triangle({3.3f, 4.25f}, {40.6f, 9.1f}, {17.45f, 38.8f}),
      Triangle({-6.2f, 10.3f}, {9.7f, 2.1f}, {4.4f, 30.6f}),
      Triangle({55.1f, -4.4f}, {70.8f, 20.2f}, {50.3f, 13.7f}, FigureEnd::Closed),
      Triangle({20.5f, 40.5f}, {44.25f, 55.5f}, {12.0f, 52.75f}),
      Triangle({-10, -10}, {8.6f, -3.3f}, {-2.2f, 6.9f}),
      Triangle({80, 10}, {95, 20}, {85, 40}),
      Triangle({30.1f, 20.2f}, {60.9f, 21.1f}, {30.3f, 21.6f}),
      Triangle({25.5f, 25.5f}, {26.0f, 25.7f}, {25.6f, 26.1f}),
      EllipseGeometry::Create({{33.4f, 24.6f}, 17.3f, 11.8f}),
  };
}

void Background(DeviceContext& dc) {
  dc.Clear(ColorF{0.92f, 0.88f, 0.81f, 1});
  dc.FillRectangle({20, 0, 45, 48}, *SolidColorBrush::Create({0.1f, 0.5f, 0.3f, 0.6f}));
  dc.FillRectangle({0, 30, 64, 40}, *SolidColorBrush::Create({0, 0, 0, 0}));
}

// The limit of 2 matters to the miter style alone, where it cuts off the points of sharp corners;
// round and bevel joins ignore it.
std::shared_ptr<StrokeStyle> Style(CapStyle cap, LineJoin join) {
  StrokeStyleProperties properties;
  properties.startCap = properties.endCap = properties.dashCap = cap;
  properties.lineJoin = join;
  properties.miterLimit = 2;
  return StrokeStyle::Create(properties);
}

// Every channel of every pixel the same.
::testing::AssertionResult SamePixels(const Bitmap& actual, const Bitmap& expected) {
  // Keeps the largest difference in a single channel and where it was first met, row by row, so
  // that a failure names the worst pixel. Bytes past the end of a row are not looked at.
  int worst = 0;
  std::uint32_t wx = 0, wy = 0;
  for (std::uint32_t y = 0; y < kSize.height; ++y) {
    for (std::uint32_t x = 0; x < kSize.width; ++x) {
      const Bgra a = PixelAt(actual, x, y), e = PixelAt(expected, x, y);
      const int d = std::max({std::abs(a.b - e.b), std::abs(a.g - e.g), std::abs(a.r - e.r), std::abs(a.a - e.a)});
      if (d > worst) {
        worst = d;
        wx = x;
        wy = y;
      }
    }
  }
  if (worst == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "differs by up to " << worst << " at (" << wx << ", " << wy << "): "
                                       << PixelAt(actual, wx, wy) << " against " << PixelAt(expected, wx, wy);
}

}  // namespace

// Runs 6 outlines at 5 places with 2 blends and 3 colours, 180 pairs of pictures. Each picture
// holds the nine shapes drawn over one another, so errors in blending on earlier shapes show too.
TEST(CoverageRunsTest, LaidItGivesTheBytesTheGeometryDrawnGives) {
  const auto round = Style(CapStyle::Round, LineJoin::Round);
  const auto bevel = Style(CapStyle::Square, LineJoin::Bevel);
  const auto miter = Style(CapStyle::Flat, LineJoin::Miter);
  struct Case {
    const char* name;
    float stroke;  // 0 for a fill
    const StrokeStyle* style;
  };
  const Case outlines[] = {
      {"a fill", 0, nullptr},
      {"a hairline with round ends", 1, round.get()},
      {"a wide round stroke", 3.5f, round.get()},
      {"a plain stroke", 1.25f, nullptr},
      {"square caps, bevel joins", 2, bevel.get()},
      {"a thin miter", 0.6f, miter.get()},
  };
  struct Place {
    const char* name;
    Matrix3x2 transform;
    float dpi;
    AntialiasMode antialias;
  };
  const Place places[] = {
      {"as given", Matrix3x2::Identity(), 96, AntialiasMode::PerPrimitive},
      {"moved by a fraction", Matrix3x2::Translation(0.3f, -0.65f), 96, AntialiasMode::PerPrimitive},
      {"turned", Matrix3x2::Rotation(11, {30, 25}), 96, AntialiasMode::PerPrimitive},
      {"at one and a half", Matrix3x2::Translation(0.1f, 0.35f), 144, AntialiasMode::PerPrimitive},
      {"aliased", Matrix3x2::Translation(0.5f, 0.25f), 96, AntialiasMode::Aliased},
  };
  // Opaque, translucent and almost clear. At an alpha of 0.07 the products are small, so a
  // difference in rounding has little to hide behind.
  const ColorF colours[] = {{0.13f, 0.19f, 0.25f, 1}, {1, 0, 0, 0.4f}, {0.8f, 0.6f, 0.1f, 0.07f}};
  const auto shapes = Shapes();
  for (const Case& outline : outlines) {
    SCOPED_TRACE(outline.name);
    for (const Place& place : places) {
      SCOPED_TRACE(place.name);
      for (const PrimitiveBlend blend : {PrimitiveBlend::SourceOver, PrimitiveBlend::Copy}) {
        SCOPED_TRACE(blend == PrimitiveBlend::Copy ? "copy" : "source-over");
        for (const ColorF& colour : colours) {
          SCOPED_TRACE(colour.a);
          const auto brush = SolidColorBrush::Create(colour);
          // Shared by both drawings so that they cannot drift apart. It runs after Background,
          // which therefore keeps the default settings, and before the runs are made, since they
          // hold for the state they were made in.
          const auto set = [&](DeviceContext& dc) {
            dc.SetDpi(place.dpi, place.dpi);
            dc.Transform(place.transform);
            dc.AntialiasMode(place.antialias);
            dc.PrimitiveBlend(blend);
          };
          const auto expected = Drawn(kSize, [&](DeviceContext& dc) {
            Background(dc);
            set(dc);
            for (const auto& shape : shapes) {
              if (outline.stroke > 0)
                dc.DrawGeometry(*shape, *brush, outline.stroke, outline.style);
              else
                dc.FillGeometry(*shape, *brush);
            }
          });
          const auto laid = Drawn(kSize, [&](DeviceContext& dc) {
            Background(dc);
            set(dc);
            for (const auto& shape : shapes) {
              const auto runs = outline.stroke > 0 ? CoverageRuns::Stroke(dc, *shape, outline.stroke, outline.style)
                                                   : CoverageRuns::Fill(dc, *shape);
              // Guards the dereferences below. A fatal assertion leaves just this lambda, so the
              // comparison after it still runs.
              ASSERT_TRUE(runs);
              EXPECT_TRUE(runs->MadeFor(dc));
              // The result tells whether the runs could be laid, not whether a pixel changed: it
              // is true for the triangle outside the target as well.
              EXPECT_TRUE(dc.FillCoverage(*runs, *brush));
            }
          });
          EXPECT_TRUE(SamePixels(*laid, *expected));
        }
      }
    }
  }
}

// Only what the runs cover changes; a row's bytes past its pixels stay as they were.
TEST(CoverageRunsTest, NothingOutsideWhatItCoversIsWritten) {
  const auto target = Bitmap::Create(kSize);
  // The fill covers the whole stride, including the bytes past the last pixel of a row, so that a
  // write there can be noticed.
  std::memset(target->Bits(), 0x5a, std::size_t{target->Stride()} * kSize.height);
  target->MarkDirty();
  // The copy is taken before drawing starts and is the yardstick for each byte outside the covered
  // rectangles.
  const std::vector<std::uint8_t> before(target->Bits(), target->Bits() + std::size_t{target->Stride()} * kSize.height);
  const auto dc = DeviceContext::Create();
  dc->Target(target);
  dc->BeginDraw();
  const auto brush = SolidColorBrush::Create({0, 0, 1, 1});
  std::vector<RectI> covered;
  for (const auto& shape : Shapes()) {
    // A width of 4 pushes the strokes two pixels beyond their outlines, so shapes near an edge
    // would spill over it unless the runs are cut to the target.
    const auto runs = CoverageRuns::Stroke(*dc, *shape, 4, nullptr);
    EXPECT_TRUE(dc->FillCoverage(*runs, *brush));
    // Pixels is a bounding rectangle, so the check is coarse: a stray write inside it would pass
    // here and is left to the comparison with the drawn geometry.
    if (!runs->Pixels().IsEmpty()) covered.push_back(runs->Pixels());
    EXPECT_GE(runs->Pixels().left, 0);
    EXPECT_GE(runs->Pixels().top, 0);
    EXPECT_LE(runs->Pixels().right, std::int32_t(kSize.width));
    EXPECT_LE(runs->Pixels().bottom, std::int32_t(kSize.height));
  }
  dc->EndDraw();
  for (std::uint32_t y = 0; y < kSize.height; ++y) {
    // Counts bytes, not pixels. Past the visible row x is 64 or more, which no covered rectangle
    // reaches because right is at most 64, so those bytes are always compared.
    for (std::uint32_t i = 0; i < target->Stride(); ++i) {
      const std::int32_t x = std::int32_t(i / 4);
      const bool inside = std::any_of(covered.begin(), covered.end(), [&](const RectI& r) {
        return x >= r.left && x < r.right && std::int32_t(y) >= r.top && std::int32_t(y) < r.bottom;
      });
      if (!inside) {
        ASSERT_EQ(target->Bits()[y * target->Stride() + i], before[y * target->Stride() + i]) << x << ", " << y;
      }
    }
  }
}

TEST(CoverageRunsTest, RunsAreMadeForOneTransformTargetAndAntialiasMode) {
  const auto target = Bitmap::Create({40, 30});
  const auto dc = DeviceContext::Create();
  dc->Target(target);
  const auto ring = EllipseGeometry::Create({{20, 15}, 8, 6});
  dc->Transform(Matrix3x2::Translation(0.5f, 0));
  // Needs a target, for its size, but no BeginDraw: making runs draws nothing.
  const auto runs = CoverageRuns::Fill(*dc, *ring);
  EXPECT_TRUE(runs->MadeFor(*dc));
  // Width is 0 for a fill and the stroke width otherwise, so a holder of runs can tell the two
  // apart.
  EXPECT_EQ(runs->Width(), 0);
  EXPECT_EQ(CoverageRuns::Stroke(*dc, *ring, 1.5f, nullptr)->Width(), 1.5f);
  // As with a mask, a whole-pixel move is refused; the runs are tied to their place.
  dc->Transform(Matrix3x2::Translation(1.5f, 0));
  EXPECT_FALSE(runs->MadeFor(*dc)) << "moved";
  dc->Transform(Matrix3x2::Translation(0.5f, 0));
  dc->SetDpi(192, 192);
  EXPECT_FALSE(runs->MadeFor(*dc)) << "another scale";
  dc->SetDpi(96, 96);
  dc->AntialiasMode(AntialiasMode::Aliased);
  EXPECT_FALSE(runs->MadeFor(*dc)) << "aliased";
  dc->AntialiasMode(AntialiasMode::PerPrimitive);
  // The ring spans x 12.5 to 28.5 and y 9 to 21, rounded outwards to whole pixels with no margin
  // added.
  EXPECT_EQ(runs->Pixels(), (RectI{12, 9, 29, 21}));

  // Not laid, and nothing drawn: on a target of another size, or inside a layer or clip.
  const auto brush = SolidColorBrush::Create({1, 0, 0, 1});
  const auto other = Bitmap::Create({41, 30});
  dc->Target(other);
  dc->BeginDraw();
  // A misfit is reported by the return value here, where a CoverageMask throws. The caller must
  // look at it and draw the geometry instead, or the shape is missing.
  EXPECT_FALSE(dc->FillCoverage(*runs, *brush));
  dc->EndDraw();
  EXPECT_EQ(PixelAt(*other, 20, 15), Bgra{});
  dc->Target(target);
  dc->BeginDraw();
  // The clip is as large as the target and would cut nothing, yet its presence alone is enough for
  // a refusal.
  dc->PushAxisAlignedClip({0, 0, 40, 30});
  EXPECT_FALSE(dc->FillCoverage(*runs, *brush));
  dc->PopLayer();
  dc->PushLayer(nullptr, 0.5f);
  EXPECT_FALSE(dc->FillCoverage(*runs, *brush));
  dc->PopLayer();
  dc->EndDraw();
  // Both refusals inside the clip and the layer must have left the bitmap as it was created, fully
  // transparent.
  EXPECT_EQ(PixelAt(*target, 20, 15), Bgra{});
  // Drawing outside BeginDraw is an error in the calling order, so it throws rather than returning
  // false.
  EXPECT_THROW(dc->FillCoverage(*runs, *brush), GraphicsException) << "outside BeginDraw";
}

TEST(CoverageRunsTest, WhatDrawsNothingLaysNothingAndDashesAreLeftToTheGeometry) {
  const auto ring = EllipseGeometry::Create({{20, 15}, 8, 6});
  const auto drawn = Drawn({40, 30}, [&](DeviceContext& dc) {
    const auto brush = SolidColorBrush::Create({1, 0, 0, 1});
    // Zero, negative and not-a-number widths give runs that are empty but not null, so a caller
    // can lay them without a special case.
    for (const float width : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
      const auto runs = CoverageRuns::Stroke(dc, *ring, width, nullptr);
      EXPECT_TRUE(runs->Pixels().IsEmpty()) << width;
      EXPECT_TRUE(dc.FillCoverage(*runs, *brush));
    }
    // A horizontal scale of 0 squeezes the ring to a line without area, so its fill has no pixels
    // to cover.
    dc.Transform(Matrix3x2::Scale(0, 1));
    const auto flat = CoverageRuns::Fill(dc, *ring);
    EXPECT_TRUE(flat->Pixels().IsEmpty());
    EXPECT_TRUE(dc.FillCoverage(*flat, *brush));
    // Back to a transform that gives the ring an area, so the null below is due to the dashes
    // alone.
    dc.Transform(Matrix3x2::Identity());
    StrokeStyleProperties dashed;
    dashed.dashStyle = DashStyle::Dash;
    // Null means that the stroke cannot be kept as runs. It differs from empty runs: here the
    // caller still has something to draw and must use DrawGeometry.
    EXPECT_EQ(CoverageRuns::Stroke(dc, *ring, 1, StrokeStyle::Create(dashed).get()), nullptr);
  });
  for (std::uint32_t y = 0; y < 30; ++y)
    for (std::uint32_t x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(*drawn, x, y), Bgra{});
}

// Many laid in one pass give what they give one by one, in order; one that cannot be laid stops
// the whole pass before anything is drawn.
TEST(CoverageRunsTest, ABatchLaysAsTheCallsOneByOneOrNothing) {
  const auto round = Style(CapStyle::Round, LineJoin::Round);
  const auto shapes = Shapes();
  std::vector<std::shared_ptr<SolidColorBrush>> brushes;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const float f = float(i) / float(shapes.size());
    // Shapes 0, 3 and 6 are translucent and the colours differ, so where shapes overlap a wrong
    // order changes the picture.
    brushes.push_back(SolidColorBrush::Create({f, 1 - f, 0.5f, i % 3 == 0 ? 0.5f : 1}));
  }
  const auto outline = SolidColorBrush::Create({1, 1, 1, 1});
  const Matrix3x2 moved = Matrix3x2::Translation(0.4f, 0.7f);
  // Both pictures come from the same setup and the same list of fills, so the one difference is a
  // single call against a call per entry.
  const auto lay = [&](bool batch) {
    return Drawn(kSize, [&](DeviceContext& dc) {
      Background(dc);
      dc.Transform(moved);
      // Owns the runs while fills holds plain pointers to them, so it must outlive the pass. When
      // the vector grows, the shared pointers move but the runs stay where they are, and the
      // stored addresses remain good.
      std::vector<std::shared_ptr<const CoverageRuns>> kept;
      std::vector<DeviceContext::CoverageFill> fills;
      for (std::size_t i = 0; i < shapes.size(); ++i) {
        kept.push_back(CoverageRuns::Fill(dc, *shapes[i]));
        // Fill and outline alternate, so the outline of one shape may lie under the fill of the
        // next.
        fills.push_back({kept.back().get(), brushes[i].get()});
        kept.push_back(CoverageRuns::Stroke(dc, *shapes[i], 1, round.get()));
        fills.push_back({kept.back().get(), outline.get()});
      }
      if (batch) {
        EXPECT_TRUE(dc.FillCoverage(fills));
      } else {
        for (const auto& fill : fills) EXPECT_TRUE(dc.FillCoverage(*fill.coverage, *fill.brush));
      }
    });
  };
  EXPECT_TRUE(SamePixels(*lay(true), *lay(false)));

  const auto untouched = Drawn(kSize, [&](DeviceContext& dc) { Background(dc); });
  const auto refused = Drawn(kSize, [&](DeviceContext& dc) {
    Background(dc);
    const auto here = CoverageRuns::Fill(dc, *shapes[0]);
    dc.Transform(moved);
    const auto there = CoverageRuns::Fill(dc, *shapes[1]);
    // The entry that fits comes first on purpose. If the batch were checked while being laid, the
    // first shape would already be on the target when the second, made before the move, is
    // refused.
    const DeviceContext::CoverageFill fills[] = {{there.get(), brushes[0].get()}, {here.get(), brushes[1].get()}};
    EXPECT_FALSE(dc.FillCoverage(fills));
    // A null entry is a wrong argument and throws, unlike runs that do not fit, which return
    // false. Again a good entry stands before it, and the comparison below shows that nothing was
    // drawn.
    const DeviceContext::CoverageFill missing[] = {{there.get(), brushes[0].get()}, {nullptr, brushes[1].get()}};
    EXPECT_EQ(CodeOf([&] { dc.FillCoverage(missing); }), std::int32_t(ErrorCode::InvalidArgument));
  });
  EXPECT_TRUE(SamePixels(*refused, *untouched));
}
