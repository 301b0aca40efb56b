// The text brush, its record and its outline renderer, with Liberation Sans Regular of Debian's
// fonts-liberation2 (LiberationSans-Regular.ttf: 2048 units per em, ascent 1854, descent 434).
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "EngineTestSupport.h"
#include "FontFiles.h"
#include "RecordingRenderer.h"
#include "engine/brushes/CustomTextRenderer.h"
#include "engine/brushes/TextBrush.h"
#include "engine/core/EngineException.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/text/FontCollection.h"
#include "platform/text/TextError.h"
#include "tests/support/TempDirectory.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Found through fontconfig, as the application finds it.
std::filesystem::path LiberationSans() {
  // The match is only asked for here, not checked; SetUp compares the file name, which catches
  // both another font and the empty path below.
  const auto face = Platform::Text::FontCollection::System()->MatchFace(
      "Liberation Sans", Platform::Text::FontWeight::Normal, Platform::Text::FontStyle::Normal,
      Platform::Text::FontStretch::Normal);
  return face ? face->FilePath() : std::filesystem::path();
}

// Gives each test its own drawing context, temporary directory and font path. Record only fills in
// the settings: a test calls CreateResources on the record before Drawn, and again after changing
// a setting that the layout depends on.
class TextBrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = LiberationSans();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine with another font
    // reports this one message instead of a series of wrong metrics and pictures.
    ASSERT_EQ(font.filename(), "LiberationSans-Regular.ttf") << "install fonts-liberation2";
  }

  // A record of black text on a layout box, filled opaque.
  std::shared_ptr<TextBrushInfo> Record(const std::string& text, float size, float width = 400) {
    auto info = std::make_shared<TextBrushInfo>();
    info->SetResources(0, font.string(), size, text);
    // Colours are packed with alpha in the top byte. Opaque black does not fit a positive 32-bit
    // signed integer, hence the cast.
    info->SimpleFill(static_cast<std::int32_t>(0xFF000000u));
    info->SetForegroundOpacity(1);
    info->SetLayoutSize(width, 300);
    return info;
  }

  // The record's text drawn by a text brush into a fresh layer of `size`.
  std::shared_ptr<Bitmap> Drawn(const std::shared_ptr<TextBrushInfo>& info, SizeU size) {
    // The layer starts fully transparent and is new for each call, so alpha in the result comes
    // from this one drawing of the text and nothing adds up between calls.
    auto layer = std::make_shared<Layer>(FilledImage(context, size.width, size.height, {0, 0, 0, 0}), false);
    layer->AddBrush(std::make_shared<TextBrush>(info));
    const auto output = RenderNow(*layer, context);
    return Flatten(context, *output, size);
  }

  std::filesystem::path font;
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  Lumiva::Testing::TempDirectory temp;
};

}  // namespace

TEST_F(TextBrushTest, FontMetricsGiveBaselineAndLineDistance) {
  auto info = Record("Ab\nCd", 100);
  // A record has a font path but no font name until FindFontName reads the file; that call both
  // returns the name and stores it.
  EXPECT_FALSE(info->GetFontName());
  EXPECT_EQ(info->FindFontName(context, font.string()), "Liberation Sans");
  EXPECT_EQ(info->GetFontName(), "Liberation Sans");

  info->SetLineSpacing(10);
  info->CreateResources(context);
  // The baseline is the ascent at this size: 1854 / 2048 × 100 = 90.52734. Line spacing leaves it
  // alone, as the second check below shows.
  EXPECT_FLOAT_EQ(info->GetBaseLine(), 90.52734f);
  // Ascent plus descent is 2288 / 2048 × 100 = 111.71875, and the spacing of 10 is added to it.
  // The two lines of text then give 2 × 121.71875 = 243.4375.
  EXPECT_EQ(info->Layout()->LineSpacing().height, 121.71875f);
  EXPECT_EQ(info->GetTextHeight(), 243.4375f);

  // Zero does not mean lines without extra room at a fixed distance: it hands the line distance
  // back to the layout's default method.
  info->SetLineSpacing(0);
  info->CreateResources(context);
  EXPECT_FLOAT_EQ(info->GetBaseLine(), 90.52734f);
  EXPECT_EQ(info->Layout()->LineSpacing().method, Platform::Text::LineSpacingMethod::Default);
  EXPECT_NE(info->GetTextHeight(), 243.4375f);
}

