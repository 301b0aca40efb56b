// The vector-shape model on pixels, its renderer and the SVG brush that scales it into a layer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "EngineTestSupport.h"
#include "PictureBrushesTestSupport.h"
#include "engine/brushes/SVGBrush.h"
#include "engine/brushes/SVGDraw.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TraceCapture.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// The tests pass codes as plain numbers: 1 begins a figure, 2 is a line, 3 a cubic, 4 a quadratic,
// 5 ends the figure closed and -256 ends it open. A cubic ends at (x2, y2) and a quadratic at (x1,
// y1), with the earlier pairs as control points.
std::shared_ptr<SVGNodeCommands> Command(std::int32_t code, float x = 0, float y = 0, float x1 = 0, float y1 = 0,
                                         float x2 = 0, float y2 = 0) {
  auto command = std::make_shared<SVGNodeCommands>();
  command->Command(code);
  command->X(x);
  command->Y(y);
  command->X1(x1);
  command->Y1(y1);
  command->X2(x2);
  command->Y2(y2);
  return command;
}

// Sets the commands alone. The rest keeps the model's defaults, which the first rows of PaintTable
// pin down: a stroke of no width and a fill at alpha 1/255.
std::shared_ptr<SVGNodeBean> Shape(const std::vector<std::shared_ptr<SVGNodeCommands>>& commands) {
  auto node = std::make_shared<SVGNodeBean>();
  for (const auto& command : commands) node->AddNodeCommand(command);
  return node;
}

std::vector<std::shared_ptr<SVGNodeCommands>> Square(float left, float top, float right, float bottom) {
  return {Command(1, left, top), Command(2, right, top), Command(2, right, bottom), Command(2, left, bottom),
          Command(5)};
}

// Type 1 is linear and 2 is radial. Stops go in through SetAt in the order given, so a repeated
// offset replaces the earlier colour.
std::shared_ptr<SVGGradient> Gradient(std::int32_t type, std::vector<std::pair<float, std::int32_t>> stops,
                                      PointF start, PointF end, float radius = 0) {
  auto gradient = std::make_shared<SVGGradient>();
  gradient->GradientType(type);
  gradient->StartX(start.x);
  gradient->StartY(start.y);
  gradient->EndX(end.x);
  gradient->EndY(end.y);
  gradient->Radius(radius);
  for (const auto& [offset, color] : stops) gradient->SetAt(offset, color);
  return gradient;
}

// Paints models with the renderer alone, or through a brush into a layer, and reads the pixels
// back. Tests share the device context but draw on targets of their own.
class SVGModelTest : public ::testing::Test {
 protected:
  // The bean painted by the renderer at 1:1 on a transparent bitmap.
  std::shared_ptr<Bitmap> Paint(const SVGBean& bean, SizeU size = {40, 40}) {
    // The clone draws into its own new bitmap, so no paint can see the pixels of an earlier one.
    auto target = DrawingContext::CloneContext(*context, context->CreateBitmapOfSize(float(size.width), float(size.height)));
    target->Device().BeginDraw();
    // A new renderer for each call means that nothing it keeps can carry over between paints. Its
    // resources are released after the last use and before the target is read.
    SVGDraw renderer;
    renderer.Draw(target->Device(), bean);
    renderer.ReleaseResources();
    target->Device().EndDraw();
    return target->GetTargetBitmap();
  }
  std::shared_ptr<Bitmap> Paint(const std::shared_ptr<SVGNodeBean>& node, SizeU size = {40, 40}) {
    SVGBean bean;
    bean.AddNode(node);
    return Paint(bean, size);
  }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
};

// Looks at alpha alone, so even a fill at 1/255 counts as paint.
bool Transparent(const Bitmap& bitmap) {
  for (std::uint32_t y = 0; y < bitmap.PixelSize().height; ++y) {
    for (std::uint32_t x = 0; x < bitmap.PixelSize().width; ++x) {
      if (PixelAt(bitmap, x, y).a != 0) return false;
    }
  }
  return true;
}

constexpr Bgra Clear{0, 0, 0, 0};
// The channel order is blue, green, red, alpha, so a model colour of 0xFF0000 reads back as {0, 0,
// 255, 255}.
constexpr Bgra OpaqueRed{0, 0, 255, 255};

}  // namespace

// Version numbers are how a holder of a kept picture can notice an edit, so a setter that forgot
// to raise its version would leave stale output on screen.
TEST_F(SVGModelTest, EveryChangeBumpsItsObjectsVersion) {
  SVGBean bean;
  SVGNodeBean node;
  SVGGradient gradient;
  SVGNodeCommands command;
  // Each entry pairs a version reader with an edit. The entries run in order on shared objects:
  // SetCommand(0) needs the commands that the two entries before it added.
  const std::vector<std::pair<std::function<std::uint64_t()>, std::function<void()>>> changes = {
      {[&] { return bean.Version(); }, [&] { bean.Width(3); }},
      {[&] { return bean.Version(); }, [&] { bean.AddNode(std::make_shared<SVGNodeBean>()); }},
      {[&] { return bean.Version(); }, [&] { bean.AddGradient(std::make_shared<SVGGradient>(), "a"); }},
      {[&] { return node.Version(); }, [&] { node.AddNodeCommand(std::make_shared<SVGNodeCommands>()); }},
      {[&] { return node.Version(); }, [&] { node.AddNodeCommand(SVGPathCommand{SVGPathCommand::BeginFigure}); }},
      {[&] { return node.Version(); }, [&] { node.SetCommand(0, {SVGPathCommand::Line, 1, 2}); }},
      {[&] { return node.Version(); }, [&] { node.AddNodeCommands(std::vector<SVGPathCommand>(3)); }},
      {[&] { return node.Version(); }, [&] { node.Opacity(9); }},
      {[&] { return gradient.Version(); }, [&] { gradient.SetAt(0.5f, 7); }},
      {[&] { return gradient.Version(); }, [&] { gradient.AddTransfMatrixElement(1); }},
      {[&] { return gradient.Version(); }, [&] { gradient.Radius(4); }},
      {[&] { return command.Version(); }, [&] { command.Y2(1); }},
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const auto before = changes[i].first();
    changes[i].second();
    // The version has to grow, but by how much is left open.
    EXPECT_GT(changes[i].first(), before) << "change " << i;
  }
}

