// The textured stroke brush: where its stamps land, how each stamp is shaped, erase mode, the
// undo history, pictures that load late and the faults it must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "StrokeRows.h"
#include "engine/brushes/ImageNewBrush.h"
#include "engine/brushes/SimpleBrush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/SwapChainPresenter.h"
#include "platform/runtime/Exceptions.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Copies the pixels, four bytes each, without the padding that Stride may add after a row, since
// those bytes could differ between two equal pictures.
std::vector<std::uint8_t> Bytes(const Bitmap& bitmap) {
  std::vector<std::uint8_t> bytes;
  const SizeU size = bitmap.PixelSize();
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const std::uint8_t* row = bitmap.Bits() + std::size_t{y} * bitmap.Stride();
    bytes.insert(bytes.end(), row, row + std::size_t{size.width} * 4);
  }
  return bytes;
}

// A texture of w × h whose colour and alpha vary, so turns and flips show.
std::shared_ptr<XUImage> Patterned(const std::shared_ptr<DrawingContext>& context, int w, int h) {
  std::vector<Bgra> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The first column is partly see-through, which marks one side. Colours are multiplied by
      // alpha, as premultiplied pixels need: at x = 0, y = 1 alpha is 120, so blue is 120 · 40 /
      // 255 = 18, green 94 and red 120.
      const int a = x == 0 ? 120 : 255;
      pixels.push_back({a * (40 * y % 256) / 255, a * 200 / 255, a * (255 - 30 * x % 256) / 255, a});
    }
  }
  return ImageOf(context, w, pixels);
}

// One layer of w × h with an image-brush record pointing at it.
struct Pad {
  Pad(std::uint32_t w, std::uint32_t h, Bgra fill = {}) : size{w, h} {
    layer = std::make_shared<Layer>(FilledImage(context, w, h, fill), false);
    info->RandomValueForDrawing();
    info->ParentLayer(layer);
    info->Opacity(100);
    info->KeepSizeWidth(1);
    info->KeepSizeHeight(1);
    info->IsDraw(true);
    info->TextureCount(-1);
  }
  // A disposed record throws when it is changed, and a throw that leaves a destructor ends the
  // program, so the link to the layer is cut only while the record is alive.
  ~Pad() {
    if (!info->IsDisposed()) info->ParentLayer(nullptr);
  }

  // With no texture given, the stamp is one opaque white pixel. At the record's default 1 × 1
  // size, a row of alpha values then shows where the stamps landed.
  std::shared_ptr<ImageNewBrush> Brush(std::shared_ptr<XUImage> texture = {}) {
    auto brush = std::make_shared<ImageNewBrush>(info);
    brush->AddTexture(texture ? texture : ImageOf(context, 1, {{255, 255, 255, 255}}));
    layer->AddBrush(brush);
    return brush;
  }
  // Runs a frame and returns the layer as a bitmap. This is more than a read: stamps that are due
  // get laid, and with spacing 0 a further call adds a further stamp.
  std::shared_ptr<Bitmap> Render() { return Flatten(context, *RenderNow(*layer, context), size); }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  SizeU size;
  std::shared_ptr<Layer> layer;
  std::shared_ptr<ImageBrushInfo> info = std::make_shared<ImageBrushInfo>();
};

// Points along a curve are found on its chords, as the platform finds them: within a few
// hundredths of a pixel, which moves a one-pixel stamp's coverage by a few levels.
constexpr int Slack = 10;

void AddAlongX(ImageNewBrush& brush, const std::vector<float>& xs, float y = 2.5f) {
  for (float x : xs) brush.Add(TouchAt(x, y));
}

}  // namespace

