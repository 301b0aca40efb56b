// The shape-mask erase, the free crop, the adjust brush and the tilt-shift on real pixels.
#include <gtest/gtest.h>

#include "EraserBrushesSupport.h"
#include "engine/brushes/AdjustBrush.h"
#include "engine/brushes/FreeCropBrush.h"
#include "engine/brushes/ShapeMaskEraseBrush.h"
#include "engine/brushes/TiltShiftBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Draws the shape-mask erase, free crop, adjust and tilt-shift brushes on an EraserScene and
// checks the pixels they leave. A helper fills a settings record, a brush is built on it and given
// touches, and Pass draws it onto the scene's working bitmap and tells whether the draw completed.
// The tests then compare the working bitmap with the layer's texture, a golden picture or an
// earlier copy, or look into the brush's own mask. Because the record outlives the brush, it also
// carries committed masks and stroke paths from one brush to the next.
void AddAll(Inkora::Brush& brush, const std::vector<std::shared_ptr<Touch>>& touches) {
  for (const auto& touch : touches) brush.Add(touch);
}

// Reads one byte per pixel, so it suits alpha masks and not colour bitmaps. The stride may exceed
// the width, and x and y count from the mask's corner, border included.
int Alpha(const Bitmap& mask, std::uint32_t x, std::uint32_t y) { return mask.Bits()[std::size_t{y} * mask.Stride() + x]; }

// Takes the layer's texture as it is at the time of the call, so a test that replaces the texture
// must do so first.
std::shared_ptr<ShapeMaskEraseBrushInfo> ShapeRecord(const EraserScene& scene, float width, float hardness) {
  auto info = std::make_shared<ShapeMaskEraseBrushInfo>();
  info->BrushWidth(width);
  info->BrushHardness(hardness);
  info->BrushOpacity(1);
  info->SourceImage(scene.layer->GetTexture());
  return info;
}

}  // namespace

TEST(ShapeMaskEraseTest, StrokeWidthAndBorder) {
  EraserScene scene({160, 120});
  // The drawn width follows the square of the setting: 30 gives 30 × 30 ÷ 60 = 15 pixels. Hardness
  // 10 adds a 20 pixel border on each side, so a 160 by 120 picture gets a 200 by 160 mask.
  auto info = ShapeRecord(scene, 30, 10);
  info->InDrawingMode(true);
  ShapeMaskEraseBrush brush(info);
  AddAll(brush, {TouchAt(20, 60), TouchAt(80, 60), TouchAt(140, 60)});
  ASSERT_TRUE(scene.Pass(brush));
  const auto& mask = brush.Mask().Mask();
  EXPECT_EQ(mask->PixelSize(), (SizeU{200, 160}));
  int rows = 0;
  // Column 100 is picture x 80 plus the border of 20. Counting rows above half alpha measures the
  // stroke between the midpoints of its soft edges.
  for (std::uint32_t y = 0; y < 160; ++y) rows += Alpha(*mask, 100, y) > 127;
  EXPECT_EQ(rows, 15);  // 900 ÷ 60, drawn 20 pixels in
  EXPECT_GT(Alpha(*mask, 100, 80), 250);
}

