// The collage cell and the window frame: a photo placed by a transform and cut to an SVG shape.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/brushes/CollageEffectBrush.h"
#include "engine/brushes/TemplateBrush.h"
#include "platform/graphics/SvgElement.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// A photo whose every pixel tells where it came from: blue = x, green = y, opaque.
std::shared_ptr<XUImage> Photo(const std::shared_ptr<DrawingContext>& context, int w, int h) {
  // The pixels go in row by row from the top, and ImageOf below is given the width alone, so each
  // row must be complete. The coordinates wrap at 256: x = 1900 gives blue 108, so a colour tells
  // its place modulo 256 on larger photos.
  std::vector<Bgra> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back({x % 256, y % 256, 128, 255});
  }
  return ImageOf(context, w, pixels);
}

// Draws the layer through RenderNow and flattens the outcome to one bitmap of the given size, so
// that single pixels can be read from it.
std::shared_ptr<Bitmap> Render(Layer& layer, const std::shared_ptr<DrawingContext>& context, SizeU size) {
  return Flatten(context, *RenderNow(layer, context), size);
}

// Compares within a thousandth because turns and flips go through floating-point arithmetic; the
// text tells which of several calls in a test failed.
void ExpectMaps(const Matrix3x2& m, PointF from, PointF to, const std::string& what) {
  const PointF p = m.TransformPoint(from);
  EXPECT_NEAR(p.x, to.x, 1e-3) << what;
  EXPECT_NEAR(p.y, to.y, 1e-3) << what;
}

// A layer of w × h and a brush over a record that holds a photo of that size.
template <class Info, class ShapeBrush>
struct PhotoPad {
  // The body runs after the member initialisers below, so context, info and brush exist by then.
  // The photo is set before CreateBitmaps, which needs its pixels; setting another photo later
  // drops those bitmaps again.
  PhotoPad(int w, int h) : size{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)} {
    // The opaque dark grey can be told from both the photo, whose red is 128, and a cleared pixel,
    // whose alpha is 0.
    layer = std::make_shared<Layer>(FilledImage(context, size.width, size.height, {9, 9, 9, 255}), false);
    info->XuImage(Photo(context, w, h));
    info->CreateBitmaps(context);
    layer->AddBrush(brush);
  }
  // The leading :: reaches the free function, which this member's own name would otherwise hide.
  std::shared_ptr<Bitmap> Render() { return ::Render(*layer, context, size); }
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  SizeU size;
  std::shared_ptr<Layer> layer;
  std::shared_ptr<Info> info = std::make_shared<Info>();
  // Members are built in the order of declaration, so this line must stay below info, which it
  // takes as its argument.
  std::shared_ptr<ShapeBrush> brush = std::make_shared<ShapeBrush>(info);
};
using CollagePad = PhotoPad<CollageBrushInfo, CollageEffectBrush>;
using WindowPad = PhotoPad<TemplateBrushInfo, TemplateBrush>;

}  // namespace

TEST(CollageBrushTest, PlacementScalesAboutTheCentreAndFlips) {
  CollageBrushInfo info;
  EXPECT_EQ(info.ScaleX(), 1);
  EXPECT_EQ(info.ScaleY(), 1);
  EXPECT_EQ(info.TranslationX(), 0);
  EXPECT_EQ(info.CenterY(), 0);
  EXPECT_EQ(info.SvgPath(), "");
  EXPECT_FALSE(info.XuImage());
  EXPECT_TRUE(info.Placement().IsIdentity());

  // Each flip is a toggle, so two of the same kind cancel out and leave the identity.
  info.FlipVertical();
  info.FlipVertical();
  EXPECT_TRUE(info.Placement().IsIdentity());

  info.ScaleX(2);
  info.CenterX(100);
  ExpectMaps(info.Placement(), {100, 7}, {100, 7}, "centre stays");
  // The distance from the centre is doubled: 100 + 2 × (150 − 100) = 200. With ScaleY at 1, y
  // keeps its 7.
  ExpectMaps(info.Placement(), {150, 7}, {200, 7}, "150 goes to 200");

  CollageBrushInfo flipped;
  flipped.CenterX(50);
  flipped.CenterY(50);
  flipped.TranslationX(10);
  flipped.FlipVertical();
  // 10 to the left, then half a turn about (50, 50).
  ExpectMaps(flipped.Placement(), {50, 50}, {60, 50}, "vertical flip");
  // x goes from 50 to 40 by the shift and to 60 by the half turn; y goes from 40 to 60. The
  // vertical flip therefore reverses both axes, not y alone.
  ExpectMaps(flipped.Placement(), {50, 40}, {60, 60}, "vertical flip turns");
  flipped.FlipHorizontal();
  // With both flips on, 40 + 10 = 50 is the plain translation again. The y of 50 lies on the
  // centre, so this check says nothing about the other axis.
  ExpectMaps(flipped.Placement(), {40, 50}, {50, 50}, "both flips");
}