// The curve runs from the first touch to the midpoint of the last two, so {0.5, 10.5, 20.5, 26.5}
// ends at 23.5 with length 23. Spacing 5 stamps at distances 5, 10, 15 and 20, that is x = 5.5 to
// 20.5; the start itself gets none. The touch at 36.5 moves the end to 31.5, and the second render
// may add only 25.5 and 30.5.
TEST(ImageNewBrushTest, StampsLandAtSpacingMultiplesAndOnlyNewOnesAreAdded) {
  struct Case {
    std::string name;
    float spacing;
    std::vector<float> first, more;  // touches along y = 2.5, starting at x = 0.5
    std::vector<double> stampsFirst, stampsAfter;
  };
  const std::vector<Case> cases = {
      // Length 23, then 31: the curve ends at the last midpoint.
      {"spacing 5", 5, {0.5f, 10.5f, 20.5f, 26.5f}, {36.5f}, {5.5, 10.5, 15.5, 20.5}, {25.5, 30.5}},
      {"spacing 2.5", 2.5f, {0.5f, 4.5f, 12.5f}, {}, {3, 5.5, 8}, {}},
  };
  for (const auto& c : cases) {
    Pad pad(40, 5);
    pad.info->Opacity(60);  // a stamp laid twice would show darker
    pad.info->Spacing(c.spacing);
    auto brush = pad.Brush();
    AddAlongX(*brush, c.first);
    EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 2), ExpectedRow(40, c.stampsFirst, 0.6), Slack)) << c.name;
    AddAlongX(*brush, c.more);
    auto all = c.stampsFirst;
    all.insert(all.end(), c.stampsAfter.begin(), c.stampsAfter.end());
    EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 2), ExpectedRow(40, all, 0.6), Slack)) << c.name;
    EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 1), ExpectedRow(40, {}, 0))) << c.name;
  }
}

TEST(ImageNewBrushTest, SpacingZeroLaysOneStampPerRenderAtTheStampedDistance) {
  Pad pad(24, 5);
  pad.info->Opacity(50);
  pad.info->Spacing(0);
  auto brush = pad.Brush();
  AddAlongX(*brush, {0.5f, 10.5f, 20.5f});
  // Each render covers half of what is still see-through: 255 · 0.5 = 128, 255 · 0.75 = 191, 255 ·
  // 0.875 = 223. The stamped distance stays 0, so the stamps pile up at the first touch.
  for (int alpha : {128, 191, 223}) {
    const auto out = pad.Render();
    EXPECT_NEAR(PixelAt(*out, 0, 2).a, alpha, 2);
    EXPECT_EQ(PixelAt(*out, 2, 2).a, 0);
  }
}

// Two pads get the same settings and touches and render after the same samples; one carries its
// curve from frame to frame, the other rebuilds it. Their jitter tables are equal to the bit,
// since a refill seeds afresh, so a difference points to the curve.
TEST(ImageNewBrushTest, TheKeptCurveStampsAsAFullRebuildDoes) {
  // 2,000 samples on a spiral, each drawn as it comes; jitters, scatter and auto-orient on.
  Pad kept(128, 128), rebuilt(128, 128);
  std::vector<std::shared_ptr<ImageNewBrush>> brushes;
  for (Pad* pad : {&kept, &rebuilt}) {
    auto& info = *pad->info;
    info.KeepSizeWidth(7);
    info.KeepSizeHeight(4);
    info.Spacing(3);
    info.AutoOrient(true);
    info.JitterSliderValueAngle(20);
    info.SizeJitter(30);
    info.HueJitter(90);
    info.NeedToBeColored(true);
    info.Scatter(2);
    info.Opacity(80);
    brushes.push_back(pad->Brush(Patterned(pad->context, 5, 3)));
  }
  brushes[1]->RebuildsCurve(true);
  for (int i = 0; i < 2000; ++i) {
    const double turn = i * 0.02, radius = 8 + i * 0.025;
    for (std::size_t b = 0; b < 2; ++b) {
      brushes[b]->Add(TouchAt(static_cast<float>(64 + radius * std::cos(turn)),
                              static_cast<float>(64 + radius * std::sin(turn))));
    }
    kept.Render();
    rebuilt.Render();
  }
  const auto a = kept.Render(), b = rebuilt.Render();
  int worst = 0, painted = 0;
  for (std::uint32_t y = 0; y < 128; ++y) {
    for (std::uint32_t x = 0; x < 128; ++x) {
      const Bgra p = PixelAt(*a, x, y), q = PixelAt(*b, x, y);
      worst = std::max({worst, std::abs(p.b - q.b), std::abs(p.g - q.g), std::abs(p.r - q.r), std::abs(p.a - q.a)});
      painted += p.a > 0;
    }
  }
  EXPECT_LE(worst, 2);
  // Two empty pictures would match as well; this makes sure there was something to compare.
  EXPECT_GT(painted, 2000);
}

