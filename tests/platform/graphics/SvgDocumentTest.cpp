/*
 * Feeds SVG text to the loader as a string, a stream and a file, and checks what the element tree
 * keeps, which error code refuses the rest and how much work a large input costs. The oversized
 * inputs are built from the loader's own limits, so they move along when a limit is changed. The
 * heavier cases use a stream that never ends and elements with hundreds of thousands of
 * attributes, where reading without a bound or searching repeatedly would show.
 */
#include "platform/graphics/SvgDocument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include "TestPictures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Graphics;
using Platform::Graphics::Testing::CodeOf;

namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  // Reserved up front, as some callers ask for a million pieces.
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// An endless stream of spaces, as a device file or a hostile server could give.
class EndlessBuffer final : public std::streambuf {
 public:
  EndlessBuffer() { setg(block_, block_, block_ + sizeof block_); }
  std::size_t Served() const { return served_; }

 protected:
  // Called by the stream whenever the block is used up. It refills the same block and never
  // reports an end, so only the reader can stop. Blocks are counted when they are made ready, not
  // as their bytes are read.
  int_type underflow() override {
    served_ += sizeof block_;
    std::fill(std::begin(block_), std::end(block_), ' ');
    setg(block_, block_, block_ + sizeof block_);
    return traits_type::to_int_type(block_[0]);
  }

 private:
  char block_[4096] = {};
  std::size_t served_ = 0;
};

}  // namespace

TEST(SvgDocumentTest, LoadsFromAStreamAndAFileKeepingOnlySvgElements) {
  const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">
<svg xmlns="http://www.w3.org/2000/svg" xmlns:ed="http://example.com/editor" width="24" height="32">
  <title>Sticker</title>
  <!-- made by hand -->
  <metadata><ed:info>x</ed:info></metadata>
  <ed:guide/>
  <g id="drawing" fill="red"><path d="M0 0 L24 32" ed:label="&lt;line&gt;"/></g>
  <svg:rect xmlns:svg="http://www.w3.org/2000/svg" width="1" height="1"/>
</svg>)";
  Lumiva::Testing::TempDirectory folder;
  const auto path = folder.Path() / "sticker.svg";
  // The temporary file stream is closed at the end of this statement, so the text is complete on
  // disk before it is loaded.
  std::ofstream(path) << text;
  std::istringstream stream(text);
  for (const auto& document : {SvgDocument::Load(stream), SvgDocument::LoadFromFile(path)}) {
    // The viewport is the default of 500 × 500; the root's width and height of 24 × 32 stay plain
    // attributes and do not set it.
    EXPECT_EQ(document->ViewportSize(), (SizeF{500, 500}));
    const auto root = document->Root();
    EXPECT_EQ(root->GetFloat("width"), 24.0f);
    EXPECT_EQ(root->GetFloat("height"), 32.0f);
    // The title, the comment, the metadata and the editor's guide are gone, which leaves the group
    // and the rectangle.
    ASSERT_EQ(root->Children().size(), 2u);
    const auto drawing = root->FirstChild();
    EXPECT_EQ(drawing->TagName(), "g");
    EXPECT_EQ(drawing, document->FindElementById("drawing"));
    // An attribute from another namespace is kept under its prefixed name, with the built-in
    // entities decoded.
    EXPECT_EQ(drawing->FirstChild()->GetString("ed:label"), "<line>");
    // The namespace decides, not the prefix: svg:rect is bound to the SVG namespace, so it is kept
    // and its tag name loses the prefix.
    EXPECT_EQ(root->LastChild()->TagName(), "rect");
  }
  EXPECT_EQ(SvgDocument::Parse("<svg/>", {100, 50})->ViewportSize(), (SizeF{100, 50}));
  EXPECT_EQ(CodeOf([&] { SvgDocument::LoadFromFile(folder.Path() / "missing.svg"); }),
            ErrorCode::FileNotFound);
}

TEST(SvgDocumentTest, AnEmptyDocumentHoldsARootAlone) {
  const auto document = SvgDocument::Create();
  EXPECT_EQ(document->Root()->TagName(), "svg");
  EXPECT_TRUE(document->Root()->Children().empty());
  EXPECT_TRUE(document->Root()->Attributes().empty());
  EXPECT_EQ(document->ViewportSize(), (SizeF{500, 500}));
  EXPECT_EQ(CodeOf([] { SvgDocument::Create({-1, 5}); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { document->ViewportSize({std::numeric_limits<float>::infinity(), 5}); }),
            ErrorCode::InvalidArgument);
}

TEST(SvgDocumentTest, HostileOrBrokenFilesAreRefusedWithoutExpansion) {
  // Ten times ten times ten repeats make only 3,000 characters, and the code expected is not the
  // one for size: it is the entities that are refused, however little they would expand to.
  const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE svg [
  <!ENTITY lol "lol">
  <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
  <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">
  <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
]>
<svg xmlns="http://www.w3.org/2000/svg"><g id="&lol3;"/></svg>)";
  const std::string external = R"(<!DOCTYPE svg [ <!ENTITY secret SYSTEM "file:///etc/passwd"> ]>
<svg xmlns="http://www.w3.org/2000/svg"><g id="&secret;"/></svg>)";
  const std::string parameter = R"(<!DOCTYPE svg [ <!ENTITY % remote SYSTEM "http://127.0.0.1:9/x.dtd"> %remote; ]>
