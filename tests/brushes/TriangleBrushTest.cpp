/*
 * Draws a small synthetic picture through the two triangle brushes and checks pixels, cached
 * triangles, selections and completion counts. One fixture template serves both brushes; the brush
 * and the test share an EffectBrushInfo, whose Internal() keeps the triangles, colours and
 * selection from one draw to the next. Most tests draw once to fill that cache, then change the
 * settings or add touches and draw again. Selecting needs that first draw, because the touches are
 * placed from cached triangles. Entries 0 and 1 are the two halves that cover the whole picture,
 * so searches for a selectable triangle start at 2.
 */
#include "engine/brushes/TriangleBrush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EngineTestSupport.h"
#include "engine/corvane/KernelRegistry.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/PathResolver.h"
#include "tests/support/FileText.h"

namespace Inkora {
namespace {

using namespace Inkora::Testing;
using namespace Platform::Graphics::Testing;
using Platform::Graphics::Bitmap;
using Platform::Graphics::PointF;

constexpr std::uint32_t W = 96, H = 64;

std::vector<Bgra> PicturePixels() {
  std::vector<Bgra> pixels;
  for (std::uint32_t y = 0; y < H; ++y)
    for (std::uint32_t x = 0; x < W; ++x) {
      // The gradient stays in byte range over the whole picture: blue reaches 60 + 63 × 2 = 186,
      // green 90 + 95 = 185, and red falls to 220 − 95 × 2 = 30.
      Bgra p{int(60 + y * 2), int(90 + x), int(220 - x * 2), 255};
      // A disc of radius √200, about 14, and below it a rectangle. They do not overlap: the disc
      // ends before x = 45 and the rectangle starts at 61.
      if ((x - 30.0) * (x - 30.0) + (y - 30.0) * (y - 30.0) < 200) p = {40, 40, 220, 255};
      if (x > 60 && x < 85 && y > 10 && y < 45) p = {230, 200, 20, 255};
      pixels.push_back(p);
    }
  return pixels;
}

std::string PackagedGraph() {
  return Lumiva::Testing::ReadText(Platform::Storage::PathResolver::FromApplicationUri(
      "ms-appx:///Assets/jsons/EffectJsons/GraphPolygon.json"));
}

// Four scripted triangles with their colours, the closing one last.
void RegisterScriptedAnswer() {
  using namespace Corvane;
  KernelRegistry::Register("test.fourTriangles", KernelDefinition{{}, [](const KernelArguments&) {
    auto out = std::make_shared<KernelData>();
    out->kind = KernelData::Kind::PointF;
    // Six numbers a triangle, as x, y pairs. The first two split the 96 × 64 picture along its
    // diagonal, the third is a small one at the upper left, and the closing one is all zeros.
    out->floats = {0, 0, 96, 0, 96, 64, 0, 0, 96, 64, 0, 64, 10, 10, 40, 10, 10, 40, 0, 0, 0, 0, 0, 0};
    return std::shared_ptr<const KernelData>(out);
  }});
  // The kernel ignores its density, but the input is declared because a draw needs at least one
  // parameter in the list and the test's parameter has to name something in this graph.
  KernelRegistry::Register("test.fourColours", KernelDefinition{{{"value", InputKind::Node}, {"density", InputKind::Parameter, 0}},
                                                                [](const KernelArguments&) {
    auto out = std::make_shared<KernelData>();
    out->kind = KernelData::Kind::ARGB;
    // Four bytes a triangle in alpha, red, green, blue order: red, green, blue, then a transparent
    // entry for the closing triangle.
    out->bytes = {255, 200, 0, 0, 255, 0, 200, 0, 255, 0, 0, 200, 0, 0, 0, 0};
    return std::shared_ptr<const KernelData>(out);
  }});
}

// The input refers to the first node by its key exactly as spelled here, so the two spellings have
// to change together.
const char* kScriptedGraph = R"({"graph": {"trinagles": {"kernel": "test.fourTriangles"},
  "medianColor": {"kernel": "test.fourColours", "inputs": {"value": "trinagles"}}}})";