TEST(ShapeMaskEraseTest, CommitRestoreUndoAndUnload) {
  EraserScene scene({160, 120});
  auto info = ShapeRecord(scene, 24, 2);
  const auto stroke = Wave(15, 145, 60, 25, 13);  // through (80, 53)
  // Uses a new brush for each draw, so whatever survives between draws must come from the record.
  // The working bitmap is copied because the next pass draws over it.
  const auto draw = [&](const std::vector<std::shared_ptr<Touch>>& touches) {
    ShapeMaskEraseBrush brush(info);
    AddAll(brush, touches);
    EXPECT_TRUE(scene.Pass(brush));
    return scene.context->CreateBitmapCopy(*scene.Working());
  };
  info->InDrawingMode(true);
  info->IsErasing(true);
  // Asks the next draw to commit its stroke to the mask. The draw lowers the flag again, so each
  // commit has to be asked for anew.
  info->FinishedDrawing(true);
  const auto erased = draw(stroke);
  EXPECT_FALSE(info->FinishedDrawing());
  EXPECT_EQ(PixelAt(*erased, 80, 53).a, 0);

  info->InDrawingMode(false);  // the hole stays
  const auto kept = draw({});
  EXPECT_EQ(PixelAt(*kept, 80, 53).a, 0);
  EXPECT_TRUE(MatchesGolden(*kept, "shape_mask_erase_committed"));
  // A copy, not the pointer, so that a later draw writing into the committed mask itself would
  // show up in the comparison.
  const auto committed = scene.context->CreateBitmapCopy(*info->CommittedMask());

  // Later draws in drawing mode without a commit leave the committed mask as it was.
  info->InDrawingMode(true);
  for (int i = 0; i < 3; ++i) draw(Wave(15, 145, 30, 5, 9));
  EXPECT_TRUE(SamePixels(*committed, *info->CommittedMask()));

  // Taking the same stroke out of the mask shows the picture there again.
  info->IsErasing(false);
  info->FinishedDrawing(true);
  draw(stroke);
  info->InDrawingMode(false);
  const auto restored = draw({});
  EXPECT_EQ(PixelAt(*restored, 80, 53), PixelAt(*scene.Texture(), 80, 53));
  EXPECT_TRUE(MatchesGolden(*restored, "shape_mask_erase_restored"));

  // IsUndo draws the stored path, also one copied to another record, wherever the touches are.
  auto other = ShapeRecord(scene, 1, 0);
  info->CopyPath(other);
  EXPECT_EQ(other->BrushWidth(), 24);
  other->IsUndo(true);
  other->InDrawingMode(true);
  other->IsErasing(true);
  ShapeMaskEraseBrush undo(other);
  // This touch lies away from the stored wave. The alpha at (5, 5) must match the texture, which
  // shows that the touch was not drawn.
  undo.Add(TouchAt(5, 5));
  scene.Pass(undo);
  EXPECT_EQ(PixelAt(*scene.Working(), 80, 53).a, 0);
  EXPECT_EQ(PixelAt(*scene.Working(), 5, 5).a, PixelAt(*scene.Texture(), 5, 5).a);

  // Once the committed mask is dropped, a draw without touches has nothing to erase and gives back
  // the untouched texture.
  info->UnLoadBitmaps();
  EXPECT_FALSE(info->CommittedMask());
  info->InDrawingMode(false);
  const auto fresh = draw({});
  EXPECT_TRUE(SamePixels(*fresh, *scene.Texture()));
}

TEST(FreeCropTest, LineAndCuts) {
  EraserScene scene({160, 120});
  auto info = std::make_shared<FreeCropBrushInfo>();
  info->BrushWidth(12);
  info->ParentLayer(scene.layer);

  FreeCropBrush none(info);
  EXPECT_FALSE(scene.Pass(none));  // no touch: no completion

  FreeCropBrush dot(info);
  // A single touch cuts a round dot. Width 12 reaches 6 pixels from x 40, so x 44 is cut and x 48
  // keeps the picture.
  dot.Add(TouchAt(40, 40));
  ASSERT_TRUE(scene.Pass(dot));
  EXPECT_EQ(PixelAt(*scene.Working(), 40, 40).a, 0);
  EXPECT_EQ(PixelAt(*scene.Working(), 44, 40).a, 0);
  EXPECT_EQ(PixelAt(*scene.Working(), 48, 40), PixelAt(*scene.Texture(), 48, 40));

  // With IsDraw on, the brush paints the path as an opaque red line instead of cutting it out. The
  // checked pixel sits just below the peak at (80, 20).
  info->IsDraw(true);
  FreeCropBrush line(info);
  AddAll(line, {TouchAt(10, 100), TouchAt(80, 20), TouchAt(150, 100)});
  scene.Pass(line);
  EXPECT_EQ(PixelAt(*scene.Working(), 80, 22), (Platform::Graphics::Testing::Bgra{0, 0, 255, 255}));
  EXPECT_TRUE(MatchesGolden(*scene.Working(), "free_crop_line"));

  // Two crossing cuts, each baked before the next.
  info->IsDraw(false);
  // At x 40 the first cut passes y 10 + 30 × 100 ÷ 140, about 31, and the second about 89. Both
  // holes must be in the texture at the end, so the second cut has to work on the result of the
  // first.
  for (const auto& cut : {std::vector{TouchAt(10, 10), TouchAt(150, 110)}, std::vector{TouchAt(150, 10), TouchAt(10, 110)}}) {
    auto brush = std::make_shared<FreeCropBrush>(info);
    AddAll(*brush, cut);
    scene.layer->AddBrush(brush);
    brush->End();
    scene.Render();
  }
  EXPECT_EQ(PixelAt(*scene.Texture(), 40, 32).a, 0);
  EXPECT_EQ(PixelAt(*scene.Texture(), 40, 88).a, 0);
  EXPECT_TRUE(MatchesGolden(*scene.Texture(), "free_crop_cuts"));
}