<svg/>)";
  // One group more than allowed. The root itself does not count, since the root with exactly the
  // allowed number of groups inside it loads further down.
  const std::string deep = "<svg>" + Repeat("<g>", SvgLimits::Depth + 1) +
                           Repeat("</g>", SvgLimits::Depth + 1) + "</svg>";
  // Code that called itself once for each level, in parsing or in freeing the tree, could run out
  // of stack on a million of them.
  const std::string vastlyDeep = "<svg>" + Repeat("<g>", 1'000'000) + Repeat("</g>", 1'000'000) + "</svg>";
  const std::string crowded = "<svg>" + Repeat("<rect/>", SvgLimits::Elements + 1) + "</svg>";
  // The spaces alone fill the limit, so the two tags take the text 11 bytes past it.
  const std::string large = "<svg>" + std::string(SvgLimits::InputBytes, ' ') + "</svg>";
  struct Case {
    const char* name;
    // Refers to the strings around it instead of copying them, since one of them is 7 million
    // characters long.
    const std::string& text;
    std::int32_t code;
  };
  // A root in a foreign namespace is refused although its local name is svg, while a plain svg
  // root without any namespace is accepted, as several inputs here rely on.
  const std::string notWellFormed = "<svg><g></svg>", notSvg = "<html/>", empty,
                    foreignRoot = R"(<x:svg xmlns:x="http://example.com/x"/>)";
  const Case cases[] = {
      {"nested entities", laughs, ErrorCode::InvalidArgument},
      {"external entity", external, ErrorCode::InvalidArgument},
      {"external parameter entity", parameter, ErrorCode::InvalidArgument},
      {"too deep", deep, ErrorCode::MaximumSizeExceeded},
      {"vastly deep", vastlyDeep, ErrorCode::MaximumSizeExceeded},
      {"too many elements", crowded, ErrorCode::MaximumSizeExceeded},
      {"too large", large, ErrorCode::MaximumSizeExceeded},
      {"not well-formed", notWellFormed, ErrorCode::InvalidArgument},
      {"not svg", notSvg, ErrorCode::InvalidArgument},
      {"root of another namespace", foreignRoot, ErrorCode::InvalidArgument},
      {"empty", empty, ErrorCode::InvalidArgument},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf([&] { SvgDocument::Parse(c.text); }), c.code) << c.name;

  // Right at the limits, a file loads.
  const std::string deepest = "<svg>" + Repeat("<g>", SvgLimits::Depth) + Repeat("</g>", SvgLimits::Depth) + "</svg>";
  EXPECT_EQ(CodeOf([&] { SvgDocument::Parse(deepest); }), 0);
  // An entity that is used but never declared stays text; nothing is fetched or expanded.
  EXPECT_EQ(SvgDocument::Parse(R"(<svg id="&x;"/>)")->Root()->GetString("id"), "&x;");
}

TEST(SvgDocumentTest, AnEndlessStreamIsRefusedAfterTheLimit) {
  EndlessBuffer buffer;
  std::istream endless(&buffer);
  EXPECT_EQ(CodeOf([&] { SvgDocument::Load(endless); }), ErrorCode::MaximumSizeExceeded);
  // The reader may run past the limit by its own buffering, up to 131,072 bytes or 32 of the 4096
  // byte blocks, but no further.
  EXPECT_LE(buffer.Served(), SvgLimits::InputBytes + (1 << 17));
}

// Attributes are read once each: an element with hundreds of thousands of them, and the children
// of one, load and draw in time proportional to the file, never to the square of it.
TEST(SvgDocumentTest, FilesWithVeryManyAttributesLoadAndDrawInTheirOwnTime) {
  // The work is done in a child process with 60 seconds to finish, so a slow loader fails this
  // test instead of holding up the whole run. Where the call returns true there is nothing left to
  // do.
  if (Lumiva::Testing::RanInChildWithin(std::chrono::seconds(60))) return;
  std::string many;
  // The names all differ, so comparing each new one with those before it would take about 80
  // billion comparisons.
  for (int i = 0; i < 400'000; ++i) many += " a" + std::to_string(i) + "=\"\"";

  const auto shape = SvgDocument::Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><path)" + many +
                                        R"( a7="again" d="M0 0H8V8H0Z" fill="#ff0000"/></svg>)");
  const auto path = shape->Root()->FirstChild();
  ASSERT_TRUE(path);
  // The 400,000 generated attributes plus d and fill; the second a7 adds nothing.
  EXPECT_EQ(path->Attributes().size(), 400'002u);
  EXPECT_EQ(path->GetString("a7"), "") << "a repeated name keeps its first value";
  const auto drawn = Testing::Drawn({8, 8}, [&](DeviceContext& dc) { shape->Draw(dc); });
  // The path fills the whole square, so a red middle pixel shows that d and fill were found behind
  // all the others.
  EXPECT_EQ(Testing::PixelAt(*drawn, 4, 4), (Testing::Bgra{0, 0, 255, 255}));

  // Without a namespace declared anywhere, each child's namespace is looked for on its parent.
  const auto crowd = SvgDocument::Parse("<svg" + many + ">" + Repeat("<g/>", 99'000) + "</svg>");
  // Going through the parent's attributes again for each child would take 99,000 × 400,000, about
  // 40 billion, steps.
  EXPECT_EQ(crowd->Root()->Children().size(), 99'000u);
  EXPECT_EQ(crowd->Root()->Attributes().size(), 400'000u);
}