// The mean of the corners lies inside any triangle that has an area, whatever its shape, which
// makes it a good spot to touch or to read a pixel.
PointF Centroid(const TriangleCacheEntry& entry) {
  const auto& c = entry.corners;
  return {(c[0].x + c[1].x + c[2].x) / 3, (c[0].y + c[1].y + c[2].y) / 3};
}

float Area(const TriangleCacheEntry& entry) {
  const auto& c = entry.corners;
  // Half the cross product of two edges; the absolute value makes the winding irrelevant. The
  // scripted triangle (10, 10), (40, 10), (10, 40) gives 30 × 30 / 2 = 450.
  return std::abs((c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x)) / 2;
}

template <class Brush>
class TriangleBrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    info->SourceImage(ImageOf(engine, W, PicturePixels()));
    info->SetJsonPath(PackagedGraph());
    // The name addresses a parameter as graph node, arrow, input. A larger value gives fewer
    // triangles.
    density->nodeName("vertexGenerator->density");
    density->valuenum(6);
    info->ParametersList({density});
    // Outside draw mode, every draw now computes the triangles afresh. Tests of the cached path
    // switch this off after their first draw.
    info->LetUpdate(true);
    info->StrokeColor(Platform::Graphics::Color::FromArgb(255, 255, 255, 255));
    info->FillColor(Platform::Graphics::Color::FromArgb(255, 20, 40, 60));
    info->EffectAlpha(1);
    info->StrokeThickness(1);
  }

  // Returns how often the completion ran before the brush's Draw returned: 1 for a finished draw,
  // 0 while the picture is still awaited. The callback writes to a local, so it must not be called
  // later.
  int Draw() {
    int completions = 0;
    brush->Draw(context, [&] { ++completions; });
    return completions;
  }

  // Copies the bytes, so a snapshot stays as it was when later draws change the canvas.
  std::vector<std::uint8_t> Pixels() const { return {canvas->Bits(), canvas->Bits() + canvas->Stride() * H}; }

  // A small filled loop of touches around `centre` (circle mode) or a line through points.
  void Outline(PointF centre, float radius = 1.0f) {
    // Seven touches 60 degrees apart; the last falls on the first again and closes the loop.
    for (int i = 0; i <= 6; ++i) {
      const float angle = float(i) * 3.14159265f / 3;
      brush->Add(TouchAt(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)));
    }
  }

  // The largest triangle a selection may take, and a second one far from it.
  std::pair<std::size_t, std::size_t> TwoTriangles() const {
    const auto& triangles = info->Internal().triangles;
    // Starting at 2 leaves out the halves, which would otherwise win as the largest. Triangle 2 is
    // also the answer for b if no other one qualifies.
    std::size_t a = 2, b = 2;
    for (std::size_t k = 2; k < triangles.size(); ++k)
      if (Area(triangles[k]) > Area(triangles[a])) a = k;
    float best = 0;
    for (std::size_t k = 2; k < triangles.size(); ++k) {
      const PointF pa = Centroid(triangles[a]), pk = Centroid(triangles[k]);
      // A triangle with an area of 20 or less scores 0 and cannot be taken, however far away it
      // lies.
      const float score = Area(triangles[k]) > 20 ? std::hypot(pa.x - pk.x, pa.y - pk.y) : 0;
      if (score > best) best = score, b = k;
    }
    return {a, b};
  }

  // Selects, or erases, the triangle at index k by circling its centroid. It leaves draw mode and
  // selecting switched on, so a test that wants to paint afterwards has to turn selecting off.
  void SelectAround(std::size_t k, bool erasing = false) {
    info->IsDrawMode(true);
    info->IsCircleMode(true);
    info->IsErasing(erasing);
    brush->isSelecting(true);
    // The brush keeps some touches of the previous outline after a draw; left in place, they would
    // become part of this one.
    brush->ClearTouches();
    Outline(Centroid(info->Internal().triangles[k]));
    EXPECT_EQ(Draw(), 1);
  }

  // Members are initialised in the order they are declared, and the canvas needs the engine, the
  // context needs both, and the brush needs the info. Reordering them would use one before it
  // exists.
  std::shared_ptr<DrawingContext> engine = std::make_shared<DrawingContext>();
  std::shared_ptr<Bitmap> canvas = engine->CreateBitmapOfSize(W, H);
  std::shared_ptr<DrawingContext> context = DrawingContext::CloneContext(*engine, canvas);
  std::shared_ptr<EffectBrushInfo> info = std::make_shared<EffectBrushInfo>();
  std::shared_ptr<KernelNode> density = std::make_shared<KernelNode>();
  std::shared_ptr<Brush> brush = std::make_shared<Brush>(info);
};