namespace {

std::shared_ptr<AdjustBrushInfo> AdjustRecord(const EraserScene& scene, float width, float hardness) {
  auto info = std::make_shared<AdjustBrushInfo>();
  info->AdjustBrushWidth(width);
  info->AdjustBrushHardness(hardness);
  info->AdjustBrushOpacity(1);
  info->ParentLayer(scene.layer);
  return info;
}

}  // namespace

TEST(AdjustBrushTest, SizesAndFailures) {
  EraserScene scene({100, 80});
  auto info = AdjustRecord(scene, 10, 5);
  // Here the square of the width is divided by 25, so 10 gives 4 pixels. Hardness 5 adds 10 pixels
  // per side, which makes the mask 120 by 100 and moves picture point (50, 40) to (60, 50).
  AdjustBrush brush(info);
  AddAll(brush, {TouchAt(10, 40), TouchAt(50, 40), TouchAt(90, 40)});
  ASSERT_TRUE(scene.Pass(brush));
  const auto& mask = brush.Mask().Mask();
  EXPECT_EQ(mask->PixelSize(), (SizeU{120, 100}));
  int rows = 0;
  for (std::uint32_t y = 0; y < 100; ++y) rows += Alpha(*mask, 60, y) > 127;
  EXPECT_EQ(rows, 4);  // 100 ÷ 25, 10 pixels in
  EXPECT_GT(Alpha(*mask, 60, 50), 127);
  // The stored path is in mask coordinates: the first touch at x 10 plus the border of 10.
  EXPECT_EQ(info->StrokePath().front().x, 20);

  // Hardness 0 adds no border, so the mask has exactly the picture's size.
  auto flat = AdjustRecord(scene, 10, 0);
  AdjustBrush hard(flat);
  AddAll(hard, {TouchAt(10, 40), TouchAt(50, 40), TouchAt(90, 40)});
  scene.Pass(hard);
  EXPECT_EQ(hard.Mask().Mask()->PixelSize(), (SizeU{100, 80}));

  AdjustBrush none(info);
  EXPECT_FALSE(scene.Pass(none));

  // By the same rule, -30 takes 60 pixels off each side and leaves no valid size, so creating the
  // mask has to fail.
  auto negative = AdjustRecord(scene, 10, -30);
  AdjustBrush bad(negative);
  bad.Add(TouchAt(10, 10));
  // Puts known pixels in the working bitmap first, so the last check can show that the failed draw
  // changed nothing.
  scene.Working()->CopyFromBitmap({0, 0}, *scene.Texture());
  EXPECT_EQ(MessageOf([&] { bad.Draw(scene.working, [] {}); }).rfind("Bitmap creation failed", 0), 0u);
  EXPECT_TRUE(SamePixels(*scene.Working(), *scene.Texture()));
}

