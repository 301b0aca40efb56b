// Coverage rasterised once and painted through whole-pixel clips: the same bytes as the fill or
// stroke drawn unclipped, whichever clips.
#include <gtest/gtest.h>

#include <vector>

#include "TestPictures.h"
#include "platform/graphics/CoverageMask.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/EllipseGeometry.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// The tiled clip lists below add up to exactly this size, so changing it means changing them too.
constexpr SizeU kSize{70, 50};

// A lens, a triangle and a thin sliver, at fractional places.
std::shared_ptr<PathGeometry> Shapes() {
  // The three figures share one geometry, so a single mask has to hold separate areas with gaps
  // between them.
  auto geometry = PathGeometry::Create();
  auto sink = geometry->Open();
  sink->SetFillMode(FillMode::Winding);
  sink->BeginFigure({3.3f, 20.25f}, FigureBegin::Filled);
  sink->AddBezier({{12.1f, 1.7f}, {30.6f, 2.2f}, {41.4f, 19.9f}});
  sink->AddBezier({{30.2f, 36.3f}, {14.7f, 37.1f}, {3.3f, 20.25f}});
  sink->EndFigure(FigureEnd::Closed);
  sink->BeginFigure({36.7f, 30.1f}, FigureBegin::Filled);
  sink->AddLine({60.35f, 33.8f});
  sink->AddLine({44.2f, 47.6f});
  sink->EndFigure(FigureEnd::Closed);
  // The sliver is 0.9 units high at its left end and narrows to a point, so at plain scale its
  // pixels are only partly covered.
  sink->BeginFigure({50.05f, 2.5f}, FigureBegin::Filled);
  sink->AddLine({66.9f, 3.1f});
  sink->AddLine({50.05f, 3.4f});
  sink->EndFigure(FigureEnd::Closed);
  sink->Close();
  return geometry;
}

// The translucent band from x = 20 to 45 gives the shapes two different backdrops, so wrong
// blending shows as well as wrong coverage.
void Background(DeviceContext& dc) {
  dc.Clear(ColorF{0.92f, 0.88f, 0.81f, 1});
  dc.FillRectangle({20, 0, 45, 50}, *SolidColorBrush::Create({0.1f, 0.5f, 0.3f, 0.6f}));
}

}  // namespace