using LowPolyTest = TriangleBrushTest<PolygonTest>;
using PolygonBrushTest = TriangleBrushTest<PolygonBrush>;

}  // namespace

TEST_F(LowPolyTest, RecomputeDrawsTheComponentsTriangles) {
  EXPECT_EQ(Draw(), 1);
  const auto& state = info->Internal();
  // The buffer holds four bytes a colour and one colour a triangle, the closing triangle included.
  // That last one is not cached, hence the minus one.
  EXPECT_EQ(state.triangles.size(), state.colourBuffer.size() / 4 - 1);
  EXPECT_TRUE(MatchesGolden(*canvas, "lowpoly-recompute"));
}

// Without FillChanged a redraw paints what the recompute painted; with it, one colour.
TEST_F(LowPolyTest, RedrawUsesTheCachedColoursOrTheFillColour) {
  Draw();
  const auto recomputed = Pixels();
  const auto count = info->Internal().triangles.size();
  // From here the draw works from the cached triangles and colours instead of running the graph.
  info->LetUpdate(false);
  // The layer hands a brush its refreshed bitmap; a redraw goes over it.
  auto device = context->CreateDeviceContext(canvas);
  device->BeginDraw();
  device->Clear(Platform::Graphics::ColorF{0, 0, 0, 0});
  device->EndDraw();
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(Pixels(), recomputed);
  EXPECT_EQ(info->Internal().triangles.size(), count);
  info->FillChanged(true);
  // Without outlines, only the fill colour is left to see in the picture.
  info->StrokeThickness(0);
  EXPECT_EQ(Draw(), 1);
  EXPECT_TRUE(MatchesGolden(*canvas, "lowpoly-redraw-fill"));
}

TEST_F(LowPolyTest, LetUpdateRecomputesAtEveryDraw) {
  Draw();
  const auto fine = info->Internal().triangles.size();
  // SetUp left updating on, so changing the value is enough for the next draw to pick it up.
  density->valuenum(20);
  Draw();
  EXPECT_LT(info->Internal().triangles.size(), fine);
}

TEST_F(LowPolyTest, AScriptedAnswerOfFourTrianglesDrawsAndCachesThree) {
  RegisterScriptedAnswer();
  info->SetJsonPath(kScriptedGraph);
  // The fixture's parameter names a node that this graph does not have, so it is replaced by one
  // that does exist.
  info->ParametersList({[] {
    auto node = std::make_shared<KernelNode>();
    node->nodeName("medianColor->density");
    return node;
  }()});
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(info->Internal().triangles.size(), 3u);
  // The points are clear of the edges. The small triangle ends at x + y = 50 and 15 + 15 = 30 is
  // inside it. The diagonal is at y ≈ 53 for x = 80 and y ≈ 13 for x = 20, which puts the other
  // two on opposite sides.
  EXPECT_EQ(PixelAt(*canvas, 15, 15), (Bgra{200, 0, 0, 255}));  // the third, over the halves
  EXPECT_EQ(PixelAt(*canvas, 80, 30), (Bgra{0, 0, 200, 255}));  // the first half
  EXPECT_EQ(PixelAt(*canvas, 20, 55), (Bgra{0, 200, 0, 255}));  // the second half
}