TEST(AdjustBrushTest, ColoursUnderTheStrokeOnly) {
  struct Case {
    float colorize;
    bool changes;
    int keptChannel;  // the channel a tint of that colour keeps: 2 red, 1 green, -1 none
  };
  const auto grey = Platform::Graphics::Testing::Bgra{128, 128, 128, 255};
  for (const Case& c : std::vector<Case>{{0, false, -1}, {1, true, 2}, {121, true, 1}}) {
    const auto context = std::make_shared<DrawingContext>();
    EraserScene scene({100, 80});
    scene.layer->SetTexture(FilledImage(scene.context, 100, 80, grey));
    // The working bitmap has to be made again from the new grey texture, otherwise the pass would
    // draw over the scene's first picture.
    scene.working = DrawingContext::CloneContext(*scene.context, scene.context->CreateBitmapCopy(*scene.Texture()));
    auto info = AdjustRecord(scene, 20, 0);
    info->AdjustBrushColorize(c.colorize);
    AdjustBrush brush(info);
    AddAll(brush, {TouchAt(10, 40), TouchAt(50, 40), TouchAt(90, 40)});
    scene.Pass(brush);
    const auto inside = PixelAt(*scene.Working(), 50, 40);
    // Width 20 gives a 16 pixel stroke around y 40, so y 5 lies well outside and must stay grey
    // even when a tint is set.
    EXPECT_EQ(PixelAt(*scene.Working(), 50, 5), grey) << c.colorize;
    if (!c.changes) {
      EXPECT_EQ(inside, grey) << c.colorize;
      continue;
    }
    const int channels[3] = {inside.b, inside.g, inside.r};
    // The array runs blue, green, red, matching keptChannel: a value of 1 must leave just red
    // above 100, and 121 just green.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(channels[k] > 100, k == c.keptChannel) << c.colorize << " " << inside;
  }

  // Every adjustment at 0 leaves the picture as it was, under a stroke that is there.
  EraserScene scene({160, 120});
  auto info = AdjustRecord(scene, 20, 0);
  AdjustBrush brush(info);
  AddAll(brush, Wave(10, 150, 60, 20, 11));
  scene.Pass(brush);
  // Proves that the stroke covers the picture, since an empty mask would also leave the pixels
  // unchanged and pass the next check.
  EXPECT_GT(Alpha(*brush.Mask().Mask(), 80, 60), 200);
  EXPECT_LE(LargestDifference(*scene.Working(), *scene.Texture()), 1);

  auto hue = AdjustRecord(scene, 22, 3);
  hue->AdjustBrushHue(120);
  hue->AdjustBrushColorize(200);
  AdjustBrush coloured(hue);
  AddAll(coloured, Wave(10, 150, 60, 30, 15));
  scene.Pass(coloured);
  EXPECT_TRUE(MatchesGolden(*scene.Working(), "adjust_hue_colorize"));

  auto copy = std::make_shared<AdjustBrushInfo>();
  const auto image = std::make_shared<XUImage>();
  // CopyPath brings over the hue and the stroke path, but the target keeps its own image and does
  // not receive the source's parent layer.
  copy->AdjustImage(image);
  hue->CopyPath(copy);
  EXPECT_EQ(copy->AdjustImage(), image);
  EXPECT_EQ(copy->ParentLayer(), nullptr);
  EXPECT_EQ(copy->AdjustBrushHue(), 120);
  EXPECT_EQ(copy->StrokePath().size(), hue->StrokePath().size());

  // DXDispose has to tolerate a second call in a row, and the idle brush below shows the same for
  // one that has never drawn.
  coloured.DXDispose();
  coloured.DXDispose();
  AdjustBrush idle(hue);
  idle.DXDispose();
  EXPECT_TRUE(scene.Pass(coloured));  // draws again after DXDispose
}

namespace {

// Sets a 40 by 30 shape around centre (80, 60), the middle of the 160 by 120 picture. The scene
// must outlive the set-up, as layer and source picture come from it.
std::shared_ptr<ShapeInfo> TiltRecord(const EraserScene& scene, bool rect, bool invert, float hardness) {
  auto info = std::make_shared<ShapeInfo>();
  info->ParentLayer(scene.layer);
  info->MaskImage(scene.layer->GetTexture());
  info->IsRect(rect);
  info->IsInvert(invert);
  info->BrushHardness(hardness);
  info->Blur(4);
  info->Width(40);
  info->Height(30);
  info->TranslationX(60);
  info->TranslationY(40);
  info->CenterPoint({80, 60});
  return info;
}

}  // namespace

