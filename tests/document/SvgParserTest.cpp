/*
 * Checks how SVG text becomes a bean of nodes and gradients, and which input is refused. Most
 * tests wrap a fragment in an svg root with Svg and hand it to ParseSvgText, while the file tests
 * go through ParseFile, which writes the text to the local folder first. ExpectCommands then
 * compares a node's command list with the expected one, field by field. A parser remembers the
 * text of the last path it read, so tests either rely on that across several parses or build a
 * fresh parser for each case. The last test carries the parsed path text on into an eraser brush
 * and compares the drawn result with a stored image.
 */
#include "editor/document/SvgParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "engine/brushes/SVGBean.h"
#include "engine/brushes/SVGEraseBrushInfo.h"
#include "engine/brushes/SVGEraserBrush.h"
#include "engine/brushes/SVGGradient.h"
#include "engine/brushes/SVGNodeBean.h"
#include "engine/brushes/SVGNodeCommands.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/globalization/NumberText.h"
#include "platform/graphics/SvgDocument.h"
#include "platform/storage/MemoryStream.h"

using namespace LumivaPro::Editor::Testing;
using Inkor::Svg::SvgParser;
using Inkora::SVGNodeCommands;

namespace {

// Body and size are pasted in unescaped, so callers must supply valid markup and quote their own
// attributes. Passing a size replaces both default attributes: a caller that gives only a width
// gets a root with no height.
std::string Svg(const std::string& body, const std::string& size = R"(width="100px" height="50px")") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + size + ">" + body + "</svg>";
}

// One expected command. Coordinates left out stay 0 and are still compared, so {End} also demands
// six zeros. Pairs fill up from the front: a line has its end point in x and y, a cubic its end
// point in x2 and y2.
struct Expected {
  std::int32_t command;
  float x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The size check comes first so that the loop can't index past the shorter list. ASSERT_EQ leaves
// only this helper, so the calling test goes on to its next case after a mismatch.
void ExpectCommands(const Inkora::SVGNodeBean& node, const std::vector<Expected>& expected, const std::string& what) {
  const auto& commands = node.Commands();
  ASSERT_EQ(commands.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& c = commands[i];
    const auto& e = expected[i];
    EXPECT_EQ(c.command, e.command) << what << " #" << i;
    EXPECT_FLOAT_EQ(c.x, e.x) << what << " #" << i;
    EXPECT_FLOAT_EQ(c.y, e.y) << what << " #" << i;
    EXPECT_FLOAT_EQ(c.x1, e.x1) << what << " #" << i;
    EXPECT_FLOAT_EQ(c.y1, e.y1) << what << " #" << i;
    EXPECT_FLOAT_EQ(c.x2, e.x2) << what << " #" << i;
    EXPECT_FLOAT_EQ(c.y2, e.y2) << what << " #" << i;
  }
}

class SvgParserTest : public DocumentTest {
 protected:
  void TearDown() override {
    // Undoes the German setting of the path test, which would otherwise outlive the fixture and
    // reach later tests.
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    DocumentTest::TearDown();
  }
  // The returned VFile carries just the name, which is why the text has to be written under
  // folders.Local().
  std::shared_ptr<Lumiva::IO::VFile> WriteFile(const std::string& name, const std::string& text) {
    const auto path = folders.Local() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anything opens the file for reading. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
    return std::make_shared<Lumiva::IO::VFile>(name);
  }
  // Each call overwrites the same shape.svg. The fixture's own parser does the reading, so
  // PathData can be asked for afterwards.
  std::shared_ptr<Inkora::SVGBean> ParseFile(const std::string& text) {
    return Await(parser.ParseSvgFile(WriteFile("shape.svg", text)));
  }