// For each case and outline, one direct drawing is the expected picture, and the same mask is then
// painted through the different clip lists and compared with it.
TEST(CoverageMaskTest, PaintedThroughAnyWholePixelClipsItGivesTheUnclippedBytes) {
  const auto shapes = Shapes();
  const auto ring = EllipseGeometry::Create({{33.4f, 24.6f}, 17.3f, 11.8f});
  struct Case {
    const char* name;
    Matrix3x2 transform;
    float dpi;
    ColorF color;
    float stroke;  // 0 for a fill
  };
  // At 144 dpi a unit is one and a half pixels. In the last case the scale of one half and the 192
  // dpi cancel out, so the outline keeps its plain size while both settings differ from the
  // defaults.
  const Case cases[] = {
      {"an opaque fill", Matrix3x2::Translation(0.3f, 0.6f), 96, {0.13f, 0.19f, 0.25f, 1}, 0},
      {"a translucent fill", Matrix3x2::Translation(1.45f, -0.2f), 96, {0.8f, 0.2f, 0.1f, 0.7f}, 0},
      {"at one and a half", Matrix3x2::Translation(0.1f, 0.35f), 144, {0.13f, 0.19f, 0.25f, 1}, 0},
      {"turned", Matrix3x2::Rotation(7, {30, 25}), 96, {0.4f, 0.1f, 0.6f, 1}, 0},
      {"an opaque stroke", Matrix3x2::Translation(0.55f, 0.25f), 96, {0, 0, 0, 1}, 2.5f},
      {"a translucent stroke at two", Matrix3x2::Translation(0.5f, 0.75f) * Matrix3x2::Scale(0.5f, 0.5f), 192,
       {0, 0, 0, 0.6f}, 1.5f},
  };
  // Clips in device pixels: none, tiles of a few sizes, one that cuts the shapes anywhere.
  const std::vector<std::vector<RectF>> clippings = {
      {},
      {{0, 0, 32, 32}, {32, 0, 70, 32}, {0, 32, 32, 50}, {32, 32, 70, 50}},
      {{0, 0, 17, 50}, {17, 0, 70, 13}, {17, 13, 70, 50}},
      {{23, 9, 24, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto brush = SolidColorBrush::Create(c.color);
    for (const Geometry* geometry : {static_cast<const Geometry*>(shapes.get()), static_cast<const Geometry*>(ring.get())}) {
      const auto expected = Drawn(kSize, [&](DeviceContext& dc) {
        Background(dc);
        // Set after the background, so the case's scale and transform affect the outline alone.
        dc.SetDpi(c.dpi, c.dpi);
        dc.Transform(c.transform);
        if (c.stroke > 0)
          dc.DrawGeometry(*geometry, *brush, c.stroke);
        else
          dc.FillGeometry(*geometry, *brush);
      });
      // Declared outside the clip loop so that the mask made for the first list can serve the
      // later drawings too, which is the reuse under test.
      std::shared_ptr<CoverageMask> kept;
      for (const auto& clips : clippings) {
        const auto drawn = Drawn(kSize, [&](DeviceContext& dc) {
          Background(dc);
          dc.SetDpi(c.dpi, c.dpi);
          dc.Transform(c.transform);
          // MadeFor decides whether the kept mask still fits this context, outline and stroke
          // width; if not, a new one replaces it.
          if (!kept || !kept->MadeFor(dc, *geometry, c.stroke))
            kept = c.stroke > 0 ? CoverageMask::Stroke(dc, *geometry, c.stroke) : CoverageMask::Fill(dc, *geometry);
          const auto paint = [&] { dc.FillCoverage(*kept, *brush); };
          if (clips.empty()) paint();
          for (const RectF& clip : clips) {
            // The clips are in device pixels, so they are pushed at 96 dpi with no transform. The
            // case's own settings must be back before paint, because the mask was made for those.
            dc.SetDpi(96, 96);
            dc.Transform(Matrix3x2::Identity());
            dc.PushAxisAlignedClip(clip);
            dc.SetDpi(c.dpi, c.dpi);
            dc.Transform(c.transform);
            paint();
            dc.PopLayer();
          }
        });
        // The single clip is one pixel wide and high, so the rest of the picture is bare
        // background and a comparison of the whole would fail.
        if (clips.size() == 1) {
          // Only that pixel is painted; it is the unclipped drawing's.
          EXPECT_EQ(PixelAt(*drawn, 23, 9), PixelAt(*expected, 23, 9));
        } else {
          // The tiles meet without overlapping. An overlap would blend a translucent colour twice
          // on the same pixels and break the equality.
          EXPECT_TRUE(SameBytes(*drawn, *expected)) << clips.size() << " clips";
        }
      }
    }
  }
}

TEST(CoverageMaskTest, AMaskIsMadeForOneTransformTargetAndOutline) {
  const auto target = Bitmap::Create({40, 30});
  const auto dc = DeviceContext::Create();
  dc->Target(target);
  dc->BeginDraw();
  const auto ring = EllipseGeometry::Create({{20, 15}, 8, 6});
  dc->Transform(Matrix3x2::Translation(0.5f, 0));
  // The mask records the state of the context at this moment; the checks below change one thing at
  // a time and put it back before the next.
  const auto mask = CoverageMask::Fill(*dc, *ring);
  EXPECT_TRUE(mask->MadeFor(*dc, *ring));
  EXPECT_FALSE(mask->MadeFor(*dc, *ring, 1)) << "a stroke";
  EXPECT_FALSE(mask->MadeFor(*dc, *EllipseGeometry::Create({{20, 15}, 8, 6.5f}))) << "another outline";
  // Outlines are compared by their shape, not by object, so an equal ellipse made anew is
  // accepted.
  EXPECT_TRUE(mask->MadeFor(*dc, *EllipseGeometry::Create({{20, 15}, 8, 6}))) << "the same outline anew";
  // Even a move by one whole pixel is refused: the mask's pixels have a fixed place on the target.
  dc->Transform(Matrix3x2::Translation(1.5f, 0));
  EXPECT_FALSE(mask->MadeFor(*dc)) << "moved";
  dc->Transform(Matrix3x2::Translation(0.5f, 0));
  dc->SetDpi(192, 192);
  EXPECT_FALSE(mask->MadeFor(*dc)) << "another scale";
  dc->SetDpi(96, 96);
  dc->AntialiasMode(AntialiasMode::Aliased);
  EXPECT_FALSE(mask->MadeFor(*dc)) << "aliased";
  dc->AntialiasMode(AntialiasMode::PerPrimitive);
  // The ring spans x 12.5 to 28.5 and y 9 to 21. Rounded outwards that is (12,9)-(29,21), and the
  // mask keeps one more pixel on each side.
  EXPECT_EQ(mask->Pixels(), (RectI{11, 8, 30, 22}));
  dc->EndDraw();

  // Laid on a target of another size, it fails and draws nothing.
  const auto other = Bitmap::Create({41, 30});
  // One pixel wider than the mask's target is enough for a refusal, though the ring would fit.
  dc->Target(other);
  dc->BeginDraw();
  EXPECT_THROW(dc->FillCoverage(*mask, *SolidColorBrush::Create({1, 0, 0, 1})), GraphicsException);
  dc->EndDraw();
  EXPECT_EQ(PixelAt(*other, 20, 15), Bgra{});
}
