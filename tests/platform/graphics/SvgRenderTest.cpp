/*
 * Draws SVG documents into small bitmaps and checks the result, either against a stored golden
 * picture or at chosen pixels. Svg wraps a fragment in a root element, SvgDocument::Parse turns
 * the text into a document, and the Render overloads draw it through a DeviceContext and return
 * the bitmap. Golden tests cover shapes whose whole outline matters, while pixel tests pick points
 * on either side of an edge that can be worked out by hand. Other tests alter the parsed tree
 * before drawing, or feed extreme numbers and deep nesting that must still draw without an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestPictures.h"
#include "platform/graphics/SvgDocument.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

const Bgra kBlack{0, 0, 0, 255};
// Components run blue, green, red, alpha, so red is the third number.
const Bgra kRed{0, 0, 255, 255};
// What a pixel that nothing was drawn on compares equal to.
const Bgra kNone{};

// The default attributes give a 48 × 48 root without a view box, so one unit is one pixel. Passing
// "" leaves the root without a size, and the viewport given to Parse then decides. The raw strings
// need the svg delimiter because bodies hold )" themselves, as in transform="rotate(45)", which
// would end a plain raw string early.
std::string Svg(std::string_view body, std::string_view attributes = R"svg(width="48" height="48")svg") {
  return std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" )svg") + std::string(attributes) + ">" +
         std::string(body) + "</svg>";
}

// Takes a finished document, so a test can change the tree, or parse with a viewport of its own,
// before drawing.
std::shared_ptr<Bitmap> Render(const SvgDocument& document, SizeU size) {
  return Drawn(size, [&](DeviceContext& dc) { document.Draw(dc); });
}

// The parsed document is a temporary that lives until the inner call returns, which is long enough
// because drawing is over by then.
std::shared_ptr<Bitmap> Render(std::string_view text, SizeU size = {48, 48}) {
  return Render(*SvgDocument::Parse(text), size);
}

}  // namespace

TEST(SvgRenderTest, EachKindOfElementGolden) {
  struct Case {
    const char* golden;
    const char* body;
  };
  // Several bodies pin down a rule as well as a shape. One rectangle gives only rx and another
  // only ry, with 20 being more than half its height of 10. The star overlaps itself, so evenodd
  // leaves its middle open. The last rectangle of the clip case refers to an id that doesn't
  // exist, and the golden fixes what becomes of it.
  const Case cases[] = {
      {"svg_rect",
       R"svg(<rect x="4" y="4" width="40" height="24" rx="6" fill="#3080ff" stroke="black" stroke-width="2"/>
          <rect x="8" y="34" width="30" height="10" ry="20" fill="orange"/>)svg"},
      {"svg_circle",
       R"svg(<circle cx="24" cy="24" r="18" fill="none" stroke="green" stroke-width="4"/>
          <circle cx="24" cy="24" r="8" fill="red"/>)svg"},
      {"svg_ellipse", R"svg(<ellipse cx="24" cy="24" rx="20" ry="10" fill="purple" transform="rotate(30 24 24)"/>)svg"},
      {"svg_line",
       R"svg(<g stroke="blue" stroke-width="6">
            <line x1="8" y1="8" x2="40" y2="8"/>
            <line x1="8" y1="24" x2="40" y2="24" stroke-linecap="round"/>
            <line x1="8" y1="40" x2="40" y2="40" stroke-linecap="square"/>
          </g>)svg"},
      // The fill closes the polyline; the stroke does not.
      {"svg_polyline",
       R"svg(<polyline points="4,40 14,10 24,40 34,10 44,40" fill="yellow" stroke="black" stroke-width="3"
                    stroke-linejoin="round"/>)svg"},
      {"svg_polygon",
       R"svg(<polygon points="24,2 37,44 3,18 45,18 11,44" fill="teal" fill-rule="evenodd" stroke="maroon"/>)svg"},
      {"svg_path",
       R"svg(<path d="M4 24 C4 4 24 4 24 24 S44 44 44 24 M4 44 q10 -10 20 0 t20 0
                   M10 8 a6 6 0 1 0 12 0 a6 6 0 1 0 -12 0z" fill="none" stroke="crimson" stroke-width="2"/>)svg"},
      // Presentation attributes and style declarations inherit; style wins over attributes.
      {"svg_group_inheritance",
       R"svg(<g fill="green" stroke="black" style="stroke-width:3">
            <rect x="4" y="4" width="18" height="18"/>
            <circle cx="36" cy="13" r="9" style="fill: orange" fill="blue"/>
            <g stroke="none"><rect x="4" y="28" width="40" height="14" fill="currentColor" color="#8000ff"/></g>
          </g>)svg"},
      // Group opacity composes the group once; fill-opacity lets overlaps darken.
      {"svg_opacity",
       R"svg(<g opacity="0.5"><rect x="2" y="4" width="20" height="20" fill="red"/>
                          <rect x="12" y="14" width="20" height="20" fill="red"/></g>
          <rect x="26" y="4" width="20" height="20" fill="blue" fill-opacity="0.5"/>
          <rect x="36" y="14" width="10" height="30" fill="blue" fill-opacity="0.5"/>
          <circle cx="12" cy="40" r="6" fill="green" stroke="black" stroke-width="4" opacity="0.5"/>)svg"},
      {"svg_nested_transform",
       R"svg(<g transform="translate(24 24)"><g transform="rotate(45)">
            <g transform="scale(1.5 0.5)"><rect x="-10" y="-10" width="20" height="20" fill="navy"/></g>
            <line x1="-20" y1="0" x2="20" y2="0" stroke="red" stroke-width="2"/>
          </g></g>)svg"},
      {"svg_clip_path",
       R"svg(<defs><clipPath id="lens"><circle cx="24" cy="24" r="16"/></clipPath></defs>
          <g clip-path="url(#lens)"><rect width="48" height="24" fill="red"/>
            <rect y="24" width="48" height="24" fill="blue"/></g>
          <rect x="2" y="2" width="8" height="8" clip-path="url(#missing)"/>)svg"},
  };
  // An EXPECT lets the remaining goldens run after a mismatch, and the streamed name tells which
  // one failed.
  for (const Case& c : cases) EXPECT_TRUE(MatchesGolden(*Render(Svg(c.body)), c.golden)) << c.golden;
}

TEST(SvgRenderTest, ViewBoxScalingGolden) {
  // A 12-unit view box fills 48 pixels; the second fits a wide box into the middle (meet).
  const auto picture = Drawn({96, 48}, [](DeviceContext& dc) {
    // 48 pixels over 12 units is a scale of 4, so the red square from 1 to 5 covers pixels 4 to
    // 20.
    SvgDocument::Parse(Svg(R"svg(<rect x="1" y="1" width="4" height="4" fill="red"/>
                              <circle cx="8" cy="8" r="3" fill="none" stroke="black"/>)svg",
                           R"svg(width="48" height="48" viewBox="0 0 12 12")svg"))
        ->Draw(dc);
    // The document's own scaling has to combine with this transform; if Draw replaced it, the
    // second picture would land on top of the first.
    dc.Transform(Matrix3x2::Translation(48, 0));
    // The scale is the smaller of 48 / 20 and 48 / 10, so 2.4. The box becomes 48 × 24 and is
    // centred, which puts green on rows 12 to 36.
    SvgDocument::Parse(Svg(R"svg(<rect width="20" height="10" fill="green"/>)svg",
                           R"svg(width="48" height="48" viewBox="0 0 20 10")svg"))
        ->Draw(dc);
  });
  EXPECT_TRUE(MatchesGolden(*picture, "svg_viewbox"));
}

TEST(SvgRenderTest, PaintOpacityAndVisibilityCombine) {
  // Colours are premultiplied by alpha: half-opaque red holds 128 in both red and alpha, not 255
  // in red.
  const Bgra half{0, 0, 128, 128}, quarter{0, 0, 64, 64}, blue{255, 0, 0, 255};
  struct Case {
    const char* body;
    Bgra center;
  };
  // Opacities multiply wherever they come from: 0.5 in the colour, the fill or the group, times
  // another 0.5, leaves 0.25 × 255, about 64. The 30-wide stroke reaches 15 to each side of its
  // edge and so covers the middle of the 10 × 10 square. An invalid fill counts as absent and
  // inherits blue, whereas an unresolved url paints nothing unless a fallback colour follows it.
  const Case cases[] = {
      {R"svg(<rect width="10" height="10" fill="red" fill-opacity="0.5"/>)svg", half},
      {R"svg(<rect width="10" height="10" fill="red" fill-opacity="0.5" opacity="0.5"/>)svg", quarter},
      {R"svg(<rect width="10" height="10" fill="rgba(255,0,0,0.5)" fill-opacity="0.5"/>)svg", quarter},
      {R"svg(<g opacity="0.5"><rect width="10" height="10" fill="red" opacity="0.5"/></g>)svg", quarter},
      {R"svg(<rect width="10" height="10" fill="none" stroke="red" stroke-opacity="0.5" stroke-width="30"/>)svg", half},
      {R"svg(<rect width="10" height="10" style="fill: red !important; fill-opacity: 50%"/>)svg", half},
      {R"svg(<rect width="10" height="10" fill="red" visibility="hidden"/>)svg", kNone},
      {R"svg(<g visibility="hidden"><rect width="10" height="10" fill="red" visibility="visible"/></g>)svg", kRed},
      {R"svg(<g display="none"><rect width="10" height="10" fill="red"/></g>)svg", kNone},
      {R"svg(<rect width="10" height="10" fill="url(#nothing)"/>)svg", kNone},
      {R"svg(<rect width="10" height="10" fill="url(#nothing) red"/>)svg", kRed},
      {R"svg(<g fill="blue"><rect width="10" height="10" fill="red" style="fill: inherit"/></g>)svg", blue},
      {R"svg(<g fill="blue"><rect width="10" height="10" fill="bogus"/></g>)svg", blue},
      {R"svg(<g fill="blue"><rect width="10" height="10" fill="#0000000000"/></g>)svg", blue},
      {R"svg(<rect width="10" height="10" fill="red" opacity="0"/>)svg", kNone},
  };
  for (const Case& c : cases) {
    // The 10 × 10 shapes start at the origin, so (5, 5) is their middle, away from antialiased
    // edges.
    const Bgra center = PixelAt(*Render(Svg(c.body), {12, 12}), 5, 5);
    EXPECT_TRUE(Near(center, c.center, 1)) << c.body << " gave " << center;
  }
}

TEST(SvgRenderTest, WritingTheSizeRescalesOnlyWithAViewBox) {
  // What the conversion to a bitmap does: read the declared size, write ten times that.
  struct Case {
    const char* attributes;
    Bgra insideScaled;
  };
  // With the view box, a tenfold size means a scale of 10 and the rectangle grows to 240 × 320.
  // Without it the rectangle stays at 24 × 32, so the far pixel remains empty.
  const Case cases[] = {
      {R"svg(width="24" height="32" viewBox="0 0 24 32")svg", kBlack},
      {R"svg(width="24" height="32")svg", kNone},
  };
  for (const Case& c : cases) {
    const auto document = SvgDocument::Parse(Svg(R"svg(<rect width="24" height="32"/>)svg", c.attributes));
    const auto root = document->Root();
    // Dereferencing works because the declared size is a plain number; GetFloat returns nothing
    // for a value with a unit.
    root->SetFloat("width", *root->GetFloat("width") * 10);
    root->SetFloat("height", *root->GetFloat("height") * 10);
    EXPECT_EQ(root->GetString("width"), "240");
    const auto picture = Render(*document, {250, 330});
    // Inside the rectangle at either scale, so this shows that something was drawn in both cases.
    EXPECT_EQ(PixelAt(*picture, 10, 10), kBlack) << c.attributes;
    EXPECT_EQ(PixelAt(*picture, 230, 310), c.insideScaled) << c.attributes;
    // Just past 240 × 320, so the drawing must not have grown by more than ten times.
    EXPECT_EQ(PixelAt(*picture, 245, 325), kNone) << c.attributes;
  }
}

TEST(SvgRenderTest, LengthsUnitsAndTheViewportMeetTheirReferences) {
  // The viewport goes to Parse and serves as the reference for a root without a size of its own.
  // The filled and empty pixels lie close to either side of an expected edge.
  struct Case {
    const char* name;
    std::string text;
    SizeF viewport;
    PointU filled;
    PointU empty;
  };
  // Half of 40 × 20 is 20 × 10, so (19, 9) is filled and (21, 11) is not. A quarter inch is 24
  // pixels at 96 to the inch. Stretching gives 2.4 across, so an edge at 10 units falls on pixel
  // 24. Slicing takes the larger scale, 4.8: the box is 96 wide and its right end is aligned, so x
  // from 10 to 15 lands on pixels 0 to 24.
  const Case cases[] = {
      {"percent of the document viewport", Svg(R"svg(<rect width="50%" height="50%"/>)svg", ""), {40, 20}, {19, 9}, {21, 11}},
      {"units as pixels", Svg(R"svg(<rect width="24px" height="0.25in"/>)svg", ""), {500, 500}, {23, 23}, {25, 25}},
      // Nothing is clipped to the viewport: a shape beyond it still shows.
      {"beyond the viewport", Svg(R"svg(<rect x="30" width="10" height="10"/>)svg", ""), {20, 20}, {35, 5}, {25, 5}},
      {"root size with units", Svg(R"svg(<rect width="10" height="10"/>)svg", R"svg(width="40px" height="40px" viewBox="0 0 20 20")svg"),
       {500, 500}, {19, 19}, {21, 21}},
      {"nested svg", Svg(R"svg(<svg x="10" y="10" width="20" height="20" viewBox="0 0 2 2"><rect width="1" height="1"/></svg>)svg"),
       {500, 500}, {19, 19}, {21, 21}},
      // A 20 × 10 box in a 48 × 48 viewport: stretched, fitted at the top left, or filling it.
      {"aspect none", Svg(R"svg(<rect width="10" height="10"/>)svg", R"svg(width="48" height="48" viewBox="0 0 20 10" preserveAspectRatio="none")svg"),
       {500, 500}, {22, 46}, {26, 46}},
      {"aspect meet at the start", Svg(R"svg(<rect width="20" height="10"/>)svg", R"svg(width="48" height="48" viewBox="0 0 20 10" preserveAspectRatio="xMinYMin meet")svg"),
       {500, 500}, {40, 22}, {40, 25}},
      {"aspect slice at the end", Svg(R"svg(<rect x="10" width="5" height="10"/>)svg", R"svg(width="48" height="48" viewBox="0 0 20 10" preserveAspectRatio="xMaxYMax slice")svg"),
       {500, 500}, {1, 40}, {30, 40}},
  };
  for (const Case& c : cases) {
    // The bitmap stays 48 × 48 whatever the viewport, so the probed pixels have to lie below 48.
    const auto picture = Render(*SvgDocument::Parse(c.text, c.viewport), {48, 48});
    EXPECT_EQ(PixelAt(*picture, c.filled.x, c.filled.y), kBlack) << c.name;
    EXPECT_EQ(PixelAt(*picture, c.empty.x, c.empty.y), kNone) << c.name;
  }
}

TEST(SvgRenderTest, DrawsUnderTheContextTransformAndLeavesItAsItWas) {
  const auto document = SvgDocument::Parse(Svg(R"svg(<rect width="4" height="4" fill="red"/>)svg"));
  // Turns the 4 × 4 square into 16 × 16 pixels, so pixel 15 is inside and pixel 17 outside.
  const Matrix3x2 scale = Matrix3x2::Scale(4, 4);
  const auto picture = Drawn({20, 20}, [&](DeviceContext& dc) {
    dc.Transform(scale);
    document->Draw(dc);
    // Checked before drawing ends: a caller that draws more afterwards relies on its own transform
    // still being set.
    EXPECT_EQ(dc.Transform(), scale);
  });
  EXPECT_EQ(PixelAt(*picture, 15, 15), kRed);
  EXPECT_EQ(PixelAt(*picture, 17, 17), kNone);
  // An empty document draws nothing, and a document drawn outside BeginDraw fails as any draw.
  EXPECT_EQ(PixelAt(*Render(*SvgDocument::Create(), {4, 4}), 1, 1), kNone);
  auto context = DeviceContext::Create();
  // With a target set, the missing BeginDraw is what is left for Draw to fail on.
  context->Target(Bitmap::Create({4, 4}));
  EXPECT_EQ(CodeOf([&] { document->Draw(*context); }), ErrorCode::WrongState);
}

// What the sketch does to a drawing each time: a clip path of polygons made through the tree,
// and a background rectangle under the drawing, both clipped to it.
TEST(SvgRenderTest, ClipPathBuiltThroughTheTreeGolden) {
  const auto document = SvgDocument::Parse(Svg(R"svg(
      <g transform="translate(2 2)"><path d="M0 0 L44 0 L44 44 Z"/><circle cx="12" cy="30" r="10"/></g>)svg"));
  const auto root = document->Root();
  // The line break and spaces before the group do not count as children, so this is the g element.
  const auto drawing = root->FirstChild();
  // Fill and stroke are set on the group and reach the path and the circle by inheritance, as
  // neither has its own.
  drawing->SetColor("fill", {0.9f, 0.1f, 0.1f, 1});
  drawing->SetColor("stroke", {0, 0, 0, 1});
  drawing->SetFloat("stroke-width", 2);

  const auto clip = root->CreateChild("clipPath");
  clip->SetString("id", "clipPath1");
  // The clip path stands after the drawing in the tree, so the reference must be found by id and
  // not by document order.
  drawing->SetString("clip-path", "url(#clipPath1)");
  const std::vector<std::vector<PointF>> polygons{
      {{2, 2}, {30, 4}, {20, 26}}, {{24, 10}, {46, 14}, {44, 44}, {26, 40}}, {{0, 30}, {20, 46}, {4, 46}}};
  // Each polygon adds its area to the clip, so what shows is their union.
  for (const auto& points : polygons) clip->CreateChild("polygon")->SetPoints("points", points);

  const auto background = root->CreateChild("rect");
  background->SetColor("fill", {0.6f, 0.8f, 1, 1});
  // Far larger than the picture, so the clip alone decides where the background ends.
  background->SetFloat("width", 4800);
  background->SetFloat("height", 4800);
  // Clip polygons are measured in the coordinates of the element that refers to them. Without the
  // same transform the background would be clipped 2 pixels away from the drawing.
  background->SetMatrix("transform", *drawing->GetMatrix("transform"));
  // CreateChild appends, and later siblings paint over earlier ones, so the background has to move
  // in front of the drawing in the list to lie beneath it.
  root->InsertChildBefore(background, drawing);
  background->SetString("clip-path", "url(#clipPath1)");

  const auto picture = Render(*document, {48, 48});
  EXPECT_TRUE(MatchesGolden(*picture, "svg_clip_through_tree"));
  // The leftmost polygon corner is at x = 0 and the group moves it to 2, so column 1 is outside
  // the clip.
  EXPECT_EQ(PixelAt(*picture, 1, 24), kNone);  // outside every polygon

  // With no polygon, nothing may show at all.
  for (const auto& polygon : std::vector(clip->Children())) clip->RemoveChild(polygon);
  // The clip path still exists but is empty, which must hide both clipped elements; treating it as
  // no clip would show them whole.
  const auto clippedAway = Render(*document, {48, 48});
  // Samples every third pixel both ways, and the ASSERT stops at the first one painted instead of
  // reporting hundreds.
  for (std::uint32_t y = 0; y < 48; y += 3) {
    for (std::uint32_t x = 0; x < 48; x += 3) ASSERT_EQ(PixelAt(*clippedAway, x, y), kNone) << x << "," << y;
  }
}

TEST(SvgRenderTest, HostileContentRendersSafely) {
  // Values near the float limit overflow once added or scaled: two scales of 1e30 multiply to
  // 1e60, and 3e38 over a view box of 1e-30 is out of range too. A view box of zero width would
  // mean dividing by zero. The clip path that refers to itself must not be followed for ever.
  const std::string cases[] = {
      Svg(R"svg(<rect x="-3e38" y="-3e38" width="3e38" height="3e38" fill="red" stroke="black" stroke-width="3e38"/>)svg"),
      Svg(R"svg(<path d="M0 0 L3e38 3e38 L-3e38 3e38 Z A3e38 3e38 0 1 1 -3e38 -3e38" stroke="black" stroke-width="1e30"/>)svg"),
      Svg(R"svg(<g transform="scale(1e30)"><g transform="scale(1e30)"><rect width="1" height="1"/></g></g>)svg"),
      Svg(R"svg(<rect width="10" height="10"/>)svg", R"svg(viewBox="0 0 1e-38 1e-38")svg"),
      Svg(R"svg(<rect width="10" height="10"/>)svg", R"svg(width="3e38" height="3e38" viewBox="0 0 1e-30 1e-30")svg"),
      Svg(R"svg(<rect width="10" height="10"/>)svg", R"svg(viewBox="0 0 0 10")svg"),
      Svg(R"svg(<clipPath id="c"><rect x="-3e38" width="3e38" height="3e38"/><circle r="3e38"/></clipPath>
             <rect width="40" height="40" clip-path="url(#c)"/>)svg"),
      Svg(R"svg(<clipPath id="c" clip-path="url(#c)"><rect width="10" height="10" clip-path="url(#c)"/></clipPath>
             <g clip-path="url(#c)"><rect width="40" height="40" clip-path="url(#c)"/></g>)svg"),
      Svg(R"svg(<polygon points="0,0 3e38,0 0,3e38 -3e38,-3e38"/><circle r="1e-45"/>
             <polyline points="1 1 1e39 2 3 4"/><path d="M 0 0 L 10 nan L 20 20"/>)svg"),
  };
  for (const std::string& text : cases) {
    // Only finishing without an error is checked here, not the pixels. Parsing is part of the
    // call, so malformed values may not make the whole document fail either.
    EXPECT_EQ(CodeOf([&] { Render(text); }), 0) << text;
  }
  // As deep as a file may nest, each level a layer of its own.
  std::string deep;
  // Starting at 1 gives Depth - 1 groups, which leaves the last permitted level for the rectangle
  // inside them.
  for (std::size_t i = 1; i < SvgLimits::Depth; ++i) deep += R"svg(<g opacity="0.999" clip-path="url(#c)">)svg";
  deep += R"svg(<rect width="4" height="4"/>)svg";
  for (std::size_t i = 1; i < SvgLimits::Depth; ++i) deep += "</g>";
  // Defined after the groups that use it, so each of those references points forward.
  deep += R"svg(<clipPath id="c"><rect width="2" height="2"/></clipPath>)svg";
  const auto deepPicture = Render(Svg(deep), {4, 4});
  // The many factors of 0.999 fade the colour by an amount that depends on the limit, so only some
  // remaining alpha is required. Pixel (3, 3) is inside the rectangle but outside the 2 × 2 clip.
  EXPECT_GT(PixelAt(*deepPicture, 1, 1).a, 0);
  EXPECT_EQ(PixelAt(*deepPicture, 3, 3), kNone);
}

TEST(SvgRenderTest, GroupsNestedPastTheLayerLimitFoldTheirOpacity) {
  // Each gathered layer holds a target-sized picture, so their nesting is bounded; deeper
  // opacities still multiply, and a deeper clip of several outlines draws nothing.
  for (const std::size_t levels : {SvgLimits::GatheredLayers - 1, SvgLimits::GatheredLayers + 3}) {
    // The two halves, 4 to 6 and 6 to 8, together cover the second red rectangle exactly. Two
    // outlines are used instead of one so that the clip itself has to be gathered in a layer.
    std::string body = R"svg(<clipPath id="two"><rect x="4" width="2" height="4"/>
                                               <rect x="6" width="2" height="4"/></clipPath>)svg";
    for (std::size_t i = 0; i < levels; ++i) body += R"svg(<g opacity="0.9">)svg";
    // The left rectangle shows the folded opacity alone; the right one adds the clip at the
    // innermost level.
    body += R"svg(<rect width="4" height="4" fill="red"/>
                  <rect x="4" width="4" height="4" fill="red" clip-path="url(#two)"/>)svg";
    for (std::size_t i = 0; i < levels; ++i) body += "</g>";
    const auto picture = Render(Svg(body), {8, 4});
    // Each group multiplies by 0.9, so three of them would leave 0.729 × 255, about 186.
    const int alpha = static_cast<int>(std::lround(255 * std::pow(0.9, levels)));
    // Red equals alpha because the colour is premultiplied. The tolerance of 2 allows for rounding
    // in layer after layer.
    EXPECT_TRUE(Near(PixelAt(*picture, 1, 1), {0, 0, alpha, alpha}, 2)) << levels << PixelAt(*picture, 1, 1);
    // One group below the limit leaves a last layer for the clip, and the rectangle shows. Past
    // the limit none is left, and drawing nothing is chosen over drawing it unclipped.
    const Bgra clipped = levels < SvgLimits::GatheredLayers ? Bgra{0, 0, alpha, alpha} : kNone;
    EXPECT_TRUE(Near(PixelAt(*picture, 5, 1), clipped, 2)) << levels << PixelAt(*picture, 5, 1);
  }
}