TEST_F(LowPolyTest, BadParametersAndShortBuffersAreRefused) {
  info->ParametersList({});
  EXPECT_THROW(Draw(), Platform::Runtime::ArgumentOutOfRangeException);
  info->ParametersList({density});
  Draw();
  // Eight bytes are only two colours, fewer than the cached triangles. Updating is switched off
  // next because a recompute would fill the buffer again and hide the shortage.
  info->Internal().colourBuffer.resize(8);
  info->LetUpdate(false);
  EXPECT_THROW(Draw(), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST_F(LowPolyTest, ACircleOutlineSelectsTheTriangleUnderItButNeverTheHalves) {
  Draw();
  const auto [a, b] = this->TwoTriangles();
  (void)b;
  SelectAround(a);
  // The loop also lies on one of the halves, which cover everything, yet only the triangle asked
  // for may be listed.
  EXPECT_EQ(info->Internal().selection, std::vector<std::int32_t>{std::int32_t(a)});
  EXPECT_TRUE(info->Internal().triangles[a].selected);
  EXPECT_FALSE(info->Internal().triangles[0].selected);
  const Bgra highlighted = PixelAt(*canvas, std::uint32_t(Centroid(info->Internal().triangles[a]).x),
                                   std::uint32_t(Centroid(info->Internal().triangles[a]).y));
  EXPECT_GT(highlighted.r, 100);
  // Circle mode keeps the first two and last two touches of a long outline.
  EXPECT_EQ(brush->Touches().size(), 4u);
}

TEST_F(LowPolyTest, ALineSelectsEveryTriangleItCrosses) {
  Draw();
  info->IsDrawMode(true);
  brush->isSelecting(true);
  const PointF from{8, 20}, to{88, 44};
  brush->Add(TouchAt(from.x, from.y));
  brush->Add(TouchAt((from.x + to.x) / 2, (from.y + to.y) / 2));
  brush->Add(TouchAt(to.x, to.y));
  EXPECT_EQ(Draw(), 1);
  // Triangles under points of the line, found independently of the brush.
  std::set<std::int32_t> under;
  const auto& triangles = info->Internal().triangles;
  // The line is about 83.5 pixels long, so 2000 steps look at it roughly every 0.04 pixels.
  for (int s = 0; s <= 2000; ++s) {
    const float t = float(s) / 2000;
    const PointF p{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
    for (std::size_t k = 2; k < triangles.size(); ++k) {
      const auto& c = triangles[k].corners;
      const auto side = [&](PointF o, PointF q) { return (q.x - o.x) * (p.y - o.y) - (q.y - o.y) * (p.x - o.x); };
      const float s0 = side(c[0], c[1]), s1 = side(c[1], c[2]), s2 = side(c[2], c[0]);
      // A point is inside when it is on the same side of all three edges. Both signs are accepted
      // because the corners may run either way, and a point on an edge counts as inside.
      if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) under.insert(std::int32_t(k));
    }
  }
  const auto& selection = info->Internal().selection;
  const std::set<std::int32_t> selected(selection.begin(), selection.end());
  EXPECT_GE(selected.size(), 3u);
  // Checked in one direction only: sampling can step over a corner that the line just clips, so
  // the brush may rightly select more than was found here.
  for (std::int32_t k : under) EXPECT_TRUE(selected.contains(k)) << k;
  for (std::int32_t k : selected) EXPECT_TRUE(triangles[std::size_t(k)].selected) << k;
  EXPECT_EQ(brush->Touches().size(), 1u);  // a line keeps its last touch
}

TEST_F(LowPolyTest, SelectingTwiceWithAnotherBetweenListsItTwiceAndErasingClearsEveryOccurrence) {
  Draw();
  const auto before = Pixels();
  const auto [a, b] = this->TwoTriangles();
  SelectAround(a);
  SelectAround(b);
  SelectAround(a);
  SelectAround(a);  // the same as the last: not listed again
  EXPECT_EQ(info->Internal().selection, (std::vector<std::int32_t>{std::int32_t(a), std::int32_t(b), std::int32_t(a)}));
  // Erasing takes out both entries of a and leaves b, which was listed between them.
  SelectAround(a, true);
  EXPECT_EQ(info->Internal().selection, (std::vector<std::int32_t>{std::int32_t(b)}));
  EXPECT_FALSE(info->Internal().triangles[a].selected);
  // The highlight is gone without a hole: the triangle's inside is as before the selection.
  const PointF centre = Centroid(info->Internal().triangles[a]);
  // Byte offset of the pixel that holds the centroid: whole rows by the stride, then four bytes a
  // pixel.
  const std::size_t at = std::size_t(centre.y) * canvas->Stride() + 4 * std::size_t(centre.x);
  const auto after = Pixels();
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + std::ptrdiff_t(at), after.begin() + std::ptrdiff_t(at + 4)),
            std::vector<std::uint8_t>(before.begin() + std::ptrdiff_t(at), before.begin() + std::ptrdiff_t(at + 4)));
}