TEST(CollageBrushTest, ShapesFromPathsAndTouches) {
  CollagePad pad(40, 30);
  for (auto [x, y] : std::vector<std::pair<float, float>>{{2, 2}, {30, 2}, {30, 25}}) pad.brush->Add(TouchAt(x, y));
  // Turns the touches added so far into a polygon element, so it has to come after the last Add.
  pad.brush->CreateSvgPoints(pad.context);
  const auto polygon = pad.info->Document()->Root()->FirstChild();
  ASSERT_EQ(polygon->TagName(), "polygon");
  EXPECT_EQ(polygon->GetPoints("points"), (std::vector<PointF>{{2, 2}, {30, 2}, {30, 25}}));
  // The slanted edge runs from (2, 2) to (30, 25). At x = 25 it is at y ≈ 20.9, so (25, 5) lies
  // above it and inside; at x = 5 it is at y ≈ 4.5, so (5, 20) lies below it and outside.
  auto out = pad.Render();
  EXPECT_EQ(PixelAt(*out, 25, 5), (Bgra{25, 5, 128, 255}));  // inside: the photo unmoved
  EXPECT_EQ(PixelAt(*out, 5, 20).a, 0);                       // outside: the layer was cleared

  // Without touches the polygon still gets one point, the origin, and not an empty list.
  CollagePad none(8, 8);
  none.brush->CreateSvgPoints(none.context);
  EXPECT_EQ(none.info->Document()->Root()->FirstChild()->GetPoints("points"), (std::vector<PointF>{{0, 0}}));
}

TEST(CollageBrushTest, ACellPathBeyondTheViewportIsNotClippedAndReadsTheSameInAnyCulture) {
  CollagePad pad(2000, 1500);
  pad.info->SvgPath("M 0.5 0.5 L 1999.5 0.5 L 1999.5 1499.5 L 0.5 1499.5 Z");
  // A user culture that writes decimal commas must not change how the path text reads.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // The name of the old locale was copied into a string first, because a later setlocale call may
  // overwrite the text its returned pointer refers to. Both the reading of the path and the render
  // happen under the new locale.
  std::setlocale(LC_ALL, "tr_TR.utf8");
  pad.brush->CreateSvgPath(pad.context);
  const auto out = pad.Render();
  // Put back before the checks, since the locale belongs to the whole process and would carry over
  // into other tests.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(PixelAt(*out, 1900, 1400), (Bgra{1900 % 256, 1400 % 256, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 600, 700), (Bgra{600 % 256, 700 % 256, 128, 255}));
  // The path ends at x = 1999.5 and this pixel spans 1999 to 2000, so half of 255 remains, rounded
  // up to 128.
  EXPECT_EQ(PixelAt(*out, 1999, 700).a, 128);  // half covered by the path's last half pixel
}

