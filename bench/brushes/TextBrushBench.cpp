// One keystroke of the text brush and one SVG conversion, each beside the same work done
// directly with the text module, the device context and the SVG document.
#include <string>

#include "StrokeHarness.h"
#include "engine/brushes/ConvertSvgBrush.h"
#include "engine/brushes/TextBrush.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/storage/MemoryStream.h"
#include "platform/text/FilledTextRenderer.h"

namespace {

using namespace Platform::Graphics;
namespace Text = Platform::Text;

// Must stay longer than 40 characters, because Typed subtracts 40 from its length.
const std::string Paragraph =
    "The morning light fell across the harbour as the boats came in one by one, their sails "
    "folded and their decks wet with spray. Children ran along the pier to meet them, calling "
    "out names, while the old men mended nets in the shade of the warehouse and talked about "
    "the weather, the price of fish and the storm that was coming";  // 60 words

// Resolves the family to a file, so that the brush and the direct layout load the same face. When
// no face matches, the result is an empty string.
std::string FontPath() {
  const auto face = Text::FontCollection::System()->MatchFace("Liberation Sans", Text::FontWeight::Normal,
                                                              Text::FontStyle::Normal, Text::FontStretch::Normal);
  return face ? face->FilePath().string() : std::string();
}

// Fills in the whole record and creates its resources last, after every setter has run. Keystroke
// repeats only the text and resource steps on it.
std::shared_ptr<Inkora::TextBrushInfo> TypedText(const std::shared_ptr<Inkora::DrawingContext>& context) {
  auto info = std::make_shared<Inkora::TextBrushInfo>();
  // Colours are written as 0xAARRGGBB, and with full alpha they exceed the signed range. The cast
  // keeps the bits, so 0xFF202020 is passed as -14671840.
  info->SetResources(static_cast<std::int32_t>(0xFF202020u), FontPath(), 48, Paragraph);
  info->SimpleFill(static_cast<std::int32_t>(0xFFF0C020u));
  info->SetForegroundOpacity(1);
  info->SetStroke(4);
  info->SetBackground(static_cast<std::int32_t>(0xFF2040A0u));
  info->SetBackgroundOpacity(0.6f);
  info->SetLayoutSize(1800, 1000);
  info->SetTextAligment(Inkora::TextAligment::TEXT_ALIGNMENT_LEADING);
  info->CreateResources(context);
  return info;
}

// The text as it grows by one character per keystroke, wrapping back to the paragraph.
std::string Typed(std::int64_t frame) {
  // Lengths run from 40 short of the paragraph to one short of it: frame 0 drops 40 characters,
  // frame 39 drops one and frame 40 starts over. Consecutive frames therefore never have the same
  // text.
  return Paragraph.substr(0, Paragraph.size() - 40 + static_cast<std::size_t>(frame % 40));
}

// What the text sprite does at each key: new text, new resources, a fresh brush drawn by the
// engine (the layer drops the brush it baked, releasing its record's hold).
void Keystroke(benchmark::State& state) {
  BrushBench::OneCore oneCore;
  BrushBench::OneLayerDocument document;
  auto info = TypedText(document.context);
  std::int64_t frame = 0;
  for (auto _ : state) {
    // The text is set before CreateResources so that the resources are made for the new text. The
    // record is kept from key to key; only the brush is new.
    info->SetText(Typed(frame++));
    info->CreateResources(document.context);
    document.layer->AddBrush(std::make_shared<Inkora::TextBrush>(info));
    document.Draw();
  }
}

// The lower bound for Keystroke: layout and fill alone, with no stroke, background, layer or
// presenting. The text, font size and 1800 × 1000 layout box are the same, so the gap between the
// figures is what the engine's route adds.
void DirectText(benchmark::State& state) {
  BrushBench::OneCore oneCore;
  auto target = Bitmap::Create({BrushBench::Width, BrushBench::Height});
  auto device = DeviceContext::Create();
  device->Target(target);
  // The format and the fill are made once outside the loop; only the layout depends on the text
  // and is made for each frame.
  auto format = Text::TextFormat::Create("Liberation Sans", Text::FontCollection::FromFiles(std::vector<std::filesystem::path>{FontPath()}),
                                         Text::FontWeight::Normal, Text::FontStyle::Normal, Text::FontStretch::Normal,
                                         48, "en-us");
  // The brush's fill 0xF0C020 as fractions: 240, 192 and 32 over 255, rounded.
  const auto fill = SolidColorBrush::Create({0.94f, 0.75f, 0.13f, 1});
  std::int64_t frame = 0;
  for (auto _ : state) {
    auto layout = Text::TextLayout::Create(Typed(frame++), format, 1800, 1000);
    // The renderer is given the device and the fill by reference, so both must outlive it; here
    // they outlive the whole loop.
    Text::FilledTextRenderer renderer(*device, *fill);
    device->BeginDraw();
    device->Clear(ColorF{0, 0, 0, 0});
    layout->Draw(renderer);
    device->EndDraw();
  }
}

// 400 × 400 of shapes with a viewBox: the conversion draws it at 4000 × 4000.
std::string Artwork() {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)";
  for (int i = 0; i < 40; ++i) {
    // Scatters the shapes over 20 to 379 on both axes: i = 10 gives x = 30 and y = 190.
    const int x = (i * 37) % 360 + 20, y = (i * 53) % 360 + 20;
    // The brackets around the colour choice are needed, since + binds tighter than the conditional
    // operator.
    svg += "<circle cx=\"" + std::to_string(x) + "\" cy=\"" + std::to_string(y) + "\" r=\"" + std::to_string(10 + i % 25) +
           "\" fill=\"#" + (i % 2 ? "d04020" : "2060c0") + "\" stroke=\"#000\" stroke-width=\"2\"/>";
    svg += "<path d=\"M" + std::to_string(x) + " " + std::to_string(y) + " l30 10 l-10 30 z\" fill=\"#40a040\"/>";
  }
  return svg + "</svg>";
}

