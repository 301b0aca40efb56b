// The brushes that draw SVG content over a picture or cut a picture to an SVG shape: a sketch
// redrawn from new values, with and without its polygon clip, beside the same document drawn
// straight through the SVG renderer; a collage cell and a window frame while the photo is
// dragged 3 pixels a frame.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "StrokeHarness.h"
#include "engine/brushes/CRuntimeRandom.h"
#include "engine/brushes/CollageEffectBrush.h"
#include "engine/brushes/SketchBrush.h"
#include "engine/brushes/TemplateBrush.h"
#include "platform/graphics/SvgDocument.h"
#include "platform/storage/MemoryStream.h"

namespace {

using BrushBench::OneLayerDocument;
using Platform::Graphics::Color;

// A line drawing of 160 curved strokes on a 400 × 225 page, the size of a packaged sketch.
std::string SketchText() {
  std::ostringstream svg;
  svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="225"><g>)";
  for (int i = 0; i < 160; ++i) {
    // Steps of 37 and 53 scatter the strokes over the page without a random source, so each call
    // returns the same text. Starts stay within 10 to 389 across and 10 to 209 down: stroke 11
    // begins at (37, 193). A curve ends 50 further right, so some run past the page's right edge.
    const double x = 10 + (i * 37) % 380, y = 10 + (i * 53) % 200;
    svg << "<path d=\"M" << x << ' ' << y << " C" << x + 20 << ' ' << y - 15 << ' ' << x + 35 << ' ' << y + 25
        << ' ' << x + 50 << ' ' << y + 5 << "\"/>";
  }
  svg << "<rect x=\"150\" y=\"60\" width=\"100\" height=\"100\" rx=\"20\"/></g></svg>";
  return svg.str();
}