TEST_F(TextBrushTest, TogglesFillsAndAlignment) {
  auto info = Record("Hi", 30, 60);
  // Sums the alpha of the whole 60 × 40 picture as a measure of how much the glyphs cover.
  // Resources are made anew first, so a style changed since the last call takes effect.
  const auto ink = [&] {
    info->CreateResources(context);
    const auto picture = Drawn(info, {60, 40});
    int sum = 0;
    for (std::uint32_t y = 0; y < 40; ++y) {
      for (std::uint32_t x = 0; x < 60; ++x) sum += PixelAt(*picture, x, y).a;
    }
    return sum;
  };
  const int regular = ink();
  info->SetBold();
  EXPECT_GT(ink(), regular);
  // SetBold takes no argument and flips the style, so a second call must bring back exactly the
  // regular coverage.
  info->SetBold();
  EXPECT_EQ(ink(), regular);

  info->ImageFill(FilledImage(context, 4, 4, {0, 0, 255, 255}));
  // The fill set last wins: a plain colour has to drop the image set just before it, or the record
  // would still count as image-filled.
  info->SimpleFill(0x00FF00);
  info->CreateResources(context);
  EXPECT_FALSE(info->IsImageFill());
  EXPECT_EQ(info->FillBrush()->Kind(), BrushKind::SolidColor);

  // The record's numbers differ in order from what one might expect, with 1 as trailing and 2 as
  // centre. Values outside 0 to 3, here 7 and -1, fall back to leading.
  const std::vector<std::pair<std::int32_t, Platform::Text::TextAlignment>> alignments = {
      {0, Platform::Text::TextAlignment::Leading},   {1, Platform::Text::TextAlignment::Trailing},
      {2, Platform::Text::TextAlignment::Center},    {3, Platform::Text::TextAlignment::Justified},
      {7, Platform::Text::TextAlignment::Leading},   {-1, Platform::Text::TextAlignment::Leading},
  };
  for (const auto& [value, expected] : alignments) {
    info->SetTextAligment(static_cast<TextAligment>(value));
    info->CreateResources(context);
    EXPECT_EQ(info->Layout()->TextAlignment(), expected) << value;
  }
}

TEST_F(TextBrushTest, MeasuredWidthHoldsUntilTheNextCreateResources) {
  auto info = Record("Hello", 30);
  const auto version = info->Version();
  info->CreateResources(context);
  EXPECT_GT(info->Version(), version);
  const float measured = info->GetTextLength();
  // Scaling overwrites the measured width and height directly without a new layout, so the values
  // hold only until CreateResources measures the text again.
  info->ComputeScallingWidth(500);
  info->ComputeScallingHeight(77);
  EXPECT_EQ(info->GetTextLength(), 500);
  EXPECT_EQ(info->GetTextHeight(), 77);
  info->CreateResources(context);
  EXPECT_EQ(info->GetTextLength(), measured);
}

TEST_F(TextBrushTest, FontIsResolvedAgainOnlyWhenItChangedSinceTheLastDraw) {
  const auto copy = temp.Path() / "copy.ttf";
  // A private copy lets the test move the font file away and back without touching the installed
  // one.
  std::filesystem::copy_file(font, copy);
  auto info = Record("Abc", 20);
  info->SetFont(copy.string());
  info->CreateResources(context);
  info->CreateResources(context);
  EXPECT_EQ(info->FontResolutions(), 2);  // no draw between them records the font

  // Drawing is what records the font as resolved. From here on, a change of text alone needs no
  // further look at the file, which the rename proves by taking the file away.
  Drawn(info, {60, 30});
  std::filesystem::rename(copy, temp.Path() / "moved.ttf");
  info->SetText("Abcd");
  EXPECT_NO_THROW(info->CreateResources(context));
  EXPECT_EQ(info->FontResolutions(), 2);

  // Disposal forgets the recorded font, so the next CreateResources needs the file again and
  // throws while it is missing. That failed attempt is not counted: the total goes from 2 to 3
  // only once the file is back.
  info->DXDispose();
  EXPECT_THROW(info->CreateResources(context), Platform::Runtime::InvalidOperationException);
  std::filesystem::rename(temp.Path() / "moved.ttf", copy);
  info->CreateResources(context);
  EXPECT_EQ(info->FontResolutions(), 3);
}