TEST(TiltShiftTest, InsideOutsideAndGoldens) {
  struct Case {
    const char* name;
    bool rect, invert;
    float rotation;
  };
  for (const Case& c : std::vector<Case>{{"tilt_shift_rectangle", true, false, 30},
                                         {"tilt_shift_ellipse", false, false, 30},
                                         {"tilt_shift_inverted", false, true, 0}}) {
    EraserScene scene({160, 120});
    auto info = TiltRecord(scene, c.rect, c.invert, 3);
    info->Rotation(c.rotation);
    TiltShiftBrush brush(info);
    EXPECT_FALSE(scene.Pass(brush)) << c.name;  // no touch yet
    // The brush needs a touch before it draws, but the touch does not place the shape: it is at
    // (0, 0) while the shape stays around (80, 60).
    brush.Add(TouchAt(0, 0));
    ASSERT_TRUE(scene.Pass(brush)) << c.name;
    // Normally the centre shows the picture and (5, 60) is empty; inverting swaps the two, so both
    // expectations turn on the same flag.
    EXPECT_EQ(PixelAt(*scene.Working(), 80, 60).a > 0, !c.invert) << c.name;
    EXPECT_EQ(PixelAt(*scene.Working(), 5, 60).a > 0, c.invert) << c.name;
    EXPECT_TRUE(MatchesGolden(*scene.Working(), c.name));
  }

  // Blur 0 and a hard edge: the picture itself inside, nothing outside.
  EraserScene scene({160, 120});
  auto info = TiltRecord(scene, false, false, 0);
  info->Blur(0);
  TiltShiftBrush brush(info);
  brush.Add(TouchAt(0, 0));
  scene.Pass(brush);
  EXPECT_EQ(PixelAt(*scene.Working(), 80, 60), PixelAt(*scene.Texture(), 80, 60));
  // This pixel is 41 to the right of the centre, one more than the width of 40, and with no blur
  // or soft edge nothing may reach it.
  EXPECT_EQ(PixelAt(*scene.Working(), 80 + 41, 60).a, 0);
  // An ellipse ignores the rotation.
  const auto upright = scene.context->CreateBitmapCopy(*scene.Working());
  info->Rotation(45);
  scene.Pass(brush);
  EXPECT_TRUE(SamePixels(*upright, *scene.Working()));
}

TEST(TiltShiftTest, WaitsForItsPicture) {
  EraserScene scene({160, 120});
  auto info = TiltRecord(scene, false, false, 2);
  auto picture = std::make_shared<XUImage>();
  int requests = 0;
  UImageLoadedHandler pendingLoad;
  // Keeps the callback instead of calling it, so the load stays open until the test ends it. Both
  // passes in between must fail, yet ask for the picture just once.
  picture->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    ++requests;
    pendingLoad = std::move(loaded);
  });
  info->MaskImage(picture);
  auto brush = std::make_shared<TiltShiftBrush>(info);
  brush->Add(TouchAt(0, 0));
  scene.layer->AddBrush(brush);
  EXPECT_FALSE(scene.Pass(*brush));
  EXPECT_FALSE(scene.Pass(*brush));
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(SamePixels(*scene.Working(), *scene.Texture()));

  // Fills the picture with 160 × 120 × 4 bytes of 255, which is opaque white. Blurring an even
  // white leaves it white, so the centre can be checked exactly.
  picture->SetSource(scene.context, std::vector<std::uint8_t>(160 * 120 * 4, 255), 160, 120);
  // Lowered just before the callback runs, so the raised flag can come from nothing but the
  // finished load.
  scene.layer->IsDrawNeeded(false);
  pendingLoad(scene.context, picture);
  EXPECT_TRUE(scene.layer->IsDrawNeeded());
  EXPECT_TRUE(scene.Pass(*brush));
  EXPECT_EQ(PixelAt(*scene.Working(), 80, 60), (Platform::Graphics::Testing::Bgra{255, 255, 255, 255}));
}
