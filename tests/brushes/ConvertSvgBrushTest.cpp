// The brush that turns an SVG document into pixels at ten times its declared size.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/brushes/ConvertSvgBrush.h"
#include "engine/core/EngineException.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/storage/MemoryStream.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;

namespace {

class ConvertSvgBrushTest : public ::testing::Test {
 protected:
  // The stream gets its own copy of the bytes, so the text passed in may be a temporary.
  std::shared_ptr<ConvertSvgBrushInfo> Info(const std::string& svg) {
    auto info = std::make_shared<ConvertSvgBrushInfo>();
    info->stream(std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(svg.begin(), svg.end())));
    return info;
  }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
};

// The viewBox equals the declared 6 × 4, so writing a tenfold size into the root scales the shapes
// along with it, to 60 × 40 pixels.
const char* const Sticker =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="4" viewBox="0 0 6 4">)"
    R"(<rect width="6" height="4" fill="#2060c0"/><circle cx="2" cy="2" r="1.5" fill="#f0c020"/>)"
    R"(<path d="M4 0.5 L5.5 3.5 L3 3.5 Z" fill="#d02020" stroke="#000" stroke-width="0.2"/></svg>)";

}  // namespace

TEST_F(ConvertSvgBrushTest, DeclaredSizeIsTenfoldInTheInfoAndTheRoot) {
  auto info = Info(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="32"/>)");
  // Read before SetUpBrush, which writes the sizes into the record and must thereby raise its
  // version.
  const auto version = info->Version();
  ConvertSvgBrush brush(info);
  brush.SetUpBrush(context);
  EXPECT_EQ(info->img_Width(), 240);
  EXPECT_EQ(info->img_Height(), 320);
  EXPECT_GT(info->Version(), version);
  EXPECT_EQ(brush.Document()->Root()->GetFloat("width"), 240);
  EXPECT_EQ(brush.Document()->Root()->GetFloat("height"), 320);

  // Scaling the already scaled size would give 2400 here.
  brush.SetUpBrush(context);  // read again from the stream's start: the same document
  EXPECT_EQ(info->img_Width(), 240);
  EXPECT_EQ(brush.Document()->Root()->GetFloat("width"), 240);
}

TEST_F(ConvertSvgBrushTest, SizesThatAreNotPlainNumbersKeepTheHeldOnes) {
  // A unit, a percentage, a word and missing attributes are no errors: SetUpBrush returns
  // normally, and the new record keeps its 0 for both sizes.
  for (const char* size : {R"(width="24px" height="32px")", R"(width="50%" height="x")", ""}) {
    auto info = Info(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + size + "/>");
    ConvertSvgBrush brush(info);
    brush.SetUpBrush(context);
    EXPECT_EQ(info->img_Width(), 0) << size;
    EXPECT_EQ(info->img_Height(), 0) << size;
  }
}

TEST_F(ConvertSvgBrushTest, FilesThatDoNotServeRaiseTheBrushError) {
  // A negative size is reported with the same code as one that is too large; 2000 would become
  // 20000. Unclosed markup and a document that declares an entity are invalid arguments. The 9 MiB
  // of blanks is no valid markup either, but must be refused for its length.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000"/>)", ErrorCode::MaximumSizeExceeded},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="-5" height="20"/>)", ErrorCode::MaximumSizeExceeded},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="20")", ErrorCode::InvalidArgument},
      {R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaa">]>)"
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2">&a;</svg>)",
       ErrorCode::InvalidArgument},
      {std::string(9 * 1024 * 1024, ' '), ErrorCode::MaximumSizeExceeded},
  };
  for (const auto& [svg, code] : cases) {
    auto info = Info(svg);
    ConvertSvgBrush brush(info);
    try {
      brush.SetUpBrush(context);
      // Reached only if SetUpBrush did not throw. The text is cut to 80 characters because the
      // last case is 9 MiB long. An exception of another type is not caught and fails the test.
      ADD_FAILURE() << svg.substr(0, 80) << " was accepted";
    } catch (const EngineException& e) {
      EXPECT_EQ(e.ErrorCode(), code) << svg.substr(0, 80);
    }
    // After a failure the brush holds no document and the record's size is still 0, so no
    // half-read result is left behind.
    EXPECT_FALSE(brush.Document());
    EXPECT_EQ(info->img_Width(), 0);
  }
  // A record without a stream raises the same exception type.
  auto none = std::make_shared<ConvertSvgBrushInfo>();
  EXPECT_THROW(ConvertSvgBrush(none).SetUpBrush(context), EngineException);
}

TEST_F(ConvertSvgBrushTest, ViewBoxArtworkIsDrawnTenfoldOverTheLayer) {
  auto info = Info(Sticker);
  auto brush = std::make_shared<ConvertSvgBrush>(info);
  brush->SetUpBrush(context);
  ASSERT_EQ(info->img_Width(), 60);
  ASSERT_EQ(info->img_Height(), 40);
  // The layer keeps what it held where the artwork does not reach.
  auto layer = std::make_shared<Layer>(FilledImage(context, 64, 44, {0, 128, 0, 255}), false);
  layer->AddBrush(brush);
  // End is tried from both states, since a version that always cleared or always set InProgress
  // would pass one of the two checks.
  brush->End();
  EXPECT_FALSE(brush->InProgress());
  brush->InProgress(true);
  brush->End();
  EXPECT_TRUE(brush->InProgress());  // End leaves it as it was
  brush->InProgress(false);
  // The flag is back to false by now, so the layer renders a finished brush.
  const auto output = RenderNow(*layer, context);
  EXPECT_TRUE(MatchesGolden(*Flatten(context, *output, {64, 44}), "convert_svg_tenfold", 2));
}

TEST_F(ConvertSvgBrushTest, DrawBeforeSetUpOnlyCompletes) {
  // SetUpBrush is never called, so there is no document to draw. Draw must still report
  // completion, exactly once, and DXDispose must cope with having nothing to release. The canvas
  // stays transparent.
  ConvertSvgBrush brush(Info(Sticker));
  auto canvas = context->CreateBitmapOfSize(8, 8);
  int completions = 0;
  brush.Draw(DrawingContext::CloneContext(*context, canvas), [&] { ++completions; });
  brush.DXDispose();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Platform::Graphics::Testing::PixelAt(*canvas, 4, 4).a, 0);
}