// Copies the text into a byte vector that the stream owns, so a temporary string may be passed in.
// Each call returns a new stream at its own position.
std::shared_ptr<Platform::Storage::Stream> Stream(const std::string& text) {
  return std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A sketch moved by a slider: new values at every frame.
void RegisterSketch(const std::string& name, bool polygon, bool kept) {
  // Links the factory, which makes the record, with the frame callback, which moves it. The
  // callback shifts the sketch by half a pixel a frame, from 0 to 9.5, and starts again every 20
  // frames.
  auto slot = std::make_shared<std::shared_ptr<Inkora::SketchBrushInfo>>();
  BrushBench::RegisterRedraw(
      name,
      [slot, polygon](OneLayerDocument& document) {
        auto info = std::make_shared<Inkora::SketchBrushInfo>();
        info->stream(Stream(SketchText()));
        info->colorFill(Color::FromArgb(255, 240, 200, 60));
        info->colorStroke(Color::FromArgb(255, 30, 30, 30));
        info->strokeWidth(2);
        info->colorContext(Color::FromArgb(255, 250, 250, 245));
        info->isPolygon(polygon);
        info->countPolygons(6);
        // Seeding right before the polygons are generated gives each row and each run the same
        // six, so differences in time do not come from different clip shapes. The count passed to
        // GenerateRandom matches the one set on the record.
        Inkora::CRuntimeRandom::Seed(1);
        info->GenerateRandom(6);
        *slot = info;
        auto brush = std::make_shared<Inkora::SketchBrush>(info);
        document.layer->AddBrush(brush);
        brush->SetElements(document.context);
        return brush;
      },
      [slot](OneLayerDocument&, Inkora::Brush&, std::int64_t frame) {
        (*slot)->translationX(static_cast<float>(frame % 20) * 0.5f);
      },
      kept);
}

// A photo of the document's size in a frame of its size, dragged 3 pixels a frame.
template <class Info, class ShapeBrush>
void RegisterDrag(const std::string& name, std::function<void(Info&, ShapeBrush&, OneLayerDocument&)> shape,
                  bool kept) {
  // Holds the record of the brush made last, so that the frame callback can drag its photo without
  // knowing the brush's type. The offset goes from 0 to 297 and returns to 0 at frame 100.
  auto slot = std::make_shared<std::shared_ptr<Info>>();
  BrushBench::RegisterRedraw(
      name,
      [slot, shape](OneLayerDocument& document) {
        auto info = std::make_shared<Info>();
        info->XuImage(BrushBench::Photo(document.context, BrushBench::Width, BrushBench::Height));
        info->CenterX(BrushBench::Width / 2.0f);
        info->CenterY(BrushBench::Height / 2.0f);
        // The photo is set before this call and the shape is applied after it, so the shape
        // callback gets a record that already has its picture and bitmaps.
        info->CreateBitmaps(document.context);
        auto brush = std::make_shared<ShapeBrush>(info);
        shape(*info, *brush, document);
        // The captured pointer keeps the record alive until the document runs its end list, where
        // its resources are released.
        document.atEnd.push_back([info] { info->Dispose(); });
        *slot = info;
        return brush;
      },
      [slot](OneLayerDocument&, Inkora::Brush&, std::int64_t frame) {
        (*slot)->TranslationX(static_cast<float>(3 * (frame % 100)));
      },
      kept);
}

const bool shapedBrushRegistered = [] {
  for (bool kept : {false, true}) {
    const std::string how = kept ? "/Kept" : "/Baked";
    RegisterSketch("Sketch/Draw" + how, false, kept);
    RegisterSketch("Sketch/Draw/PolygonClip" + how, true, kept);
  }
  benchmark::RegisterBenchmark("Sketch/SvgDocumentDirect", [](benchmark::State& state) {
    BrushBench::OneCore oneCore;
    // Parsed once, outside the loop, so this row times drawing alone.
    auto document = Platform::Graphics::SvgDocument::Parse(SketchText());
    auto target = Platform::Graphics::Bitmap::Create({BrushBench::Width, BrushBench::Height});
    auto dc = Platform::Graphics::DeviceContext::Create();
    dc->Target(target);
    Platform::Graphics::Matrix3x2 scale;
    // Stretches the 400 × 225 page over the whole target, so the renderer covers as many pixels as
    // the document has; a width of 1920 would give a factor of 4.8.
    scale.m11 = BrushBench::Width / 400.0f;
    scale.m22 = BrushBench::Height / 225.0f;
    dc->Transform(scale);
    for (auto _ : state) {
      dc->BeginDraw();
      // Without clearing, the soft edges of the strokes would build up from frame to frame and the
      // picture would not stay the same.
      dc->Clear();
      document->Draw(*dc);
      dc->EndDraw();
    }
  })->Unit(benchmark::kMillisecond)->UseRealTime();

  for (bool kept : {false, true}) {
  const std::string how = kept ? "/Kept" : "/Baked";
  // The types are spelled out because the compiler cannot deduce them from a lambda passed as a
  // std::function. The same holds for the collage row.
  RegisterDrag<Inkora::TemplateBrushInfo, Inkora::TemplateBrush>(
      "Template/DragPhoto" + how, [](Inkora::TemplateBrushInfo& info, Inkora::TemplateBrush& brush, OneLayerDocument& document) {
        info.width(BrushBench::Width);
        info.height(BrushBench::Height);
        info.radius(40);
        // Called last, once the frame's size and corner radius are in the record.
        brush.SetUpBrush(document.context);
      },
      kept);
  RegisterDrag<Inkora::CollageBrushInfo, Inkora::CollageEffectBrush>(
      "Collage/DragPhoto" + how,
      [](Inkora::CollageBrushInfo& info, Inkora::CollageEffectBrush& brush, OneLayerDocument& document) {
        // The control point of the curve lies on the line between its two ends, so the right side
        // is straight to the eye although it is stored as a curve. The path is set on the record
        // before the brush is asked to build its shape.
        info.SvgPath("M 40 40 L 1880 40 Q 1880 540 1880 1040 L 40 1040 Z");
        brush.CreateSvgPath(document.context);
      },
      kept);
  }
  return true;
}();

}  // namespace