// Squish acts as the percentage of the width that is left, with 0 for the full width: 8 pixels
// become 4 at 50 and 2 at 25. At 50 with a quarter turn the stamp is 8 × 4; squishing after the
// turn would give 4 × 8.
TEST(ImageNewBrushTest, SquishNarrowsTheStampBeforeItTurns) {
  struct Case {
    float squish, angle;
    std::uint32_t width, height;  // of the pixels more than half covered
  };
  for (const Case& c : std::vector<Case>{{0, 0, 8, 8}, {50, 0, 4, 8}, {50, 90, 8, 4}, {25, 0, 2, 8}}) {
    Pad pad(32, 32);
    pad.info->KeepSizeWidth(8);
    pad.info->KeepSizeHeight(8);
    pad.info->Spacing(0);
    pad.info->Squish(c.squish);
    pad.info->Angle(c.angle);
    auto brush = pad.Brush(FilledImage(pad.context, 8, 8, {255, 255, 255, 255}));
    brush->Add(TouchAt(16, 16));
    const auto out = pad.Render();
    // The bounds start inverted, so the first pixel found sets all four. right and bottom are one
    // past the last pixel: columns 12 to 19 give 20 − 12 = 8. If nothing is covered, 0 − 32 wraps
    // to a huge unsigned number and the check fails.
    std::uint32_t left = 32, right = 0, top = 32, bottom = 0;
    for (std::uint32_t y = 0; y < 32; ++y) {
      for (std::uint32_t x = 0; x < 32; ++x) {
        if (PixelAt(*out, x, y).a <= 128) continue;
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
    }
    EXPECT_EQ(right - left, c.width) << c.squish << " " << c.angle;
    EXPECT_EQ(bottom - top, c.height) << c.squish << " " << c.angle;
  }
}

// Draw is called on the brush itself, with a target of its own, so that completions can be
// counted. Painting nothing must still report completion once, since the caller may be waiting for
// it.
TEST(ImageNewBrushTest, DrawsNothingButCompletesWithoutTouchesOrInOtherModes) {
  for (std::int32_t mode : {1, 4, -1}) {
    Pad pad(8, 8, {0, 0, 255, 255});
    pad.info->Spacing(1);
    pad.info->BrushMode(mode);
    auto brush = pad.Brush();
    AddAlongX(*brush, {0.5f, 4.5f, 7.5f});
    auto target = pad.context->CreateBitmapOfSize(8, 8);
    auto on = DrawingContext::CloneContext(*pad.context, target);
    int completions = 0;
    brush->Draw(on, [&] { ++completions; });
    EXPECT_EQ(completions, 1) << mode;
    EXPECT_EQ(PixelAt(*target, 4, 2).a, 0) << mode;
  }
  Pad pad(8, 8);
  auto touchless = pad.Brush();
  int completions = 0;
  touchless->Draw(DrawingContext::CloneContext(*pad.context, pad.context->CreateBitmapOfSize(8, 8)),
                  [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  // The completion is called without a check for an empty function, so a caller must supply one
  // even when there is nothing to draw.
  EXPECT_THROW(touchless->Draw(pad.context, {}), std::bad_function_call);
}

TEST(ImageNewBrushTest, UndoAndRedoShowTheSavedLayerByteForByte) {
  auto panel = std::make_shared<SwapChainPanel>();
  auto engine = std::make_shared<DrawEngine>(std::make_shared<SwapChainPresenter>(panel, Size{48, 32}));
  auto context = engine->DrawContext();
  auto layer = std::make_shared<Layer>(FilledImage(context, 48, 32, {0, 0, 0, 0}), false);
  engine->AddLayer(layer);
  auto info = std::make_shared<ImageBrushInfo>();
  info->RandomValueForDrawing();
  info->ParentLayer(layer);
  info->Opacity(100);
  info->IsDraw(true);
  info->KeepSizeWidth(6);
  info->KeepSizeHeight(6);
  info->Spacing(2);
  info->NeedToBeColored(true);
  info->TextureCount(-1);
  auto texture = FilledImage(context, 4, 4, {255, 255, 255, 255});
  auto shown = [&] { return Bytes(*layer->GetTexture()->GetBitmap()); };

  // One stroke as the drawing sprite makes it: touches, frames, release, the trim.
  auto stroke = [&](float y, Color colour) {
    info->BrushColor(colour);
    auto brush = std::make_shared<ImageNewBrush>(info);
    brush->AddTexture(texture);
    layer->AddBrush(brush);
    for (float x : {4.0f, 20.0f, 36.0f, 44.0f}) {
      brush->Add(TouchAt(x, y));
      engine->Draw();
    }
    // Release is flagged and the brush ended before the last frame, so that this frame finishes
    // the stroke. The trim follows and moves TextureCount to the new state: from −1 to 0 for the
    // first stroke, to 2 for the third.
    info->IsReleased(true);
    brush->End();
    engine->Draw();
    info->IsReleased(false);
    info->CheckStateBitmalList();
    return shown();
  };
  // Makes all the moves on a fresh brush before it joins the layer, so one frame shows their sum;
  // the frame must then remove the brush. shared_ptr has no ->* operator, hence (*brush).*move.
  auto step = [&](void (ImageNewBrush::*move)(), int times) {
    auto brush = std::make_shared<ImageNewBrush>(info);
    for (int i = 0; i < times; ++i) ((*brush).*move)();
    layer->AddBrush(brush);
    engine->Draw();
    EXPECT_TRUE(layer->Brushes().empty());
  };

  const auto a = stroke(6, Color::FromArgb(255, 255, 0, 0));
  const auto b = stroke(16, Color::FromArgb(255, 0, 255, 0));
  const auto c = stroke(26, Color::FromArgb(255, 0, 0, 255));
  ASSERT_EQ(info->History().size(), 3u);
  EXPECT_EQ(info->TextureCount(), 2);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);

  step(&ImageNewBrush::UndoState, 2);
  EXPECT_EQ(info->TextureCount(), 0);
  EXPECT_EQ(shown(), a);
  step(&ImageNewBrush::RedoState, 1);
  EXPECT_EQ(shown(), b);
  step(&ImageNewBrush::RedoState, 2);  // the second redo is past the last state: no change
  EXPECT_EQ(info->TextureCount(), 2);
  EXPECT_EQ(shown(), c);

  // Back at position 0, a new stroke cuts off b and c: the history becomes {a, d} and the position
  // 1.
  step(&ImageNewBrush::UndoState, 2);
  const auto d = stroke(40, Color::FromArgb(255, 255, 255, 0));
  ASSERT_EQ(info->History().size(), 2u);
  EXPECT_EQ(info->TextureCount(), 1);
  EXPECT_EQ(Bytes(*info->History()[0]), a);
  EXPECT_EQ(Bytes(*info->History()[1]), d);
  EXPECT_EQ(shown(), d);

  // Undo down to nothing shown, then once more: −1 stays.
  step(&ImageNewBrush::UndoState, 3);
  EXPECT_EQ(info->TextureCount(), -1);
  EXPECT_EQ(shown(), std::vector<std::uint8_t>(48 * 32 * 4, 0));
  info->ParentLayer(nullptr);
}

TEST(ImageNewBrushTest, Pictures) {
  // Stroke with size, angle and hue jitter, scatter, squish, rotate-angle and auto-orient; the
  // same with rainbow colouring.
  for (bool rainbow : {false, true}) {
    Pad pad(64, 64);
    auto& info = *pad.info;
    info.KeepSizeWidth(12);
    info.KeepSizeHeight(9);
    info.Spacing(6);
    info.Opacity(85);
    info.AutoOrient(true);
    info.JitterSliderValueAngle(25);
    info.SizeJitter(40);
    info.HueJitter(rainbow ? 0 : 120);
    info.NeedToBeColored(true);
    info.IsGradient(rainbow);
    info.BrushColor(Color::FromArgb(255, 30, 160, 220));
    info.Scatter(4);
    info.Squish(70);
    info.Rotateangle(15);
    auto brush = pad.Brush(Patterned(pad.context, 6, 4));
    for (int i = 0; i < 14; ++i) {
      brush->Add(TouchAt(6 + i * 4.0f, static_cast<float>(32 + 20 * std::sin(i * 0.5))));
      // A frame after each touch lays the stamps in portions, so the reference picture covers the
      // continued stroke and not just a single final render.
      pad.Render();
    }
    EXPECT_TRUE(MatchesGolden(*pad.Render(), rainbow ? "image_brush_rainbow" : "image_brush_jitter"));
  }
}

TEST(ImageNewBrushTest, EraseModeCutsTheStrokeOutOfTheTexture) {
  Pad pad(48, 24, {40, 120, 200, 255});
  // Something drawn earlier into the working bitmap in the same pass: erase mode clears it.
  auto earlier = std::make_shared<SimpleBrush>();
  earlier->SetProperties(6, Color::FromArgb(255, 0, 0, 0), 1);
  earlier->Add(TouchAt(4, 20));
  earlier->Add(TouchAt(44, 20));
  pad.layer->AddBrush(earlier);
  pad.info->IsDraw(false);
  pad.info->KeepSizeWidth(8);
  pad.info->KeepSizeHeight(8);
  pad.info->Spacing(3);
  auto brush = pad.Brush(FilledImage(pad.context, 4, 4, {255, 255, 255, 255}));
  AddAlongX(*brush, {4, 16, 30, 44}, 9);
  brush->End();  // an earlier brush is baked before one in progress; this one is finished
  const auto out = pad.Render();
  // (20, 9) lies on the erased stroke, so nothing is left there. (20, 20) lies on the black line
  // of the earlier brush, yet shows the layer's own fill.
  EXPECT_EQ(PixelAt(*out, 20, 9).a, 0);
  EXPECT_EQ(PixelAt(*out, 20, 20), (Bgra{40, 120, 200, 255}));
  EXPECT_TRUE(MatchesGolden(*out, "image_brush_erase"));
}

TEST(ImageNewBrushTest, FaultsEndInADefinedNothing) {
  // Coincident midpoints keep the direction of the segment before.
  {
    // The touch at 20 comes three times in one pad and once in the other. The midpoints run 17,
    // 20, 20, 23 against 17, 23, so one segment has no length and no direction of its own. Both
    // curves follow the same line from 2 to 29, so the stamps fall in the same places, and a wrong
    // turn would show in the 6 × 2 stamp.
    Pad pad(40, 12), straight(40, 12);
    for (Pad* p : {&pad, &straight}) {
      p->info->AutoOrient(true);
      p->info->KeepSizeWidth(6);
      p->info->KeepSizeHeight(2);
      p->info->Spacing(4);
    }
    auto brush = pad.Brush(FilledImage(pad.context, 3, 1, {255, 255, 255, 255}));
    auto reference = straight.Brush(FilledImage(straight.context, 3, 1, {255, 255, 255, 255}));
    for (float x : {2.0f, 8.0f, 14.0f, 20.0f, 20.0f, 20.0f, 26.0f, 32.0f}) brush->Add(TouchAt(x, 6));
    for (float x : {2.0f, 8.0f, 14.0f, 20.0f, 26.0f, 32.0f}) reference->Add(TouchAt(x, 6));
    EXPECT_EQ(Bytes(*pad.Render()), Bytes(*straight.Render()));
  }
  // An empty texture list stamps nothing and keeps the stamped distance for later textures.
  {
    Pad pad(40, 5);
    pad.info->Spacing(5);
    auto brush = std::make_shared<ImageNewBrush>(pad.info);
    pad.layer->AddBrush(brush);
    AddAlongX(*brush, {0.5f, 10.5f, 20.5f, 26.5f});
    EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 2), ExpectedRow(40, {}, 0)));
    // The render without textures must not count its stamps as laid: the texture that comes later
    // still gets all four, from 5.5 to 20.5.
    brush->AddTexture(ImageOf(pad.context, 1, {{255, 255, 255, 255}}));
    EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 2), ExpectedRow(40, {5.5, 10.5, 15.5, 20.5}, 1)));
  }
  // A history position outside the list replays as none: the layer is cleared.
  for (std::int32_t position : {5, -3}) {
    Pad pad(8, 8, {9, 9, 9, 255});
    // The history holds one state, so only position 0 is inside it; 5 and −3 miss on either side.
    // The render must also take back the undo flag.
    pad.info->AppendState(pad.context->CreateBitmapOfSize(8, 8));
    pad.info->TextureCount(position);
    pad.info->IsUndoOrRedo(true);
    pad.Brush();
    EXPECT_EQ(PixelAt(*pad.Render(), 3, 3).a, 0) << position;
    EXPECT_FALSE(pad.info->IsUndoOrRedo());
  }
  // After DXDispose the record and textures are gone: nothing painted, completed.
  {
    Pad pad(8, 8);
    pad.info->Spacing(1);
    auto brush = pad.Brush();
    AddAlongX(*brush, {0.5f, 4.5f, 7.5f});
    // DXDispose leaves the brush callable: Draw paints nothing and completes. It takes Dispose to
    // make a call such as UndoState throw.
    brush->DXDispose();
    auto target = pad.context->CreateBitmapOfSize(8, 8);
    int completions = 0;
    brush->Draw(DrawingContext::CloneContext(*pad.context, target), [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PixelAt(*target, 2, 2).a, 0);
    brush->Dispose();
    EXPECT_THROW(brush->UndoState(), Platform::Runtime::ObjectDisposedException);
  }
}

