/*
 * Draws text layouts into bitmaps and compares them with stored pictures, then checks a few pixels
 * or edges by calculation. A layout hands its glyph runs and bars to a renderer, which paints them
 * on the device context. One renderer defined here strokes and fills the outlines; the other under
 * test only fills them.
 */
#include <gtest/gtest.h>

#include "FontFiles.h"
#include "TestPictures.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/text/FilledTextRenderer.h"
#include "platform/text/TextLayout.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;
using namespace Platform::Text;
using Platform::Text::Testing::DejaVu;

namespace {

// Strokes every outline with round joins and caps, then fills it, as outlined text is drawn.
class OutlinedRenderer final : public TextRenderer {
 public:
  // Keeps a reference to the context, which must outlive the renderer.
  OutlinedRenderer(DeviceContext& context, float width)
      : context_(context),
        width_(width),
        outline_(SolidColorBrush::Create({0.85f, 0.1f, 0.1f, 1})),
        fill_(SolidColorBrush::Create({0.1f, 0.3f, 0.9f, 1})),
        round_(StrokeStyle::Create({CapStyle::Round, CapStyle::Round, CapStyle::Round, LineJoin::Round, 30})) {}

  void DrawGlyphRun(PointF origin, const GlyphRun& run) override {
    const auto outline = run.Outline(origin);
    // The stroke is centred on the outline, so filling afterwards covers its inner half. Of a
    // width of 4, 2 remain visible outside; the other order would thin the letters.
    context_.DrawGeometry(*outline, *outline_, width_, round_.get());
    context_.FillGeometry(*outline, *fill_);
  }
  void DrawUnderline(const RectF& bar) override {
    context_.DrawRectangle(bar, *outline_, width_, round_.get());
    context_.FillRectangle(bar, *fill_);
  }
  void DrawStrikethrough(const RectF& bar) override {
    context_.DrawRectangle(bar, *outline_, width_);
    context_.FillRectangle(bar, *fill_);
  }

 private:
  DeviceContext& context_;
  float width_;
  std::shared_ptr<SolidColorBrush> outline_, fill_;
  std::shared_ptr<StrokeStyle> round_;
};

std::shared_ptr<TextLayout> LayoutOf(const char* file, std::string_view text, float size, float width) {
  const auto path = DejaVu(file);
  // The family name is taken from the file, so the format asks for exactly the one font in its
  // collection.
  const auto family = FontFace::FromFile(path)->Win32FamilyName();
  const auto format = TextFormat::Create(*family, FontCollection::FromFiles({&path, 1}), FontWeight::Normal,
                                         FontStyle::Normal, FontStretch::Normal, size, "en-us");
  auto layout = TextLayout::Create(text, format, width, 100);
  layout->TextAlignment(TextAlignment::Center);
  return layout;
}

// The smallest rectangle holding every pixel with some alpha.
RectU Painted(const Bitmap& bitmap) {
  // Starts inside out, so the first painted pixel sets all four edges. Right and bottom lie one
  // past the last pixel. A bitmap with nothing painted keeps left and top at its size and right
  // and bottom at zero.
  RectU box{bitmap.PixelSize().width, bitmap.PixelSize().height, 0, 0};
  for (std::uint32_t y = 0; y < bitmap.PixelSize().height; ++y) {
    for (std::uint32_t x = 0; x < bitmap.PixelSize().width; ++x) {
      if (PixelAt(bitmap, x, y).a == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

}  // namespace

TEST(TextDrawingTest, OutlinedAndFilledGlyphsMatchTheirPicture) {
  const auto layout = LayoutOf("DejaVuSans.ttf", "Ag", 40, 112);
  // Start 1 and length 1: only the "g" is underlined.
  layout->SetUnderline(true, {1, 1});
  const auto picture = Drawn({112, 64}, [&](DeviceContext& dc) {
    OutlinedRenderer renderer(dc, 4);
    layout->Draw(renderer, {0, 6});
  });
  EXPECT_TRUE(MatchesGolden(*picture, "dejavu_sans_outlined_ag"));

  // The outline reaches half the stroke width beyond the glyphs' shapes (the underline runs
  // further right, under the advance of the "g").
  struct Bounds final : TextRenderer {
    // Also inside out, so the first run replaces every edge.
    RectF box{1e9f, 1e9f, -1e9f, -1e9f};
    void DrawGlyphRun(PointF origin, const GlyphRun& run) override {
      const RectF b = run.Outline(origin)->Bounds();
      box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
             std::max(box.bottom, b.bottom)};
    }
    void DrawUnderline(const RectF&) override {}
    void DrawStrikethrough(const RectF&) override {}
  } shapes;
  layout->Draw(shapes, {0, 6});
  const RectU painted = Painted(*picture);
  // Half of the stroke width of 4 is 2; the tolerance of one pixel allows for edges that fall
  // between pixels.
  EXPECT_NEAR(painted.left, shapes.box.left - 2, 1);
  EXPECT_NEAR(painted.top, shapes.box.top - 2, 1);
}

TEST(TextDrawingTest, FilledTextRendererFillsGlyphsAndBars) {
  const auto layout = LayoutOf("DejaVuSansMono.ttf", "Text\nfill", 20, 80);
  // "Text" and the line break take five characters, so the range covers "fill" on the second line.
  layout->SetStrikethrough(true, {5, 4});
  const auto brush = SolidColorBrush::Create({0.1f, 0.5f, 0.2f, 1});
  const auto picture = Drawn({80, 56}, [&](DeviceContext& dc) {
    FilledTextRenderer renderer(dc, *brush);
    layout->Draw(renderer, {0, 4});
  });
  EXPECT_TRUE(MatchesGolden(*picture, "dejavu_sans_mono_filled_two_lines"));
  // Inside the stem of the "T", full brush colour; between the lines, nothing.
  const std::uint32_t stemX = static_cast<std::uint32_t>(40 - 2 * 12.04f + 6.02f);
  // An advance is 12.04 at size 20, so the four letters centred on 40 start at 15.92. Half an
  // advance further is 21.94, cut to pixel 21. The colour is listed blue first: 0.2 of 255 is 51.
  EXPECT_EQ(PixelAt(*picture, stemX, 14), (Bgra{51, 128, 25, 255}));
  EXPECT_EQ(PixelAt(*picture, 2, 28).a, 0);
}