  // GoogleTest builds a new fixture for each test, so this state is shared between parses within
  // one test but not between tests.
  SvgParser parser;
};

TEST_F(SvgParserTest, SizesAreReadAsTheSystemWritesThem) {
  struct Case {
    std::string width;
    float expected;
  };
  // A px size loses its fraction, so 300.7px gives 300. An inch counts as 120, so 2inch gives 240.
  // A number without a unit, or text with neither, gives 0 without an error.
  const std::vector<Case> cases = {{"300px", 300}, {"300.7px", 300}, {"2inch", 240}, {"300", 0}, {"x", 0}};
  for (const auto& c : cases) {
    const auto bean = parser.ParseSvgText(Svg("", "width=\"" + c.width + "\""));
    EXPECT_FLOAT_EQ(bean->Width(), c.expected) << c.width;
    EXPECT_FLOAT_EQ(bean->Height(), 0) << c.width;
  }
  // With a known unit, the number in front must be readable: a fraction of an inch, a value beyond
  // 32 bits and a lone minus sign all throw. The loop variable is a std::string so that the
  // concatenation below works on the literals.
  for (const std::string width : {"2.5inch", "99999999999px", "-px"})
    EXPECT_THROW(parser.ParseSvgText(Svg("", "width=\"" + width + "\"")), Platform::Runtime::FormatException) << width;
}

TEST_F(SvgParserTest, PathCommandsFollowTheTable) {
  // German writes a decimal comma. Path text must still take the point as decimal mark and the
  // comma as separator, so M1.5,2 is 1.5 and 2.
  Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  constexpr auto M = SVGNodeCommands::BeginFigure, L = SVGNodeCommands::Line, C = SVGNodeCommands::Cubic,
                 S = SVGNodeCommands::Quadratic, Z = SVGNodeCommands::EndClosed, End = SVGNodeCommands::EndOpen;
  struct Case {
    std::string d;
    std::vector<Expected> commands;
  };
  // A path ends with End unless z closed it. A minus sign starts a new number, so M0-5 is 0 and
  // -5, and an e merely ends one, so M1e5 is 1 and 5 rather than an exponent. H and V keep the
  // other coordinate: H4 after 1.5,2 gives 4,2. In the curve case the s starts from 13,13, where
  // the c ended, which gives 14,14 and 15,15.
  const std::vector<Case> cases = {
      {"M10,10 L20,20", {{M, 10, 10}, {L, 20, 20}, {End}}},
      {"M10 10 l5 5 z", {{M, 10, 10}, {L, 15, 15}, {Z}}},
      {"M0,0 C1,2 3,4 5,6", {{M, 0, 0}, {C, 1, 2, 3, 4, 5, 6}, {End}}},
      {"M0-5", {{M, 0, -5}, {End}}},
      {"M1.5,2 H4 V6 h1 v-1 Z", {{M, 1.5, 2}, {L, 4, 2}, {L, 4, 6}, {L, 5, 6}, {L, 5, 5}, {Z}}},
      // Relative curves take every pair from the command's start point.
      {"M10,10 c1,1 2,2 3,3 s1,1 2,2", {{M, 10, 10}, {C, 11, 11, 12, 12, 13, 13}, {S, 14, 14, 15, 15}, {End}}},
      {"M1 2 3 4 L5 6 7 8", {{M, 1, 2}, {L, 5, 6}, {End}}},  // numbers past a command's count are ignored
      {"M1e5", {{M, 1, 5}, {End}}},
      {"", {}},
      {"12 13", {}},  // no command: no end either
  };
  for (const auto& c : cases) {
    // PathData survives from one parse to the next, so a new parser makes sure that the text
    // compared below can't be left over from an earlier case.
    SvgParser fresh;
    const auto bean = fresh.ParseSvgText(Svg(R"(<path d=")" + c.d + R"("/>)"));
    ASSERT_EQ(bean->Nodes().size(), 1U) << c.d;
    ExpectCommands(*bean->Nodes().front(), c.commands, c.d);
    EXPECT_EQ(fresh.PathData(), c.d);
  }
}

// Every number of a path reads as the invariant parse reads it, to the last bit, whether short
// and plain or not.
TEST_F(SvgParserTest, PathNumbersReadAsTheInvariantParseReadsThem) {
  // The list mixes short decimals, bare leading and trailing points, padding zeros and values with
  // more digits than the types hold: 9007199254740993 is 2^53+1, which a double can't represent,
  // and 16777217 is 2^24+1, which a float can't.
  for (const std::string text : {"0.1", "-0.1", "0.7", "12.75", "-12.75", ".5", "5.", "-.25", "00012.50", "-0",
                                 "123456789012345", "1234567890123456", "9007199254740993", "0.123456789012345678",
                                 "0.0000000000000000000001", "16777217", "3.14159265358979"}) {
    SvgParser fresh;
    const auto bean = fresh.ParseSvgText(Svg(R"(<path d="M)" + text + " " + text + R"("/>)"));
    // The reference is parsed as a double and then narrowed, so the parser has to round in a way
    // that ends at the same float.
    const auto expected = static_cast<float>(Platform::Globalization::ParseInvariantDouble(text));
    ASSERT_FALSE(bean->Nodes().front()->Commands().empty()) << text;
    // EXPECT_EQ is deliberate here, since EXPECT_FLOAT_EQ would accept a value a few steps away.
    EXPECT_EQ(bean->Nodes().front()->Commands().front().x, expected) << text;
    EXPECT_EQ(bean->Nodes().front()->Commands().front().y, expected) << text;
    // Ended by a comma, a command letter, a blank and the end of the text, in a longer path.
    const auto within =
        fresh.ParseSvgText(Svg(R"(<path d="M)" + text + "," + text + "L" + text + " " + text + R"("/>)"));
    const auto& commands = within->Nodes().front()->Commands();
    ASSERT_EQ(commands.size(), 3U) << text;
    // The third command is the open end, which has no coordinates to compare.
    for (const auto& command : {commands[0], commands[1]}) {
      EXPECT_EQ(command.x, expected) << text;
      EXPECT_EQ(command.y, expected) << text;
    }
  }
}

// The first path ends at 10,20, so the relative m5,5 of the second begins at 15,25, even though a
// group opens in between.
TEST_F(SvgParserTest, TheCurrentPointCarriesFromPathToPath) {
  const auto bean = parser.ParseSvgText(Svg(R"(<path d="M1,1 L10,20"/><g><path d="m5,5 z"/></g>)"));
  ASSERT_EQ(bean->Nodes().size(), 3U);  // a group is a node of its own, its paths follow
  ExpectCommands(*bean->Nodes()[2], {{SVGNodeCommands::BeginFigure, 15, 25}, {SVGNodeCommands::EndClosed}}, "m5,5");
}

TEST_F(SvgParserTest, PaintComesFromStyleAndAttributes) {
  // The third path needs the svg delimiter because url(#g1) is followed by a quote, which would
  // end a plain raw string.
  const auto bean = parser.ParseSvgText(
      Svg(R"(<g style="fill:#123456;stroke:#ffffff" opacity="0.5"/>)"
          R"(<path style="stroke:#ff0000;fill:#00ff00" d="M0 0"/>)"
          R"svg(<path fill="url(#g1)" stroke=" #0000ff " stroke-width="2.5" stroke-linecap="round" stroke-linejoin="bevel" opacity="0.2" d="M0 0"/>)svg"
          R"(<path style="fill:url(#g2);stroke-width:3" stroke-linecap="butt" d="M0 0"/>)"
          R"(<path style="fill:none" stroke="#12" d="M0 0"/>)"));
  const auto& nodes = bean->Nodes();
  ASSERT_EQ(nodes.size(), 5U);
  EXPECT_EQ(nodes[0]->FillColor(), 0x123456);
  EXPECT_EQ(nodes[0]->StrokeColor(), 0);  // a group takes no stroke
  // Opacity is scaled to 255 and cut off, not rounded: 0.5 gives 127.5 and so 127, and 0.2 gives
  // 51.
  EXPECT_EQ(nodes[0]->Opacity(), 127);
  EXPECT_EQ(nodes[1]->StrokeColor(), 0xFF0000);
  EXPECT_EQ(nodes[1]->FillColor(), 0x00FF00);
  // A declared stroke without a width gets 1. The fourth path shows the reverse, where a width of
  // 3 without a stroke counts as 0.
  EXPECT_FLOAT_EQ(nodes[1]->StrokeWidth(), 1.0F);
  EXPECT_EQ(nodes[1]->Opacity(), 255);
  EXPECT_EQ(nodes[2]->GradientID(), "g1");
  // The blanks around the attribute's colour are ignored.
  EXPECT_EQ(nodes[2]->StrokeColor(), 0x0000FF);
  EXPECT_FLOAT_EQ(nodes[2]->StrokeWidth(), 2.5F);
  EXPECT_EQ(nodes[2]->StrokeCapStyle(), 2);
  EXPECT_EQ(nodes[2]->StrokeJoinStyle(), 1);
  EXPECT_EQ(nodes[2]->Opacity(), 51);
  EXPECT_EQ(nodes[3]->GradientID(), "g2");
  EXPECT_FLOAT_EQ(nodes[3]->StrokeWidth(), 0);  // no stroke declared
  EXPECT_EQ(nodes[4]->FillColor(), 0);
  EXPECT_EQ(nodes[4]->StrokeColor(), 0);  // shorter than six digits
  EXPECT_FLOAT_EQ(nodes[4]->StrokeWidth(), 1.0F);
}

TEST_F(SvgParserTest, GradientsKeepTheirStopsAndMatrix) {
  const auto bean = parser.ParseSvgText(Svg(
      R"svg(<defs><linearGradient id="g1" x1="1" y1="2" x2="3" y2="4" gradientTransform="matrix(1,0,0,2,5,6)">)svg"
      R"(<stop offset="0" style="stop-color:#112233;stop-opacity:1"/>)"
      R"(<stop offset="0.5" style="stop-color:#112233"/>)"
      R"(<stop offset="1" style="stop-color:#445566;stop-opacity:2"/>)"
      R"(<stop offset="0.75" style="stop-color:#445566;stop-opacity:-1"/></linearGradient>)"
      R"(<radialGradient id="r" cx="5" cy="6" r="7"/></defs>)"));
  const auto linear = bean->GetGradientWithID("g1");
  ASSERT_TRUE(linear);
  EXPECT_EQ(linear->GradientType(), Inkora::SVGGradient::Linear);
  EXPECT_FLOAT_EQ(linear->StartX(), 1);
  EXPECT_FLOAT_EQ(linear->EndY(), 4);
  const auto& stops = linear->Stops();
  EXPECT_EQ(static_cast<std::uint32_t>(stops.at(0.0F)), 0xFF112233U);
  // A stop without stop-opacity gets alpha 0, not full opacity.
  EXPECT_EQ(static_cast<std::uint32_t>(stops.at(0.5F)), 0x00112233U);
  EXPECT_EQ(static_cast<std::uint32_t>(stops.at(1.0F)), 0xFF445566U);  // clamped, not wrapped
  EXPECT_EQ(static_cast<std::uint32_t>(stops.at(0.75F)), 0x00445566U);
  // The six numbers keep the order in which they were written. The list must have no blanks after
  // its commas, as the malformed cases show.
  EXPECT_EQ(linear->TransformElements(), (std::vector<float>{1, 0, 0, 2, 5, 6}));
  const auto radial = bean->GetGradientWithID("r");
  ASSERT_TRUE(radial);
  EXPECT_EQ(radial->GradientType(), Inkora::SVGGradient::Radial);
  EXPECT_FLOAT_EQ(radial->Radius(), 7);
}

TEST_F(SvgParserTest, MalformedInputFailsTheWholeParse) {
  // Several of these are stricter than SVG itself: 1.5.5 is not split into 1.5 and .5, a
  // percentage is no valid stop offset, and a matrix may not have blanks after its commas. Sixty
  // nines fit a double but exceed the range of a float.
  const std::vector<std::string> bodies = {
      R"(<path d="M1.5.5 2"/>)",
      R"(<path d="M1 2 L3 4.5.5 6 z"/>)",
      R"(<path d="M1 2 L3 -"/>)",
      R"(<path d="M1 2 L-,3"/>)",
      R"(<path d="M. 1"/>)",
      R"(<path d="M1 --2"/>)",
      R"(<path d="M)" + std::string(60, '9') + R"( 1"/>)",
      R"(<path d="M1 2 C1 2 3"/>)",
      R"(<path opacity="x" d="M0 0"/>)",
      R"(<linearGradient><stop offset="50%"/></linearGradient>)",
      R"svg(<linearGradient gradientTransform="matrix(1, 0, 0, 1, 0, 0)"/>)svg",
      R"(<path stroke-width="wide" d="M0 0"/>)",
  };
  for (const auto& body : bodies) {
    EXPECT_THROW(parser.ParseSvgText(Svg(body)), Platform::Runtime::FormatException) << body;
  }
  // A root without size or content is accepted, whereas a root other than svg is an error.
  EXPECT_EQ(MessageOf([&] { parser.ParseSvgText(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"); }), "");
  EXPECT_FALSE(MessageOf([&] { parser.ParseSvgText("<html/>"); }).empty());
}

TEST_F(SvgParserTest, PathDataIsTheLastPathReadWhateverTheOutcome) {
  parser.ParseSvgText(Svg(R"(<path d="M1 1"/><g><path d="M2 2 L3 3"/></g><g/>)"));
  EXPECT_EQ(parser.PathData(), "M2 2 L3 3");
  parser.ParseSvgText(Svg("<g/>"));
  EXPECT_EQ(parser.PathData(), "M2 2 L3 3") << "a picture without paths leaves it";
  // The text is stored before its numbers are read, so the failing path is the one remembered, and
  // the parse stops before it reaches M5 5.
  EXPECT_THROW(parser.ParseSvgText(Svg(R"(<path d="M4 4"/><path d="M1.5.5"/><path d="M5 5"/>)")),
               Platform::Runtime::FormatException);
  EXPECT_EQ(parser.PathData(), "M1.5.5") << "the path that failed";
  // Here the opacity fails before the d attribute is taken, so M7 7 is never stored and the first
  // path stays.
  EXPECT_THROW(parser.ParseSvgText(Svg(R"(<path d="M6 6"/><path opacity="x" d="M7 7"/>)")),
               Platform::Runtime::FormatException);
  EXPECT_EQ(parser.PathData(), "M6 6") << "failed before its text was read";
  EXPECT_FALSE(MessageOf([&] { parser.ParseSvgText("<svg"); }).empty());
  EXPECT_EQ(parser.PathData(), "M6 6") << "a refused document reads no path";
}

TEST_F(SvgParserTest, HostileFilesAreRefusedOrReadWithinTheLimits) {
  // Each entity repeats the one before it ten times: a is 10 characters, b 100, c 1,000 and d
  // 10,000.
  const std::string laughs =
      R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
      R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>)" +
      Svg(R"(<path d="&d;"/>)");
  const std::string external = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY x SYSTEM "file:///etc/passwd">]>)" +
                               Svg(R"(<path d="&x;"/>)");
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<g>";
  for (int i = 0; i < 300; ++i) deep += "</g>";
  std::string many;
  for (int i = 0; i < 100'001; ++i) many += "<g/>";
  // Nine MiB of blanks precede a tiny path, so the document is unusual in nothing but its size.
  const std::string large = Svg(R"(<path d=")" + std::string(9 * 1024 * 1024, ' ') + R"(M0 0"/>)");
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{{"billion laughs", laughs},
                                                                                 {"external entity", external},
                                                                                 {"300 levels", Svg(deep)},
                                                                                 {"100,001 elements", Svg(many)},
                                                                                 {"over 8 MiB", large}}) {
    EXPECT_FALSE(MessageOf([&] { ParseFile(text); }).empty()) << name;
  }
  // Within the limits: 100,000 segments of one path are read, the rest dropped.
  std::string segments = "M0 0";
  // Together with the M this makes 100,051 commands in about half a megabyte, well below the file
  // limit, so the cap on commands is what takes effect. It shortens the path instead of throwing.
  for (int i = 0; i < 100'050; ++i) segments += " L1 1";
  const auto bean = ParseFile(Svg(R"(<path d=")" + segments + R"("/>)"));
  EXPECT_EQ(bean->Nodes().front()->Commands().size(), Inkora::SVGNodeBean::MaxCommands);
}

TEST_F(SvgParserTest, AFileIsReadAndClosedOnEveryPath) {
  // Counts the entries of /proc/self/fd, so it needs Linux. The iterator's own descriptor is open
  // in both counts and cancels out.
  const auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const auto before = openFiles();
  const auto bean = ParseFile(Svg(R"(<path d="M1 1 L2 2"/>)"));
  EXPECT_FLOAT_EQ(bean->Width(), 100);
  EXPECT_EQ(bean->Nodes().size(), 1U);
  // The two failures happen at different stages, one in the XML itself and one in the path numbers
  // after the XML was read.
  EXPECT_FALSE(MessageOf([&] { ParseFile("<svg"); }).empty());
  EXPECT_FALSE(MessageOf([&] { ParseFile(Svg(R"(<path d="M1.5.5"/>)")); }).empty());
  EXPECT_EQ(openFiles(), before);
}

TEST_F(SvgParserTest, AParsedShapeErasedFromALayerMatchesItsGoldenImage) {
  service->SetUpEngine(LumivaPro::Editor::CanvasSize(Width, Height));
  const auto bean = ParseFile(Svg(R"(<path d="M10,0 L20,10 L10,20 L0,10 z"/>)", R"(width="20px" height="20px")"));
  // The five commands are the move, three lines and the close.
  ASSERT_EQ(bean->Nodes().front()->Commands().size(), 5U);
  // Uses the path text the parser kept, so the drawing depends on PathData as well. The brush
  // receives this as a stream, not the parsed bean. Its sizes have no unit, which SvgParser would
  // read as 0.
  const std::string shape = Svg(R"(<path d=")" + parser.PathData() + R"("/>)", R"(width="20" height="20")");

  auto layer = std::make_shared<Inkora::Layer>(FilledTexture(Context(), 160, 120, {40, 120, 200, 255}), true);
  layer->Width(Width);
  layer->Height(Height);
  layer->TranslationX(Width / 2);
  layer->TranslationY(Height / 2);
  service->AddLayer(layer);
  auto info = std::make_shared<Inkora::SVGEraseBrushInfo>();
  info->ParentLayer(layer);
  info->Stream(std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(shape.begin(), shape.end())));
  // The shape is a 20 by 20 square but is asked for at 80 by 60, so the two axes call for
  // different factors, 4 and 3.
  info->ShapeWidth(80);
  info->ShapeHeight(60);
  info->TranslationX(40);
  info->TranslationY(30);
  auto brush = std::make_shared<Inkora::SVGEraserBrush>(info);
  layer->AddBrush(brush);
  // The stroke is ended before Draw, so the image shows the finished erase.
  brush->End();
  service->Draw();
  // Stops here if nothing was drawn, since the next line dereferences the buffer.
  ASSERT_NE(panel->FrontBuffer(), nullptr);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*panel->FrontBuffer(), "parsed_shape_erased"));
  service->RemoveLayer(layer);
}

}  // namespace