// The mask keeps its shape from draw to draw, is drawn again for a new shape, and the photo moves
// within it: all of the old shape goes, the box of the new one is composed whole.
TEST(CollageBrushTest, TheMaskFollowsTheShapeAndThePhotoMovesWithinIt) {
  CollagePad pad(40, 30);
  // As the cell does: every change is drawn by a new brush over the record.
  const auto redraw = [&] {
    // The new brush gets no path of its own. It draws the shape that pad.brush prepared, which
    // works because the shape and its mask are kept in the shared record.
    pad.layer->AddBrush(std::make_shared<CollageEffectBrush>(pad.info));
    return pad.Render();
  };
  pad.info->SvgPath("M0 0 H20 V30 H0 Z");
  pad.brush->CreateSvgPath(pad.context);
  auto out = pad.Render();
  EXPECT_EQ(PixelAt(*out, 5, 5), (Bgra{5, 5, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 30, 5).a, 0);

  // Moves the photo but not the shape: pixel 5 now shows source column 5 − 3 = 2, while x = 30
  // stays outside the left half and clear. The path is unchanged, so CreateSvgPath is not called
  // again.
  pad.info->TranslationX(3);
  out = redraw();
  EXPECT_EQ(PixelAt(*out, 5, 5), (Bgra{2, 5, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 30, 5).a, 0);

  pad.info->SvgPath("M20 0 H40 V30 H20 Z");
  // A new path text is turned into a shape by this call, so it stands between SvgPath and the
  // redraw.
  pad.brush->CreateSvgPath(pad.context);
  out = redraw();
  EXPECT_EQ(PixelAt(*out, 5, 5).a, 0);
  // Source column 21 − 3 = 18. This pixel and the next lie near opposite corners of the new box,
  // so a box composed only in part would show here.
  EXPECT_EQ(PixelAt(*out, 21, 1), (Bgra{18, 1, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 39, 29), (Bgra{36, 29, 128, 255}));

  // Written by anyone else, the mask is drawn again before it is used.
  pad.info->MaskBitmap()->CopyFromBitmap({0, 0}, *Bitmap::Create(pad.info->MaskBitmap()->PixelSize(),
                                                                 {PixelFormat::Bgra8Premultiplied}));
  out = redraw();
  // 30 − 3 = 27, inside the second path. The photo is back without another CreateSvgPath, so the
  // redraw noticed the foreign write by itself.
  EXPECT_EQ(PixelAt(*out, 30, 5), (Bgra{27, 5, 128, 255}));
}

TEST(CollageBrushTest, TheIconIsTheUnplacedPhotoCutByTheMask) {
  CollagePad pad(24, 16);
  pad.info->SvgPath("M0 0 H12 V16 H0 Z");
  // The shift is there to be ignored by the icon: with it, icon pixel 3 would ask for source
  // column −2, and not for the column 3 expected below.
  pad.info->TranslationX(5);
  pad.brush->CreateSvgPath(pad.context);
  pad.Render();
  // Starts as an empty image, which CreateIcon fills.
  auto icon = std::make_shared<XUImage>();
  pad.info->CreateIcon(icon, pad.context);
  const auto bitmap = icon->GetBitmap();
  EXPECT_EQ(PixelAt(*bitmap, 3, 4), (Bgra{3, 4, 128, 255}));
  // Column 18 is within the photo but beyond the path's right edge at 12, so the mask applies to
  // the icon although the placement does not.
  EXPECT_EQ(PixelAt(*bitmap, 18, 4).a, 0);
}

TEST(CollageBrushTest, AnotherPhotoDropsTheBitmapsOfTheOneBefore) {
  CollagePad cell(24, 16);
  WindowPad window(24, 16);
  ASSERT_TRUE(cell.info->PhotoBitmap());
  ASSERT_TRUE(window.info->PhotoBitmap());
  // The same photo again keeps them.
  cell.info->XuImage(cell.info->XuImage());
  // Handing back the very same image object is not a change of photo, so nothing has to be built
  // anew.
  window.info->XuImage(window.info->XuImage());
  EXPECT_TRUE(cell.info->PhotoBitmap());
  EXPECT_TRUE(window.info->PhotoBitmap());
  // From here the old bitmaps would show the wrong picture. They go at once, together with the
  // mask or frame shape of the old size, and stay null until CreateBitmaps is called.
  cell.info->XuImage(Photo(cell.context, 8, 6));
  window.info->XuImage(Photo(window.context, 8, 6));
  EXPECT_FALSE(cell.info->PhotoBitmap());
  EXPECT_FALSE(cell.info->MaskBitmap());
  EXPECT_FALSE(window.info->PhotoBitmap());
  EXPECT_FALSE(window.info->ShapeBitmap());
  cell.info->CreateBitmaps(cell.context);
  window.info->CreateBitmaps(window.context);
  // Eight is the new photo's width; 24 would mean that the old bitmap had survived.
  EXPECT_EQ(cell.info->PhotoBitmap()->PixelSize().width, 8U);
  EXPECT_EQ(window.info->PhotoBitmap()->PixelSize().width, 8U);
}

TEST(CollageBrushTest, Pictures) {
  for (bool polygon : {false, true}) {
    CollagePad pad(48, 32);
    // (24, 16) is the middle of the 48 × 32 layer, so the scale and both flips act about the
    // picture's centre.
    pad.info->CenterX(24);
    pad.info->CenterY(16);
    pad.info->ScaleX(1.5f);
    pad.info->TranslationX(4);
    pad.info->FlipHorizontal();
    pad.info->FlipVertical();
    if (polygon) {
      for (auto [x, y] : std::vector<std::pair<float, float>>{{4, 4}, {44, 8}, {30, 30}, {6, 24}}) {
        pad.brush->Add(TouchAt(x, y));
      }
      pad.brush->CreateSvgPoints(pad.context);
    } else {
      // The control points lie outside the layer, but the curve does not: at its middle y is 16/4
      // − 4 × 3/4 = 1 at the top and 16/4 + 36 × 3/4 = 31 at the bottom.
      pad.info->SvgPath("M 4 16 C 4 -4, 44 -4, 44 16 C 44 36, 4 36, 4 16 Z");
      pad.brush->CreateSvgPath(pad.context);
    }
    EXPECT_TRUE(MatchesGolden(*pad.Render(), polygon ? "collage_polygon" : "collage_path"));
  }
}

TEST(TemplateBrushTest, PlacementScalesTurnsAndFlipsAboutTheCentre) {
  TemplateBrushInfo info;
  EXPECT_TRUE(info.Placement().IsIdentity());
  info.CenterX(100);
  info.CenterY(100);
  info.ScaleX(2);
  ExpectMaps(info.Placement(), {150, 100}, {200, 100}, "scale");
  // Back to neutral before the turn, so that the next check measures the rotation alone.
  info.ScaleX(1);
  info.Rotate(90);
  // The offset (50, 0) from the centre becomes (0, 50), which is clockwise on a surface whose y
  // grows downwards.
  ExpectMaps(info.Placement(), {150, 100}, {100, 150}, "turn");
  info.Rotate(0);
  for (int i = 0; i < 2; ++i) {
    info.FlipHorizontal();
    info.FlipVertical();
  }
  EXPECT_TRUE(info.Placement().IsIdentity());
  info.TranslationX(10);
  info.TranslationY(4);
  // (100, 100) is shifted to (90, 96), and the half turn about the centre takes that to (110,
  // 104).
  info.FlipVertical();
  // (−10, −4), then half a turn about (100, 100).
  ExpectMaps(info.Placement(), {100, 100}, {110, 104}, "vertical flip");
}

TEST(TemplateBrushTest, FramesShowThePictureOnlyInside) {
  // Neutral placement in a rectangle frame with sharp corners.
  WindowPad rect(64, 48);
  // Together with the offsets below, the frame covers columns 10 to 39 and rows 12 to 31. The
  // checks take its first and last pixel and the neighbours just beyond the edges.
  rect.info->width(30);
  rect.info->height(20);
  rect.info->svgTranslationX(10);
  rect.info->svgTranslationY(12);
  // Builds the frame from the record and the touches, so both have to be complete before this
  // call.
  rect.brush->SetUpBrush(rect.context);
  auto out = rect.Render();
  EXPECT_EQ(PixelAt(*out, 10, 12), (Bgra{10, 12, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 39, 31), (Bgra{39, 31, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 9, 12).a, 0);
  EXPECT_EQ(PixelAt(*out, 40, 31).a, 0);
  EXPECT_EQ(PixelAt(*out, 39, 32).a, 0);

  // A triangle from the touches.
  WindowPad triangle(110, 110);
  // Switches the frame from the rounded rectangle to the polygon of the touches.
  triangle.info->IsNeedToRotate(true);
  for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {100, 0}, {100, 100}}) {
    triangle.brush->Add(TouchAt(x, y));
  }
  triangle.brush->SetUpBrush(triangle.context);
  out = triangle.Render();
  // The triangle is the part where y is less than x, up to x = 100: (90, 10) is in, (10, 90) is
  // below the slant and (105, 50) is past the right edge.
  EXPECT_EQ(PixelAt(*out, 90, 10), (Bgra{90, 10, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 10, 90).a, 0);
  EXPECT_EQ(PixelAt(*out, 105, 50).a, 0);
}

TEST(TemplateBrushTest, TheEdgeStaysTheSameHoweverOftenItIsDrawn) {
  WindowPad pad(48, 48);
  pad.info->width(30);
  pad.info->height(30);
  pad.info->radius(10);
  // The frame's sides fall on 8.5 and 38.5, in the middle of pixels, so its whole border is partly
  // covered. Such pixels would change first if draws piled up on one another.
  pad.info->svgTranslationX(8.5f);
  pad.info->svgTranslationY(8.5f);
  pad.brush->SetUpBrush(pad.context);
  const auto first = pad.Render();
  std::shared_ptr<Bitmap> last;
  for (int i = 0; i < 20; ++i) last = pad.Render();
  int soft = 0;
  for (std::uint32_t y = 0; y < 48; ++y) {
    for (std::uint32_t x = 0; x < 48; ++x) {
      ASSERT_EQ(PixelAt(*last, x, y), PixelAt(*first, x, y)) << x << "," << y;
      // Counts the partly covered pixels by adding each true as 1. Without them the comparison
      // above would pass on hard edges too and prove little.
      soft += PixelAt(*first, x, y).a > 0 && PixelAt(*first, x, y).a < 255;
    }
  }
  EXPECT_GT(soft, 8);  // the rounded corners are antialiased
}

TEST(TemplateBrushTest, APhotoStillLoadingPaintsNothingUntilItHasLoaded) {
  auto context = std::make_shared<DrawingContext>();
  auto layer = std::make_shared<Layer>(FilledImage(context, 16, 16, {9, 9, 9, 255}), false);
  auto photo = std::make_shared<XUImage>();
  std::vector<UImageLoadedHandler> asked;
  // Keeps the callback and does not answer it, so the test itself decides when loading ends.
  photo->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    asked.push_back(std::move(loaded));
  });
  auto info = std::make_shared<TemplateBrushInfo>();
  info->XuImage(photo);
  info->width(16);
  info->height(16);
  info->CreateBitmaps(context);
  auto brush = std::make_shared<TemplateBrush>(info);
  brush->SetUpBrush(context);
  layer->AddBrush(brush);
  EXPECT_EQ(PixelAt(*Render(*layer, context, {16, 16}), 4, 4), (Bgra{9, 9, 9, 255}));
  EXPECT_EQ(PixelAt(*Render(*layer, context, {16, 16}), 4, 4), (Bgra{9, 9, 9, 255}));
  // CreateBitmaps and two renders together led to one load request, so waiting does not ask again.
  ASSERT_EQ(asked.size(), 1u);
  // The brush is still on the layer, ready to paint once the photo is there.
  EXPECT_EQ(layer->Brushes().size(), 1u);
  const auto loaded = Photo(context, 16, 16);
  // The pixels must be in the photo before the callback runs, because the record makes its bitmap
  // from them then.
  photo->CreateBitmapFor(context, *loaded->GetBitmap());
  // From here on, only the finished load or the render helper can ask for a draw.
  layer->IsDrawNeeded(false);
  asked[0](context, photo);
  EXPECT_TRUE(info->PhotoBitmap());
  EXPECT_EQ(PixelAt(*Render(*layer, context, {16, 16}), 4, 5), (Bgra{4, 5, 128, 255}));

  // A picture that cannot load.
  auto lost = std::make_shared<TemplateBrushInfo>();
  // This image has neither a bitmap nor a load handler, so there is nothing to wait for and
  // CreateBitmaps throws.
  lost->XuImage(std::make_shared<XUImage>());
  EXPECT_EQ(MessageOf([&] { lost->CreateBitmaps(context); }), "Bitmap was null");
  // Drawn before its frame and picture exist: nothing drawn, completed.
  TemplateBrush early(std::make_shared<TemplateBrushInfo>());
  int completions = 0;
  early.Draw(DrawingContext::CloneContext(*context, context->CreateBitmapOfSize(4, 4)), [&] { ++completions; });
  // A draw with nothing to show still reports its end, once, so a caller waiting for it can go on.
  EXPECT_EQ(completions, 1);
}

TEST(TemplateBrushTest, Pictures) {
  for (bool polygon : {false, true}) {
    WindowPad pad(48, 32);
    pad.info->CenterX(24);
    pad.info->CenterY(16);
    pad.info->ScaleX(1.2f);
    pad.info->Rotate(20);
    pad.info->TranslationY(3);
    // Both runs get the same frame size, radius, offsets and touches; this flag alone decides
    // which of them make the frame.
    pad.info->IsNeedToRotate(polygon);
    pad.info->width(36);
    pad.info->height(22);
    pad.info->radius(7);
    pad.info->svgTranslationX(6);
    pad.info->svgTranslationY(5);
    for (auto [x, y] : std::vector<std::pair<float, float>>{{24, 2}, {46, 16}, {24, 30}, {2, 16}}) {
      pad.brush->Add(TouchAt(x, y));
    }
    pad.brush->SetUpBrush(pad.context);
    EXPECT_TRUE(MatchesGolden(*pad.Render(), polygon ? "window_polygon" : "window_rounded"));
  }
}