TEST(ImageNewBrushTest, WaitsForPicturesThatLoadLaterAndRefusesOnesThatCannot) {
  Pad pad(16, 8);
  pad.info->Spacing(2);
  std::vector<UImageLoadedHandler> asked;
  auto stamp = std::make_shared<XUImage>();
  // Keeps the loaded callback and does not answer, so the test decides when the picture arrives.
  stamp->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    asked.push_back(std::move(loaded));
  });
  auto brush = pad.Brush(stamp);
  AddAlongX(*brush, {0.5f, 6.5f, 12.5f});
  auto target = pad.context->CreateBitmapOfSize(16, 8);
  auto on = DrawingContext::CloneContext(*pad.context, target);
  int completions = 0;
  brush->Draw(on, [&] { ++completions; });
  brush->Draw(on, [&] { ++completions; });
  EXPECT_EQ(completions, 0);
  ASSERT_EQ(asked.size(), 1u);  // asked once while its request is outstanding
  stamp->SetSource(pad.context, std::vector<std::uint8_t>{255, 255, 255, 255}, 1, 1);
  pad.layer->IsDrawNeeded(false);
  asked[0](pad.context, stamp);
  EXPECT_TRUE(pad.layer->IsDrawNeeded());
  brush->Draw(on, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  // The curve runs from 0.5 to 9.5, so spacing 2 gives stamps from 2.5 to 8.5. The two draws that
  // had to wait laid nothing and used up no distance.
  EXPECT_TRUE(RowsNear(AlphaRow(*target, 2), ExpectedRow(16, {2.5, 4.5, 6.5, 8.5}, 1)));

  // This picture has neither pixels nor a load handler, so there is nothing to wait for, and Draw
  // throws instead of holding back its completion.
  Pad lost(8, 8);
  lost.info->Spacing(1);
  auto orphan = lost.Brush(std::make_shared<XUImage>());
  AddAlongX(*orphan, {0.5f, 4.5f, 7.5f});
  EXPECT_EQ(MessageOf([&] { orphan->Draw(lost.context, [] {}); }), "Bitmap was null");
}