TEST_F(TextBrushTest, FontFilesThatDoNotServe) {
  auto info = std::make_shared<TextBrushInfo>();
  EXPECT_EQ(info->FindFontName(context, font.string()), "Liberation Sans");
  // An empty path and a missing file both give no name without throwing, and neither clears the
  // name found earlier.
  EXPECT_FALSE(info->FindFontName(context, ""));
  EXPECT_FALSE(info->FindFontName(context, (temp.Path() / "none.ttf").string()));
  EXPECT_EQ(info->GetFontName(), "Liberation Sans");  // kept

  Platform::Text::Testing::FontBytes truncated(font);
  // A file that exists but cannot be parsed is treated differently from a missing one: it raises
  // an EngineException with the FileFormat code.
  truncated.Truncate(300);
  truncated.Save(temp.Path() / "truncated.ttf");
  try {
    info->FindFontName(context, (temp.Path() / "truncated.ttf").string());
    // Reached only if nothing was thrown. ADD_FAILURE is not fatal, so the remaining cases still
    // run.
    ADD_FAILURE() << "a truncated font was read";
  } catch (const EngineException& e) {
    EXPECT_EQ(e.ErrorCode(), Platform::Text::ErrorCode::FileFormat);
  }

  // The glyph locations zeroed: the font reads, its glyphs are empty; nothing reads past a table.
  Platform::Text::Testing::FontBytes zeroed(font);
  const auto loca = zeroed.TableOffset("loca");
  // Clears the first 2000 bytes of the table in two-byte steps. A TrueType glyph's length is the
  // difference between neighbouring entries here, so equal entries stand for empty glyphs.
  for (std::size_t at = loca; at < loca + 2000; at += 2) zeroed.SetU16(at, 0);
  zeroed.Save(temp.Path() / "zeroed.ttf");
  auto damaged = Record("Abc", 20);
  damaged->SetFont((temp.Path() / "zeroed.ttf").string());
  damaged->CreateResources(context);
  EXPECT_NO_THROW(Drawn(damaged, {40, 30}));

  auto unset = std::make_shared<TextBrushInfo>();
  EXPECT_THROW(unset->CreateResources(context), Platform::Runtime::InvalidOperationException);
  // The literal is split because a hex escape takes in all hex digits that follow, and B is one.
  // The byte 0xFF never occurs in valid UTF-8, so making the layout must fail.
  auto notUtf8 = Record(std::string("A\xFF" "B"), 20);
  EXPECT_THROW(notUtf8->CreateResources(context), EngineException);
}

TEST_F(TextBrushTest, RendererReportsTheTargetsScaleAndTransform) {
  auto device = DeviceContext::Create();
  device->SetDpi(192, 192);
  device->Transform(Matrix3x2::Translation(3, 4));
  const auto paint = SolidColorBrush::Create({0, 0, 0, 1});
  GlyphOutlineCache glyphs;
  CustomTextRenderer renderer(*device, *paint, nullptr, *paint, 1, glyphs);
  // 192 dots per inch over the 96 of a device-independent pixel gives 2. The translation is
  // reported as it was set, not multiplied by that scale.
  EXPECT_EQ(renderer.GetPixelsPerDip(), 2);
  EXPECT_EQ(renderer.GetCurrentTransform(), Matrix3x2::Translation(3, 4));
  EXPECT_FALSE(renderer.IsPixelSnappingDisabled());
}

TEST_F(TextBrushTest, CharacterSpacingWidensEveryCharacter) {
  auto info = Record("abcdefghij", 20, 600);
  // Leading alignment holds the left edge still, and the 600-wide box keeps the ten characters on
  // one line, so a shift of the last glyph comes from the spacing alone.
  info->SetTextAligment(TextAligment::TEXT_ALIGNMENT_LEADING);
  const auto lastGlyphAndWidth = [&](float spacing) {
    info->SetCharacterSpacing(spacing);
    info->CreateResources(context);
    Platform::Text::Testing::RecordingRenderer recorder;
    info->Layout()->Draw(recorder);
    float x = recorder.runs.front().origin.x;
    for (const auto& run : recorder.runs) {
      // A glyph's position is its run's origin plus the advances before it, so the last advance is
      // left out. After the loop, x belongs to the last glyph of the last run.
      x = run.origin.x + std::accumulate(run.run.glyphAdvances.begin(), run.run.glyphAdvances.end() - 1, 0.0f);
    }
    return std::pair{x, info->GetTextLength()};
  };
  const auto [plainLast, plainWidth] = lastGlyphAndWidth(0);
  const auto [spacedLast, spacedWidth] = lastGlyphAndWidth(5);
  // Spacing is added after every character, the last included: 10 × 5 = 50 for the width. Only
  // nine characters stand before the last glyph, so it moves by 9 × 5 = 45.
  EXPECT_FLOAT_EQ(spacedWidth - plainWidth, 50);
  EXPECT_FLOAT_EQ(spacedLast - plainLast, 45);
  EXPECT_EQ(lastGlyphAndWidth(0), std::pair(plainLast, plainWidth));
}