constexpr std::uint32_t Converted = 4000;

// Both halves of a conversion are timed: SetUpBrush with the source context, then Draw into a
// cloned context that targets the large bitmap. The brush, the record and the bitmap are reused
// between iterations.
void ConvertSvg(benchmark::State& state) {
  BrushBench::OneCore oneCore;
  auto context = std::make_shared<Inkora::DrawingContext>();
  auto canvas = context->CreateBitmapOfSize(Converted, Converted);
  auto target = Inkora::DrawingContext::CloneContext(*context, canvas);
  const std::string svg = Artwork();
  auto info = std::make_shared<Inkora::ConvertSvgBrushInfo>();
  info->stream(std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(svg.begin(), svg.end())));
  Inkora::ConvertSvgBrush brush(info);
  for (auto _ : state) {
    brush.SetUpBrush(context);
    // The second argument is a callback; an empty one keeps other work out of the figure.
    brush.Draw(target, [] {});
  }
}

// Parses, resizes and draws the same artwork without the brush, parsing inside the loop so that
// every iteration starts from the text.
void DirectSvg(benchmark::State& state) {
  BrushBench::OneCore oneCore;
  auto canvas = Bitmap::Create({Converted, Converted});
  auto device = DeviceContext::Create();
  device->Target(canvas);
  const std::string svg = Artwork();
  for (auto _ : state) {
    auto document = SvgDocument::Parse(svg);
    // The viewBox stays at 400 units, so a width and height of 4000 scale the drawing tenfold: a
    // circle of radius 10 is drawn with radius 100.
    document->Root()->SetFloat("width", Converted);
    document->Root()->SetFloat("height", Converted);
    device->BeginDraw();
    document->Draw(*device);
    device->EndDraw();
  }
}

// Registered as two pairs, the engine's route first and the direct one after it. Each function
// holds the render threads at one itself.
const bool textBrushRegistered = [] {
  benchmark::RegisterBenchmark("TextBrush/Keystroke", Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("TextBrush/DirectLayoutAndFill", DirectText)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("ConvertSvgBrush/SetUpAndDraw4000", ConvertSvg)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("ConvertSvgBrush/DirectSvgDraw4000", DirectSvg)->Unit(benchmark::kMillisecond)->UseRealTime();
  return true;
}();

}  // namespace