// After Dispose, reading and writing members both throw, on all four kinds of object.
TEST_F(SVGModelTest, DisposedObjectsRefuseEveryMember) {
  auto bean = std::make_shared<SVGBean>();
  auto node = std::make_shared<SVGNodeBean>();
  auto gradient = std::make_shared<SVGGradient>();
  auto command = std::make_shared<SVGNodeCommands>();
  bean->Dispose();
  node->Dispose();
  gradient->Dispose();
  command->Dispose();
  using Platform::Runtime::ObjectDisposedException;
  EXPECT_THROW(bean->AddNode(std::make_shared<SVGNodeBean>()), ObjectDisposedException);
  EXPECT_THROW(bean->GetGradientWithID("a"), ObjectDisposedException);
  EXPECT_THROW(bean->Width(), ObjectDisposedException);
  EXPECT_THROW(node->AddNodeCommand(std::make_shared<SVGNodeCommands>()), ObjectDisposedException);
  EXPECT_THROW(node->GradientID("x"), ObjectDisposedException);
  EXPECT_THROW(gradient->SetAt(0, 0), ObjectDisposedException);
  EXPECT_THROW(gradient->AddTransfMatrixElement(0), ObjectDisposedException);
  EXPECT_THROW(command->Command(), ObjectDisposedException);
  EXPECT_THROW(node->SetCommand(0, {}), ObjectDisposedException);
  SVGNodeBean open;
  EXPECT_THROW(open.AddNodeCommand(command), ObjectDisposedException) << "a disposed command has no values to copy";
  // The throw comes before anything is stored, so the open shape is left without a half-made
  // command.
  EXPECT_TRUE(open.Commands().empty());
}