// Each picture names what it shows; all are Liberation Sans Regular (LiberationSans-Regular.ttf).
TEST_F(TextBrushTest, Pictures) {
  // Each case changes a shared starting record of size 28 in a 70-wide box. Its style runs before
  // CreateResources, so changes of font size and layout box are part of the layout that gets
  // drawn.
  struct Case {
    std::string golden;
    std::string text;
    std::function<void(TextBrushInfo&)> style;
    SizeU size{72, 36};
  };
  const std::vector<Case> cases = {
      // Yellow glyphs, a red 4-pixel outline reaching 2 pixels beyond them.
      {"text_outline", "Hi", [](TextBrushInfo& i) {
         i.SimpleFill(0xFFFFFF00);
         i.SetStrokeColor(0xFFFF0000);
         i.SetStroke(4);
       }},
      // Translucent blue boxes from ascent to descent behind each run.
      {"text_background", "Ag", [](TextBrushInfo& i) {
         i.SetBackground(0xFF0000FF);
         i.SetBackgroundOpacity(0.5f);
       }},
      // An outlined and filled underline.
      {"text_underline", "ab", [](TextBrushInfo& i) {
         i.SetUnderLine();
         i.SetStrokeColor(0xFFFF0000);
         i.SetStroke(2);
       }},
      // A half-transparent green fill over a solid black outline.
      {"text_translucent", "Ho", [](TextBrushInfo& i) {
         i.SimpleFill(0xFF00FF00);
         i.SetForegroundOpacity(0.5f);
         i.SetStrokeColor(0xFF000000);
         i.SetStroke(3);
       }},
      {"text_bold_italic", "Bi", [](TextBrushInfo& i) {
         i.SetBold();
         i.SetItalic();
       }},
      // Lines centred in a 70-pixel box, then justified in a 60-pixel one.
      {"text_centred", "ab abc\nx", [](TextBrushInfo& i) {
         // This case sets no alignment, so the placement in its picture is the record's default.
         // Tests that need the text at the left edge ask for leading themselves.
         i.SetFontSize(14);
         i.SetLayoutSize(70, 48);
       }, {72, 48}},
      {"text_justified", "ab ab ab ab", [](TextBrushInfo& i) {
         i.SetFontSize(14);
         i.SetLayoutSize(60, 48);
         i.SetTextAligment(TextAligment::TEXT_ALIGNMENT_JUSTIFIED);
       }, {72, 48}},
  };
  for (const auto& c : cases) {
    auto info = Record(c.text, 28, 70);
    c.style(*info);
    info->CreateResources(context);
    EXPECT_TRUE(MatchesGolden(*Drawn(info, c.size), c.golden, 2)) << c.golden;
  }
}

TEST_F(TextBrushTest, StrikethroughHasSquareCorners) {
  // Outlined 6 pixels wide: the strikethrough's corners are square, the underline's round.
  GlyphOutlineCache glyphs;
  const auto picture = Platform::Graphics::Testing::Drawn({40, 30}, [&](DeviceContext& device) {
    const auto red = SolidColorBrush::Create({1, 0, 0, 1});
    const auto black = SolidColorBrush::Create({0, 0, 0, 1});
    CustomTextRenderer renderer(device, *red, nullptr, *black, 6, glyphs);
    renderer.DrawStrikethrough({6, 6, 34, 10});
    renderer.DrawUnderline({6, 20, 34, 24});
  });
  EXPECT_TRUE(MatchesGolden(*picture, "text_bars", 2));
  // The outline reaches 3 pixels beyond the bar, so its outer corner is at (3, 3) and a square
  // corner covers that pixel fully. For the underline, the centre of pixel (3, 17) lies about 3.54
  // from the bar's corner (6, 20), outside the radius of 3.
  EXPECT_EQ(PixelAt(*picture, 3, 3).a, 255);
  EXPECT_LT(PixelAt(*picture, 3, 17).a, 128);
}