TEST_F(LowPolyTest, PaintingKeepsSelectedColoursWithTheEffectAlpha) {
  Draw();
  const auto [a, b] = this->TwoTriangles();
  SelectAround(a);
  // Read after selecting and before painting, so the comparison shows what painting itself
  // changes.
  const auto colour = info->Internal().triangles[a].fill->Color();
  const auto other = info->Internal().triangles[b].fill->Color();
  // Draw mode stays on, so the next draw paints the selected triangles instead of looking for
  // more.
  brush->isSelecting(false);
  info->EffectAlpha(0.5f);
  EXPECT_EQ(Draw(), 1);
  const auto painted = info->Internal().triangles[a].fill->Color();
  EXPECT_EQ(painted.r, colour.r);
  EXPECT_EQ(painted.g, colour.g);
  EXPECT_EQ(painted.b, colour.b);
  // The effect's alpha replaces the alpha of the selected fill only; red, green and blue stay
  // because FillChanged was not set.
  EXPECT_EQ(painted.a, 0.5f);
  EXPECT_EQ(info->Internal().triangles[b].fill->Color().a, other.a);
}

// The brush lays kept coverage; every render must still be what drawing each cached triangle's
// fill and outline through the platform gives over the same start, whatever changed in between.
TEST_F(LowPolyTest, EveryRenderIsTheCachedTrianglesDrawnThroughThePlatform) {
  using namespace Platform::Graphics;
  StrokeStyleProperties round;
  round.startCap = round.endCap = round.dashCap = CapStyle::Round;
  round.lineJoin = LineJoin::Round;
  round.miterLimit = 1;
  const auto style = StrokeStyle::Create(round);
  // Gives the expected bytes by drawing the cache as it stands at the time of the call, so it has
  // to be called after the brush has drawn. The start must be the canvas as it was before that
  // draw.
  const auto throughThePlatform = [&](const std::vector<std::uint8_t>& start, const Matrix3x2& transform) {
    auto target = Bitmap::Create({W, H});
    std::copy(start.begin(), start.end(), target->Bits());
    // The pixels were written directly through the pointer, so the bitmap is told that its content
    // changed before the device draws on it.
    target->MarkDirty();
    auto device = DeviceContext::Create();
    device->Target(target);
    device->BeginDraw();
    device->Transform(transform);
    // The order matters: each triangle gets its fill, then its outline, and later triangles cover
    // earlier ones. Drawing all fills first would give other pixels along the edges.
    for (const TriangleCacheEntry& entry : info->Internal().triangles) {
      device->FillGeometry(*entry.geometry, *entry.fill);
      device->DrawGeometry(*entry.geometry, *entry.outline, entry.outlineWidth, style.get());
    }
    device->EndDraw();
    return std::vector<std::uint8_t>(target->Bits(), target->Bits() + target->Stride() * H);
  };
  const std::vector<std::uint8_t> cleared(canvas->Stride() * H, 0);
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(Pixels(), throughThePlatform(cleared, Matrix3x2::Identity())) << "recompute";

  // Painted after a selection: the selected triangle's outline widens and every fill is translucent.
  const auto [a, b] = this->TwoTriangles();
  SelectAround(a);
  brush->isSelecting(false);
  info->FillChanged(true);
  info->FillColor(Color::FromArgb(255, 200, 120, 30));
  info->StrokeThickness(3);
  info->EffectAlpha(0.6f);
  // Taken after SelectAround, so the highlight already on the canvas is part of the start for both
  // sides of the comparison.
  auto before = Pixels();
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(info->Internal().triangles[a].outlineWidth, 3);
  EXPECT_EQ(Pixels(), throughThePlatform(before, Matrix3x2::Identity())) << "paint";

  // The device zoomed and moved by a fraction: what was kept for the old placement is not used.
  const Matrix3x2 zoom = Matrix3x2::Scale(1.3f, 1.3f) * Matrix3x2::Translation(-7.4f, -3.15f);
  context->Device().Transform(zoom);
  before = Pixels();
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(Pixels(), throughThePlatform(before, zoom)) << "zoomed paint";
  // The device goes back to the plain placement, then draw mode and updating are turned off, which
  // leads to the redraw from the cache.
  context->Device().Transform(Matrix3x2::Identity());
  info->IsDrawMode(false);
  info->LetUpdate(false);
  before = Pixels();
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(Pixels(), throughThePlatform(before, Matrix3x2::Identity())) << "redraw";
}