TEST_F(SVGModelTest, BadArgumentsAreRefused) {
  SVGBean bean;
  SVGNodeBean node;
  SVGGradient gradient;
  EXPECT_THROW(bean.AddNode(nullptr), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(bean.AddGradient(nullptr, "a"), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(node.AddNodeCommand(nullptr), Platform::Runtime::ArgumentNullException);
  // The shape has no commands yet, so even index 0 is out of range. After one is added, index 1
  // equals the size and is refused as well: SetCommand replaces and does not append.
  EXPECT_THROW(node.SetCommand(0, {}), Platform::Runtime::ArgumentOutOfRangeException);
  node.AddNodeCommand(SVGPathCommand{SVGPathCommand::BeginFigure});
  EXPECT_THROW(node.SetCommand(1, {}), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_EQ(node.Commands(), (std::vector<SVGPathCommand>{{SVGPathCommand::BeginFigure}}));
  // Stops are kept in a map ordered by offset. A NaN compares false with all numbers, which would
  // break the map's ordering, so it has to be refused at the door.
  EXPECT_THROW(gradient.SetAt(std::numeric_limits<float>::quiet_NaN(), 0),
               Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_TRUE(gradient.Stops().empty());
}

// The shape copies a command's values when it is added; only its own members change them later.
TEST_F(SVGModelTest, AShapeKeepsTheValuesACommandHadWhenAdded) {
  auto command = Command(SVGNodeCommands::Cubic, 1, 2, 3, 4, 5, 6);
  SVGBean bean;
  auto node = std::make_shared<SVGNodeBean>();
  node->AddNodeCommand(command);
  bean.AddNode(node);
  // Taken after the shape is complete, so any later growth could come only from the command
  // object.
  const auto version = bean.ContentVersion();
  // Both a change and a disposal of the source command must go unnoticed by the shape and by the
  // bean's content version.
  command->X(9);
  command->Dispose();
  EXPECT_EQ(node->Commands(), (std::vector<SVGPathCommand>{{SVGPathCommand::Cubic, 1, 2, 3, 4, 5, 6}}));
  EXPECT_EQ(bean.ContentVersion(), version);
}

TEST_F(SVGModelTest, GradientTableAndStops) {
  SVGBean bean;
  auto first = std::make_shared<SVGGradient>(), second = std::make_shared<SVGGradient>();
  bean.AddGradient(first, "g");
  // Adding under a stored id replaces the entry, so the table still has one gradient.
  bean.AddGradient(second, "g");
  EXPECT_EQ(bean.GetGradientWithID("g"), second);
  EXPECT_EQ(bean.Gradients().size(), 1u);
  EXPECT_EQ(bean.GetGradientWithID("G"), nullptr);  // ordinal

  SVGGradient gradient;
  gradient.SetAt(0.75f, 3);
  gradient.SetAt(0.25f, 1);
  // The last call for an offset wins: 0.75 ends with colour 4, and the stops come out sorted
  // although they went in unsorted.
  gradient.SetAt(0.75f, 4);
  const std::map<float, std::int32_t> expected{{0.25f, 1}, {0.75f, 4}};
  EXPECT_EQ(gradient.Stops(), expected);
}

TEST_F(SVGModelTest, NothingToDraw) {
  SVGBean empty;
  EXPECT_TRUE(Transparent(*Paint(empty)));
  auto node = std::make_shared<SVGNodeBean>();
  // Stroke and fill are both made visible, so it is the lack of commands that leaves the picture
  // blank.
  node->StrokeWidth(4);
  node->Opacity(255);
  EXPECT_TRUE(Transparent(*Paint(node)));
}

// One row of the renderer's table: a shape, and the pixels it must give.
struct PaintRow {
  std::string name;
  // Fills an empty bean, so a row depends on no other row.
  std::function<void(SVGBean&)> build;
  // Expected colours are premultiplied: pure green at opacity 51 reads {0, 51, 0, 51}, not {0,
  // 255, 0, 51}.
  std::vector<std::pair<PointU, Bgra>> pixels;
};

TEST_F(SVGModelTest, PaintTable) {
  // By default a red stroke two pixels wide and no fill, so a pixel is red where a segment runs
  // and clear elsewhere. The stroke colour's alpha byte is 0, yet the stroke is expected opaque.
  const auto plain = [](std::vector<std::shared_ptr<SVGNodeCommands>> commands, std::int32_t stroke = 0x00FF0000,
                        float width = 2, std::int32_t opacity = 0) {
    auto node = Shape(commands);
    node->StrokeColor(stroke);
    node->StrokeWidth(width);
    node->Opacity(opacity);
    return node;
  };
  // With an id of one space the plain fill colour is used. An id that is looked up but not found
  // leaves the shape unfilled instead.
  const auto filled = [](std::int32_t fill, std::int32_t opacity, std::string gradient = " ") {
    auto node = Shape(Square(10, 10, 30, 30));
    node->FillColor(fill);
    node->Opacity(opacity);
    node->GradientID(gradient);
    return node;
  };
  const std::vector<PaintRow> rows = {
      {"a new shape: opaque stroke, fill at alpha 1/255",
       [&](SVGBean& b) {
         // The stroke is two wide and centred on x = 10, so it covers 9 to 11. Column 9 is its
         // outer half, which the fill does not reach.
         auto node = Shape(Square(10, 10, 30, 30));
         node->StrokeWidth(2);
         node->StrokeColor(0x000000FF);  // blue, alpha byte 0
         b.AddNode(node);
       },
       // The fill lies over the stroke's inner half: the outer half shows the stroke alone.
       {{{9, 20}, {255, 0, 0, 255}}, {{20, 20}, {0, 0, 0, 1}}, {{5, 5}, Clear}}},
      {"a new shape's stroke has no width: only the fill shows",
       [&](SVGBean& b) {
         auto node = Shape(Square(10, 10, 30, 30));
         node->StrokeColor(0x000000FF);
         b.AddNode(node);
       },
       {{{9, 20}, Clear}, {{20, 20}, {0, 0, 0, 1}}}},
      {"a new gradient has no type: it leaves the shape unfilled, stops or not",
       [&](SVGBean& b) {
         auto gradient = std::make_shared<SVGGradient>();
         gradient->SetAt(0, 0x0000FF);
         gradient->SetAt(1, 0x0000FF);
         b.AddGradient(gradient, "g");
         b.AddNode(filled(0x0000FF00, 255, "g"));
       },
       {{{20, 20}, Clear}}},
      {"opacity 0 hides the fill only",
       [&](SVGBean& b) { b.AddNode(plain(Square(10, 10, 30, 30))); },
       {{{10, 20}, OpaqueRed}, {{20, 20}, Clear}}},
      {"the fill's alpha byte is ignored",
       [&](SVGBean& b) { b.AddNode(filled(static_cast<std::int32_t>(0x0000FF00), 255)); },
       {{{20, 20}, {0, 255, 0, 255}}}},
      {"opacity is the fill's alpha",
       [&](SVGBean& b) { b.AddNode(filled(static_cast<std::int32_t>(0xFF00FF00), 51)); },
       {{{20, 20}, {0, 51, 0, 51}}}},
      {"\"\" goes through the gradient table: none stored, unfilled",
       [&](SVGBean& b) { b.AddNode(filled(0x0000FF00, 255, "")); },
       {{{20, 20}, Clear}}},
      {"\"\" names a gradient like any id",
       [&](SVGBean& b) {
         // The two stops are the same blue with different alpha bytes, so the expected pixel does
         // not depend on its place along the gradient.
         b.AddGradient(Gradient(1, {{0, 0x800000FF}, {1, 0x000000FF}}, {0, 0}, {40, 0}), "");
         b.AddNode(filled(0x0000FF00, 255, ""));
       },
       {{{20, 20}, {255, 0, 0, 255}}}},
      {"an unknown id leaves the shape unfilled",
       [&](SVGBean& b) { b.AddNode(filled(0x0000FF00, 255, "missing")); },
       {{{20, 20}, Clear}}},
      {"an unknown gradient type leaves the shape unfilled",
       [&](SVGBean& b) {
         b.AddGradient(Gradient(3, {{0, 0x0000FF}}, {0, 0}, {40, 0}), "g");
         b.AddNode(filled(0, 255, "g"));
       },
       {{{20, 20}, Clear}}},
      {"a gradient without stops leaves the shape unfilled",
       [&](SVGBean& b) {
         b.AddGradient(Gradient(1, {}, {0, 0}, {40, 0}), "g");
         b.AddNode(filled(0, 255, "g"));
       },
       {{{20, 20}, Clear}}},
      {"stop alpha bytes are ignored, the shape's opacity is every stop's",
       [&](SVGBean& b) {
         // Both stops are red, with alpha bytes 0 and 0x80. The pixel reads 102 in red and in
         // alpha, which is the shape's opacity and neither stop's.
         b.AddGradient(Gradient(1, {{0, 0x00FF0000}, {1, static_cast<std::int32_t>(0x80FF0000)}}, {0, 0}, {40, 0}), "g");
         b.AddNode(filled(0, 102, "g"));
       },
       {{{20, 20}, {0, 0, 102, 102}}}},
      {"1, 2, 2, 1, 2, 5: the first figure ended open, the second closed",
       [&](SVGBean& b) {
         // The closing side of the first triangle would run from (35, 35) to (5, 5) through (20,
         // 20), which must stay clear. The same side of the second runs through (60, 20) and must
         // be red, as its figure was closed with 5.
         b.AddNode(plain({Command(1, 5, 5), Command(2, 35, 5), Command(2, 35, 35), Command(1, 45, 5),
                          Command(2, 75, 5), Command(2, 75, 35), Command(5)}));
       },
       {{{20, 20}, Clear}, {{60, 20}, OpaqueRed}, {{35, 20}, OpaqueRed}}},
      {"a figure not ended is ended open",
       [&](SVGBean& b) { b.AddNode(plain({Command(1, 5, 5), Command(2, 35, 5), Command(2, 35, 35)})); },
       {{{20, 20}, Clear}, {{35, 20}, OpaqueRed}}},
      {"commands before the first figure add nothing",
       [&](SVGBean& b) {
         // The line, cubic and end in front have no figure to join. Later, code 7 is no known
         // command, and the line after -256 comes when the figure is over. Had either drawn to (5,
         // 35), a line would cross (20, 20) or (5, 20).
         b.AddNode(plain({Command(2, 5, 35), Command(3, 1, 1, 2, 2, 5, 35), Command(5), Command(1, 5, 5),
                          Command(2, 35, 5), Command(7, 5, 35), Command(-256), Command(2, 5, 35)}));
       },
       {{{20, 5}, OpaqueRed}, {{5, 20}, Clear}, {{20, 20}, Clear}}},
      {"a cubic ends at (X2, Y2)",
       [&](SVGBean& b) { b.AddNode(plain({Command(1, 5, 20), Command(3, 15, 20, 25, 20, 35, 20), Command(-256)})); },
       {{{33, 20}, OpaqueRed}, {{37, 20}, Clear}}},
      {"a quadratic ends at (X1, Y1)",
       [&](SVGBean& b) { b.AddNode(plain({Command(1, 5, 20), Command(4, 20, 20, 35, 20, 99, 99), Command(-256)})); },
       {{{33, 20}, OpaqueRed}, {{37, 20}, Clear}, {{37, 37}, Clear}}},
      {"a shape with a coordinate that is no number is skipped, the others drawn",
       [&](SVGBean& b) {
         // The infinite coordinate drops the whole shape, including its finite parts, but painting
         // goes on with the next one.
         b.AddNode(plain({Command(1, 5, 5), Command(2, std::numeric_limits<float>::infinity(), 5), Command(5)}));
         b.AddNode(plain(Square(10, 10, 30, 30)));
       },
       {{{10, 20}, OpaqueRed}, {{20, 5}, Clear}}},
      {"a cap or join outside the table skips the shape",
       [&](SVGBean& b) {
         // Both shapes would stroke through (10, 20) if drawn. Cap styles in use run from 0 to 3,
         // so 4 lies just past the top and the join of -1 just below the bottom.
         auto bad = plain(Square(10, 10, 30, 30));
         bad->StrokeCapStyle(4);
         b.AddNode(bad);
         auto worse = plain(Square(10, 10, 30, 30));
         worse->StrokeJoinStyle(-1);
         b.AddNode(worse);
       },
       {{{10, 20}, Clear}}},
  };
  for (const auto& row : rows) {
    SVGBean bean;
    row.build(bean);
    // Wider than the default so that the row with two figures, which reaches x = 75, fits.
    const auto picture = Paint(bean, {80, 40});
    for (const auto& [at, expected] : row.pixels) {
      EXPECT_EQ(PixelAt(*picture, at.x, at.y), expected) << row.name << " at (" << at.x << ", " << at.y << ")";
    }
  }
}

// Pairs of beans that must paint the same pixels.
TEST_F(SVGModelTest, SamePixelsTable) {
  // Returns a builder that captures its arguments by value, since it runs long after this call has
  // ended. The gradient runs from x = 0 to 20 under a square 40 wide, so half of the square lies
  // past the last stop.
  const auto linear = [](std::vector<float> transform, std::vector<std::pair<float, std::int32_t>> stops,
                         std::int32_t fill = 0) {
    return [=](SVGBean& b) {
      auto gradient = Gradient(1, stops, {0, 0}, {20, 0});
      for (const float element : transform) gradient->AddTransfMatrixElement(element);
      b.AddGradient(gradient, "g");
      auto node = Shape(Square(0, 0, 40, 40));
      node->GradientID("g");
      node->FillColor(fill);
      node->Opacity(255);
      b.AddNode(node);
    };
  };
  std::vector<std::pair<float, std::int32_t>> hundred, hundredAndOne;
  // Offsets go from 0 to 0.495 in steps of 0.005, alternating green and red, which makes exactly a
  // hundred stops.
  for (int i = 0; i < 100; ++i) hundred.emplace_back(static_cast<float>(i) / 200, i % 2 ? 0xFF0000 : 0x00FF00);
  hundredAndOne = hundred;
  // If this extra stop counted, the picture would turn towards blue to the right of x = 9.9, where
  // the hundredth stop lies, so using it could not go unnoticed.
  hundredAndOne.emplace_back(1.0f, 0x0000FF);
  const std::vector<std::tuple<std::string, std::function<void(SVGBean&)>, std::function<void(SVGBean&)>>> pairs = {
      {"more than six transform elements use the first six", linear({1, 0, 0, 1, 10, 0, 5, 5}, {{0, 0xFF}, {1, 0xFF00}}),
       linear({1, 0, 0, 1, 10, 0}, {{0, 0xFF}, {1, 0xFF00}})},
      {"one to five transform elements are ignored", linear({2, 0, 0, 2, 10}, {{0, 0xFF}, {1, 0xFF00}}),
       linear({}, {{0, 0xFF}, {1, 0xFF00}})},
      {"stops past the hundredth are ignored", linear({}, hundredAndOne), linear({}, hundred)},
      {"stops are used by ascending offset, whatever the call order", linear({}, {{1, 0xFF00}, {0.5f, 0xFF}, {0, 0xFF}}),
       linear({}, {{0, 0xFF}, {0.5f, 0xFF}, {1, 0xFF00}})},
      {"an equal offset replaces the stop's colour", linear({}, {{0, 0xFF0000}, {1, 0xFF00}, {0, 0xFF}}),
       linear({}, {{0, 0xFF}, {1, 0xFF00}})},
      {"a fill colour's alpha byte changes nothing", linear({}, {{0, 0xFF}}, 0x12345678),
       linear({}, {{0, 0xFF}}, static_cast<std::int32_t>(0xFF345678))},
      {"AddGradient with a stored id replaces the gradient",
       [&](SVGBean& b) {
         // A red gradient is stored first under the id that the builder then uses, so the result
         // shows whether the later one took its place.
         b.AddGradient(Gradient(1, {{0, 0xFF0000}}, {0, 0}, {1, 0}), "g");
         linear({}, {{0, 0xFF}, {1, 0xFF00}})(b);
       },
       linear({}, {{0, 0xFF}, {1, 0xFF00}})},
      {"a linear gradient ignores Radius",
       [&](SVGBean& b) {
         linear({}, {{0, 0xFF}, {1, 0xFF00}})(b);
         b.GetGradientWithID("g")->Radius(35);
       },
       linear({}, {{0, 0xFF}, {1, 0xFF00}})},
  };
  for (const auto& [name, left, right] : pairs) {
    SVGBean a, b;
    left(a);
    right(b);
    // Both sides go through the same renderer at the same size, so no rounding allowance is
    // needed.
    EXPECT_EQ(LargestDifference(*Paint(a), *Paint(b)), 0) << name;
  }
  // Radial: the same colour at the same distance across and down.
  SVGBean radial;
  // The centre is (20, 20) and the radius 16. The second point is zero here, and the colours are
  // expected to be symmetrical about the centre.
  radial.AddGradient(Gradient(2, {{0, 0xFFFFFF}, {1, 0x0000FF}}, {20, 20}, {0, 0}, 16), "r");
  auto node = Shape(Square(0, 0, 40, 40));
  node->GradientID("r");
  node->Opacity(255);
  radial.AddNode(node);
  const auto picture = Paint(radial);
  // Pixels are sampled at their centres: 28 lies 8.5 to the right of the centre and 11 lies 8.5 to
  // the left, which is why the mirror of 28 is 11 and not 12.
  EXPECT_EQ(PixelAt(*picture, 28, 20), PixelAt(*picture, 20, 28));
  EXPECT_EQ(PixelAt(*picture, 28, 20), PixelAt(*picture, 11, 20));
  // The distance is about 8.5 of 16, or 0.53 of the way from white to blue, which leaves red near
  // 119. The wide bounds prove a blend without fixing its exact value.
  EXPECT_LT(PixelAt(*picture, 28, 20).r, 250);
  EXPECT_GT(PixelAt(*picture, 28, 20).r, 100);
  // At 18.5 from the centre the pixel is beyond the radius and takes the last stop's colour.
  EXPECT_EQ(PixelAt(*picture, 38, 20), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*picture, 20, 38), (Bgra{255, 0, 0, 255}));
}

TEST_F(SVGModelTest, GoldenFills) {
  // Solid, then linear and radial gradients placed by their transforms.
  SVGBean bean;
  auto solid = Shape(Square(4, 4, 36, 36));
  solid->FillColor(0x2060C0);
  solid->Opacity(255);
  solid->StrokeColor(0x101010);
  solid->StrokeWidth(2);
  bean.AddNode(solid);
  auto linear = Gradient(1, {{0, 0xF0C020}, {0.5f, 0xD02020}, {1, 0x2020D0}}, {0, 0}, {16, 0});
  // Six elements: scale x by 1 and y by 2, then move by (44, 4). The gradient then spans x 44 to
  // 60, half of the shape. The y scale does not alter a gradient that runs straight across.
  for (const float e : {1.0f, 0.0f, 0.0f, 2.0f, 44.0f, 4.0f}) linear->AddTransfMatrixElement(e);
  bean.AddGradient(linear, "lin");
  auto linearShape = Shape(Square(44, 4, 76, 36));
  linearShape->GradientID("lin");
  linearShape->Opacity(255);
  bean.AddNode(linearShape);
  auto radial = Gradient(2, {{0, 0xFFFFFF}, {1, 0x208020}}, {0, 0}, {4, -4}, 12);
  // Moves the centre from (0, 0) to (100, 20), the middle of the third square.
  for (const float e : {1.0f, 0.0f, 0.0f, 1.0f, 100.0f, 20.0f}) radial->AddTransfMatrixElement(e);
  bean.AddGradient(radial, "rad");
  auto radialShape = Shape(Square(84, 4, 116, 36));
  radialShape->GradientID("rad");
  radialShape->Opacity(200);
  bean.AddNode(radialShape);
  EXPECT_TRUE(MatchesGolden(*Paint(bean, {120, 40}), "svg_fills"));
}

TEST_F(SVGModelTest, GoldenCapsAndJoins) {
  // Top row: flat, square, round and triangle caps; bottom row: miter, bevel, round and
  // miter-or-bevel joins on a sharp turn.
  SVGBean bean;
  for (int i = 0; i < 4; ++i) {
    const float x = 10 + 40.0f * static_cast<float>(i);
    // The line rises 6 over 20, so the caps are drawn at a slant and not along the pixel grid.
    auto cap = Shape({Command(1, x, 8), Command(2, x + 20, 14), Command(-256)});
    cap->StrokeCapStyle(i);
    cap->StrokeColor(0x204080);
    cap->StrokeWidth(8);
    bean.AddNode(cap);
    auto join = Shape({Command(1, x, 50), Command(2, x + 10, 30), Command(2, x + 20, 50), Command(-256)});
    join->StrokeJoinStyle(i);
    join->StrokeColor(0x802040);
    join->StrokeWidth(8);
    // Without this the new shape's faint default fill would lie inside the bent line.
    join->Opacity(0);
    bean.AddNode(join);
  }
  EXPECT_TRUE(MatchesGolden(*Paint(bean, {160, 60}), "svg_caps_joins"));
}

namespace {

// Two overlapping translucent squares, 40 units across on a 40-unit bean.
std::shared_ptr<SVGBean> Overlapping() {
  auto bean = std::make_shared<SVGBean>();
  // The brush divides by the bean's size plus one, so 39 gives a divisor of 40, the extent the
  // squares are laid out in. At the bean's own size the scale is 39 / 40.
  bean->Width(39);
  bean->Height(39);
  auto back = Shape(Square(2, 2, 26, 26));
  back->FillColor(0xD02020);
  back->Opacity(160);
  bean->AddNode(back);
  auto front = Shape(Square(14, 14, 38, 38));
  front->FillColor(0x2040D0);
  // Both squares are translucent and share the area from 14 to 26, so the picture depends on the
  // painting order there.
  front->Opacity(160);
  front->StrokeColor(0x000000);
  front->StrokeWidth(1);
  bean->AddNode(front);
  return bean;
}

}  // namespace

TEST_F(SVGModelTest, TranslucentShapesOnALayersFirstAndSecondRender) {
  auto layer = std::make_shared<Layer>(FilledImage(context, 40, 40, {230, 230, 230, 255}), false);
  auto brush = std::make_shared<SVGBrush>(Overlapping());
  layer->AddBrush(brush);
  brush->InProgress(true);  // kept by the layer: drawn again at every render
  for (int render = 1; render <= 2; ++render) {
    const auto output = Flatten(context, *RenderNow(*layer, context), {40, 40});
    // Both renders are held against one picture. If the second drew over the output of the first,
    // the translucent squares would come out denser and fail.
    EXPECT_TRUE(MatchesGolden(*output, "svg_translucent_over")) << "render " << render;
  }
  EXPECT_EQ(layer->Brushes().size(), 1u);
}

namespace {

// A bean of `size` units holding one opaque red square over all of it.
std::shared_ptr<SVGBean> RedSquare(float size) {
  auto bean = std::make_shared<SVGBean>();
  bean->Width(size);
  bean->Height(size);
  auto square = Shape(Square(0, 0, size, size));
  square->FillColor(0xFF0000);
  square->Opacity(255);
  bean->AddNode(square);
  return bean;
}

}  // namespace

TEST_F(SVGModelTest, BrushScalesBySizeOverSizePlusOne) {
  // 99 units at a size of 99 come out 99 × 99 ÷ 100 = 98.01 pixels wide.
  auto brush = std::make_shared<SVGBrush>(RedSquare(99));
  auto drawn = DrawInLayer(context, brush, {220, 220});
  EXPECT_EQ(drawn.completions, 1);
  EXPECT_EQ(PixelAt(*drawn.picture, 97, 50), OpaqueRed);
  // The square ends at 98.01, so pixel 98 is covered by a hundredth: 255 * 0.01 is 2.55, at most 3
  // after rounding.
  EXPECT_LE(PixelAt(*drawn.picture, 98, 50).a, 3);
  EXPECT_EQ(PixelAt(*drawn.picture, 99, 50), Clear);

  // Twice the size: 196.02 pixels.
  brush->SetSize(198, 198);
  drawn = DrawInLayer(context, brush, {220, 220});
  EXPECT_EQ(PixelAt(*drawn.picture, 195, 195), OpaqueRed);
  // Now the end is 99 * 198 / 100 = 196.02. Pixel 196 is covered by two hundredths, about 5.1 of
  // 255.
  EXPECT_LE(PixelAt(*drawn.picture, 196, 100).a, 6);
  EXPECT_EQ(PixelAt(*drawn.picture, 197, 100), Clear);

  // Touches change nothing.
  const auto before = drawn.picture;
  brush->Add(TouchAt(5, 5));
  brush->Add(TouchAt(150, 20));
  EXPECT_EQ(LargestDifference(*DrawInLayer(context, brush, {220, 220}).picture, *before), 0);
}

TEST_F(SVGModelTest, BrushClearsOnlyWhenAsked) {
  const Bgra below{40, 160, 40, 255};
  // Comes out 19 * 19 / 20 = 18.05 pixels wide, so (5, 5) is on the square and (30, 30) well off
  // it.
  auto brush = std::make_shared<SVGBrush>(RedSquare(19));
  auto over = DrawInLayer(context, brush, {40, 40}, below);
  EXPECT_EQ(PixelAt(*over.picture, 5, 5), OpaqueRed);
  EXPECT_EQ(PixelAt(*over.picture, 30, 30), below);

  // Clearing wipes the whole target before drawing, so what lay outside the square goes too.
  brush->ClearBrush(true);
  auto cleared = DrawInLayer(context, brush, {40, 40}, below);
  EXPECT_EQ(PixelAt(*cleared.picture, 5, 5), OpaqueRed);
  EXPECT_EQ(PixelAt(*cleared.picture, 30, 30), Clear);
}

TEST_F(SVGModelTest, BrushOfABeanSizedMinusOneOrLeftNewPaintsNothingAndCompletes) {
  auto minusOne = RedSquare(10);
  // Size plus one is zero here, which leaves nothing to divide by. The brush must paint nothing
  // and still report completion once.
  minusOne->Width(-1);
  minusOne->Height(-1);
  // A bean whose size was never set: 0, and so is the brush's that it makes.
  auto unsized = std::make_shared<SVGBean>();
  // The square is shared from a temporary bean and stays alive through its pointer. It gives the
  // unsized bean something to paint, so the blank result comes from its size: 0 / (0 + 1) scales
  // it to nothing.
  unsized->AddNode(RedSquare(10)->Nodes().front());
  const Bgra below{40, 160, 40, 255};
  for (const auto& bean : {minusOne, unsized}) {
    auto drawn = DrawInLayer(context, std::make_shared<SVGBrush>(bean), {20, 20}, below);
    EXPECT_EQ(drawn.completions, 1);
    for (const PointU at : {PointU{0, 0}, PointU{5, 5}, PointU{19, 19}})
      EXPECT_EQ(PixelAt(*drawn.picture, at.x, at.y), below) << "width " << bean->Width();
  }
}

TEST_F(SVGModelTest, BrushPutsTheTransformBack) {
  auto target = DrawingContext::CloneContext(*context, context->CreateBitmapOfSize(60, 60));
  const Matrix3x2 found = Matrix3x2::Translation(10, 20);
  target->Device().Transform(found);
  // The square comes out 9 * 9 / 10 = 8.1 pixels wide. Moved by (10, 20), it covers (15, 25) but
  // not (5, 5).
  SVGBrush brush(RedSquare(9));
  int completions = 0;
  brush.Draw(target, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(target->Device().Transform(), found);
  EXPECT_EQ(PixelAt(*target->GetTargetBitmap(), 15, 25), OpaqueRed);  // drawn where the transform puts it
  EXPECT_EQ(PixelAt(*target->GetTargetBitmap(), 5, 5), Clear);
  // The brush calls the completion it was given without testing it, so an empty one throws from
  // the call itself.
  EXPECT_THROW(brush.Draw(target, nullptr), std::bad_function_call);
}

TEST_F(SVGModelTest, KeptPictureEqualsPaintingAfreshAfterEveryEdit) {
  // The brush keeps the bean's picture between draws; after each edit its output must be the
  // bean painted directly over the target by the renderer.
  auto bean = Overlapping();
  // Stored from the start but used by no shape until an edit names it, so the edit of its stops
  // after that one has to reach the picture through a shape.
  auto gradient = Gradient(1, {{0, 0xFF}, {1, 0xFF00}}, {0, 0}, {30, 0});
  bean->AddGradient(gradient, "g");
  auto brush = std::make_shared<SVGBrush>(bean);
  const Bgra below{200, 120, 40, 255};
  // These variables repeat what the brush was told, so that the direct painting below can be set
  // up the same way.
  float width = 39, height = 39;
  bool clear = false;
  Matrix3x2 transform;
  // Edits build up, each starting from the state the last one left. The empty one at the front
  // covers the first draw, and the empty one at the end a draw with nothing changed since the
  // last.
  const std::vector<std::function<void()>> edits = {
      [] {},
      [&] { bean->Nodes()[0]->Opacity(255); },
      [&] { bean->Nodes()[1]->GradientID("g"); },
      [&] { gradient->SetAt(0.5f, 0xFF0000); },
      [&] {
        // This is a copy of the line to (26, 26). It has to be handed back through SetCommand,
        // both to change the shape and to raise its version.
        auto moved = bean->Nodes()[0]->Commands()[2];
        moved.x = 30;
        bean->Nodes()[0]->SetCommand(2, moved);
      },
      [&] { bean->AddNode(Shape(Square(0, 30, 10, 40))); },
      [&] { width = 60; brush->SetSize(width, height); },
      [&] { clear = true; brush->ClearBrush(true); },
      [&] { transform = Matrix3x2::Translation(5, -3); },
      [&] { bean->AddGradient(Gradient(2, {{0, 0xFFFFFF}, {1, 0}}, {20, 20}, {0, 0}, 9), "g"); },
      [] {},
  };
  int worst = 0;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    edits[i]();
    // Each side draws on its own copy of the same background, so translucent parts blend over
    // equal pixels.
    auto kept = DrawingContext::CloneContext(*context, context->CreateBitmapCopy(*FilledImage(context, 64, 48, below)->GetBitmap()));
    kept->Device().Transform(transform);
    brush->Draw(kept, [] {});
    auto fresh = DrawingContext::CloneContext(*context, context->CreateBitmapCopy(*FilledImage(context, 64, 48, below)->GetBitmap()));
    auto& device = fresh->Device();
    device.BeginDraw();
    if (clear) device.Clear();
    // The scale comes first in the product, so the bean is scaled and then moved by the target's
    // transform. At the start that is 39 / 40, and after the size edit 60 / 40 = 1.5 across.
    device.Transform(Matrix3x2::Scale(width / 40, height / 40) * transform);
    SVGDraw().Draw(device, *bean);
    device.EndDraw();
    const int difference = LargestDifference(*kept->GetTargetBitmap(), *fresh->GetTargetBitmap());
    // A kept picture is blended in one step where direct painting blends shape by shape, so two
    // levels of rounding are allowed.
    EXPECT_LE(difference, 2) << "edit " << i;
    worst = std::max(worst, difference);
  }
  EXPECT_LE(worst, 2);
}

// A shape read from a file may hold a million segments that all cross each other. It keeps as many
// commands as one path of an SVG document keeps segments, says once that it dropped the rest, and
// draws in its own time.
TEST_F(SVGModelTest, AShapeKeepsNoMoreCommandsThanAnSvgPathKeepsSegments) {
  if (Lumiva::Testing::RanInChildWithin(std::chrono::seconds(60))) return;
  // Starts listening before the first command is added, so the message about dropped commands
  // cannot be missed.
  Lumiva::Testing::TraceCapture trace;
  // Narrow cells across the width, each of three lines: up to the right, back along the top, and
  // down to the right across the first.
  constexpr int kLines = 999'999;
  // Three lines make a cell, so 999,999 lines give 333,333 cells that together span the 40 units.
  constexpr float kCell = 40.0f * 3 / kLines;
  auto node = std::make_shared<SVGNodeBean>();
  node->AddNodeCommand(Command(SVGNodeCommands::BeginFigure, 0, 0));
  for (int i = 0; i < kLines; ++i) {
    const float left = static_cast<float>(i / 3) * kCell;
    // One cell runs from its top left at (left, 0) to (left + kCell, 40), back to (left, 40) and
    // on to (left + kCell, 0), which is where the next cell starts.
    const PointF corners[3] = {{left + kCell, 40}, {left, 40}, {left + kCell, 0}};
    node->AddNodeCommand(Command(SVGNodeCommands::Line, corners[i % 3].x, corners[i % 3].y));
  }
  // With the beginning and this end the shape is offered 1,000,001 commands. As the end comes last
  // it is among those dropped, which leaves the figure open.
  node->AddNodeCommand(Command(SVGNodeCommands::EndClosed));
  EXPECT_EQ(node->Commands().size(), SVGNodeBean::MaxCommands);
  EXPECT_EQ(node->Commands().back().command, SVGNodeCommands::Line) << "the rest, its end included, is dropped";
  // Many commands are dropped but a single line is traced, so a huge shape cannot flood the trace.
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_NE(trace.Lines()[0].find("dropped"), std::string::npos);

  node->StrokeColor(0x00FF0000);
  node->StrokeWidth(1);
  const auto picture = Paint(node);
  // What is kept spans the first tenth of the width.
  for (std::uint32_t x : {0u, 2u}) EXPECT_EQ(PixelAt(*picture, x, 20).a, 255) << x;
  // A tenth of 40 units is 4 pixels, so column 20 lies far beyond what was kept.
  EXPECT_EQ(PixelAt(*picture, 20, 20), Clear);
}

// Commands added together keep the same limit as commands added one by one.
TEST_F(SVGModelTest, CommandsAddedTogetherStopAtTheSameLimit) {
  Lumiva::Testing::TraceCapture trace;
  SVGNodeBean node;
  // Two places are left free, so the next batch of three crosses the limit in its middle.
  std::vector<SVGPathCommand> lines(SVGNodeBean::MaxCommands - 2, {SVGPathCommand::Line, 1, 1});
  lines.front() = {SVGPathCommand::BeginFigure};
  node.AddNodeCommands(lines);
  EXPECT_TRUE(trace.Lines().empty());
  node.AddNodeCommands(std::vector<SVGPathCommand>{{SVGPathCommand::Line, 2, 2}, {SVGPathCommand::Line, 3, 3},
                                                   {SVGPathCommand::EndClosed}});
  // A batch is taken as far as it fits: two of the three commands are kept instead of the batch
  // being refused as a whole.
  ASSERT_EQ(node.Commands().size(), SVGNodeBean::MaxCommands);
  EXPECT_EQ(node.Commands().back(), (SVGPathCommand{SVGPathCommand::Line, 3, 3}))
      << "the rest, its end included, is dropped";
  const auto version = node.Version();
  // The shape is full, so this batch changes nothing and must not raise the version, which would
  // make an unchanged shape look edited.
  node.AddNodeCommands(lines);
  EXPECT_EQ(node.Version(), version) << "nothing kept, nothing changed";
  EXPECT_EQ(node.Commands().size(), SVGNodeBean::MaxCommands);
  EXPECT_EQ(trace.Lines().size(), 1u) << "said once";
}