TEST_F(TextBrushTest, ImageFillWrapsFromTheTargetOrigin) {
  // A 4 × 4 checker of red and blue, tiled over the glyphs, nearest neighbour.
  std::vector<Bgra> checker;
  for (int y = 0; y < 4; ++y) {
    // Makes 2 × 2 blocks: (0, 0) and (3, 3) are red, (2, 0) and (0, 2) blue. The channels are in
    // blue, green, red, alpha order.
    for (int x = 0; x < 4; ++x) checker.push_back((x < 2) == (y < 2) ? Bgra{0, 0, 255, 255} : Bgra{255, 0, 0, 255});
  }
  auto info = Record("IH", 40);
  info->SetTextAligment(TextAligment::TEXT_ALIGNMENT_LEADING);
  info->ImageFill(ImageOf(context, 4, checker));
  info->SetForegroundOpacity(0.1f);  // not applied to an image fill
  info->CreateResources(context);
  EXPECT_TRUE(MatchesGolden(*Drawn(info, {72, 48}), "text_image_fill", 0));
}

TEST_F(TextBrushTest, FillImageLoadedOnRequestIsDrawnAtTheFrameAfterItsLoad) {
  auto image = std::make_shared<XUImage>();
  UImageLoadedHandler pending;
  int requests = 0;
  // The handler only keeps the callback, which lets the test decide when a load ends and what the
  // image holds at that moment.
  image->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    ++requests;
    pending = std::move(loaded);
  });
  auto info = Record("IH", 40);
  info->SetTextAligment(TextAligment::TEXT_ALIGNMENT_LEADING);
  info->ImageFill(image);
  info->CreateResources(context);

  auto layer = std::make_shared<Layer>(FilledImage(context, 72, 48, {0, 0, 0, 0}), false);
  layer->AddBrush(std::make_shared<TextBrush>(info));
  const auto frame = [&] { return Flatten(context, *RenderNow(*layer, context), {72, 48}); };
  const auto empty = frame();
  // A second frame while the first request is still open must not ask for the image again.
  frame();
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(layer->Brushes().size(), 1u);  // kept, nothing drawn
  EXPECT_EQ(PixelAt(*empty, 10, 20).a, 0);

  // Cleared first, so that a flag found set afterwards can only come from the callback.
  layer->IsDrawNeeded(false);
  pending(context, image);  // reported without a bitmap: still loading, nothing raised
  EXPECT_FALSE(layer->IsDrawNeeded());
  // The empty report ended the first request, so this frame asks once more and pending now holds
  // the second callback.
  frame();
  EXPECT_EQ(requests, 2);
  // The bitmap has to be in place before the callback runs, since the callback asks for a redraw
  // only when there is something to draw.
  image->SetSource(context, std::vector<std::uint8_t>{0, 0, 255, 255}, 1, 1);
  pending(context, image);
  EXPECT_TRUE(layer->IsDrawNeeded());
  const auto drawn = frame();
  // Once it has really been drawn, the brush leaves the layer; until then the layer kept it for
  // the next frame.
  EXPECT_TRUE(layer->Brushes().empty());
  EXPECT_EQ(PixelAt(*drawn, 5, 20), (Bgra{0, 0, 255, 255}));  // inside the I

  // An image with neither a bitmap nor a load handler can never arrive, so drawing throws instead
  // of waiting.
  auto unloadable = Record("IH", 40);
  unloadable->ImageFill(std::make_shared<XUImage>());
  unloadable->CreateResources(context);
  TextBrush failing(unloadable);
  EXPECT_EQ(MessageOf([&] { failing.Draw(context, [] {}); }), "Bitmap was null");
}

TEST_F(TextBrushTest, ReleasedRecordPaintsNothingAndCompletes) {
  auto info = Record("Hi", 20);
  info->CreateResources(context);
  auto canvas = context->CreateBitmapOfSize(40, 30);
  auto target = DrawingContext::CloneContext(*context, canvas);
  TextBrush brush(info);
  brush.DXDispose();
  int completions = 0;
  // Completion is owed once per Draw even when the brush was released or its record never
  // prepared; a caller waiting for it would otherwise never go on. The counter runs on across both
  // brushes.
  brush.Draw(target, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  TextBrush unprepared(std::make_shared<TextBrushInfo>());
  unprepared.Draw(target, [&] { ++completions; });
  EXPECT_EQ(completions, 2);
}