// A picture that loads on request: nothing drawn until it arrives.
TEST_F(LowPolyTest, APictureLoadedOnRequestIsWaitedFor) {
  auto picture = std::make_shared<XUImage>();
  int requests = 0;
  UImageLoadedHandler pending;
  picture->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    ++requests;
    pending = std::move(loaded);
  });
  info->SourceImage(picture);
  const auto blank = Pixels();
  // No completion while the load is open, and the second draw must neither ask again nor touch the
  // canvas.
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(Pixels(), blank);
  const auto source = ImageOf(engine, W, PicturePixels());
  // Passes W × H × 4 = 24576 bytes in one piece, which is the whole picture as long as its rows
  // follow each other without padding.
  picture->SetSource(engine, std::span<const std::uint8_t>(source->GetBitmap()->Bits(), W * H * 4), std::int32_t(W), std::int32_t(H));
  // Called once the pixels are set. The next draw then has to give the same picture as one whose
  // source was there from the start.
  pending(engine, picture);
  EXPECT_EQ(Draw(), 1);
  EXPECT_TRUE(MatchesGolden(*canvas, "lowpoly-recompute"));
}

TEST_F(PolygonBrushTest, TrianglesGoOverTheLayersContent) {
  auto device = context->CreateDeviceContext(canvas);
  device->BeginDraw();
  // Opaque green stands in for what the layer already holds, so it can be told apart from what the
  // triangles add.
  device->Clear(Platform::Graphics::ColorF{0, 1, 0, 1});
  device->EndDraw();
  info->EffectAlpha(0.5f);
  info->StrokeThickness(0);
  EXPECT_EQ(Draw(), 1);  // no touches
  const PointF centre = Centroid(info->Internal().triangles[2]);
  const Bgra p = PixelAt(*canvas, std::uint32_t(centre.x), std::uint32_t(centre.y));
  EXPECT_EQ(p.a, 255);
  // One of the halves and triangle 2 both lie over this pixel at half alpha, which leaves a
  // quarter of the green, 255 / 4 ≈ 64, even if the triangles add none.
  EXPECT_GT(p.g, 60);
  EXPECT_TRUE(MatchesGolden(*canvas, "polygon-over-content"));
}

TEST_F(PolygonBrushTest, AfterDXDisposeThePictureIsLoadedAgain) {
  auto picture = std::make_shared<XUImage>();
  int requests = 0;
  const auto source = ImageOf(engine, W, PicturePixels());
  // Answers within the request itself, so a single Draw both loads the picture and completes. The
  // picture is captured by reference; holding it by value in its own handler would make it own
  // itself and never be freed.
  picture->LoadRequestHandler([&](std::shared_ptr<DrawingContext> ctx, UImageLoadedHandler loaded) {
    ++requests;
    picture->SetSource(ctx, std::span<const std::uint8_t>(source->GetBitmap()->Bits(), W * H * 4), std::int32_t(W), std::int32_t(H));
    loaded(ctx, picture);
  });
  info->SourceImage(picture);
  EXPECT_EQ(Draw(), 1);
  // Both the brush's resources and the picture's bitmap are dropped. Even with updating off, the
  // next draw has to ask for the picture again, which makes the second request.
  brush->DXDispose();
  picture->Unload();
  info->LetUpdate(false);
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(requests, 2);
}

}  // namespace Inkora
