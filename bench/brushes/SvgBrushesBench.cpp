// The SVG eraser dragged over a photo, and the SVG brush painting a large vector picture.
#include <cmath>
#include <string>
#include <vector>

#include "StrokeHarness.h"
#include "engine/brushes/SVGBrush.h"
#include "engine/brushes/SVGEraserBrush.h"
#include "platform/storage/MemoryStream.h"

namespace {

using BrushBench::OneLayerDocument;

// With a Window of 50 the timed frames start at 0, 500 or 950, so even the last window ends at
// frame 999, inside the path.
constexpr std::size_t EraserFrames = 1000;
constexpr float IconSize = 200;

// An icon of 20 paths in a 24-unit box, as icon sets draw them: a group of outlines.
std::string Icon() {
  // The viewBox is 24 units wide while the brush is asked for a shape of 200, so the icon is
  // scaled up when shown.
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><g>)";
  for (int i = 0; i < 20; ++i) {
    // The angle advances by about a tenth of π, so 20 paths make one full turn, with radii cycling
    // from 4 to 8 units.
    const double a = i * 0.314159, r = 4 + (i % 5);
    const double x = 12 + r * std::cos(a), y = 12 + r * std::sin(a);
    // Each path ends at its start mirrored through the centre (12, 12), then closes. For i = 0 the
    // start is (16, 12) and the end (8, 12).
    svg += "<path d=\"M" + std::to_string(x) + " " + std::to_string(y) + " C 2 3 22 3 12 22 S 1 12 " +
           std::to_string(24 - x) + " " + std::to_string(24 - y) + " Z\"/>";
  }
  return svg + "</g></svg>";
}

// Frames along the harness's path at 3 pixels a frame: argument 0, 1 or 2 times the
// start, middle or end of a 1,000-frame drag.
void EraserFrame(benchmark::State& state) {
  BrushBench::OneCore oneCore;
  OneLayerDocument document;
  const auto path = BrushBench::SamplePath(EraserFrames, BrushBench::SampleDistance);
  const std::string icon = Icon();
  auto info = std::make_shared<Inkora::SVGEraseBrushInfo>();
  info->ParentLayer(document.layer);
  // The stream gets its own copy of the icon's bytes.
  info->Stream(std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(icon.begin(), icon.end())));
  info->ShapeWidth(IconSize);
  info->ShapeHeight(IconSize);
  // The record holds the layer, and the layer is given the brush built on that record. Clearing
  // the parent when the document goes breaks this ring, which would otherwise keep the objects
  // alive.
  document.atEnd.push_back([info] { info->ParentLayer(nullptr); });
  auto brush = std::make_shared<Inkora::SVGEraserBrush>(info);
  brush->InProgress(true);  // the tool keeps its brush while the shape is dragged
  document.layer->AddBrush(brush);
  std::size_t frame = 0;
  // Moves the shape through its record, then draws. Half the icon size is taken off so that its
  // centre follows the path: a point at (500, 300) gives a translation of (400, 200). The modulo
  // wraps to the start if there are more frames than points.
  const auto step = [&] {
    const auto at = path[frame % path.size()];
    info->TranslationX(at.x - IconSize / 2);
    info->TranslationY(at.y - IconSize / 2);
    document.Draw();
    ++frame;
  };
  // Frames before the window are drawn but not timed, so the brush arrives with the state of a
  // real drag. For argument 0 there are none, and the very first frame is timed.
  const std::size_t first = BrushBench::WindowStart(state.range(0), path.size());
  while (frame < first) step();
  for (auto _ : state) step();
}

// 300 shapes over the whole layer, each a wavy blob with a gradient fill and an outline.
std::shared_ptr<Inkora::SVGBean> Picture() {
  auto bean = std::make_shared<Inkora::SVGBean>();
  bean->Width(static_cast<float>(BrushBench::Width));
  bean->Height(static_cast<float>(BrushBench::Height));
  for (int i = 0; i < 300; ++i) {
    // The two strides scatter the centres over x 40 to 1879 and y 40 to 1039. 97 shares no factor
    // with 1840, so no two of the 300 shapes have the same x.
    const float cx = static_cast<float>((i * 97) % 1840 + 40), cy = static_cast<float>((i * 53) % 1000 + 40);
    const float r = 30 + static_cast<float>(i % 7) * 8;
    auto gradient = std::make_shared<Inkora::SVGGradient>();
    // Even shapes get a linear gradient running from cx - r to cx + r, odd ones a radial gradient
    // with a radius and a transform.
    gradient->GradientType(i % 2 ? Inkora::SVGGradient::Radial : Inkora::SVGGradient::Linear);
    gradient->StartX(cx - r);
    gradient->StartY(cy);
    gradient->EndX(i % 2 ? 0 : cx + r);
    gradient->EndY(cy);
    gradient->Radius(r);
    // Adding i makes the first stop differ from shape to shape. From i = 224 the sum carries out
    // of the blue byte into green.
    gradient->SetAt(0, 0xF0C020 + i);
    gradient->SetAt(0.5f, 0x2060C0);
    gradient->SetAt(1, 0xD02020);
    if (i % 2) {
      // Elements are appended one at a time, so their order matters: the first four form an
      // identity and the fifth carries cx - r.
      for (const float e : {1.0f, 0.0f, 0.0f, 1.0f, cx - r, 0.0f}) gradient->AddTransfMatrixElement(e);
    }
    // The node below finds its gradient by this name, so both strings must be built the same way.
    bean->AddGradient(gradient, "g" + std::to_string(i));
    auto node = std::make_shared<Inkora::SVGNodeBean>();
    node->GradientID("g" + std::to_string(i));
    node->Opacity(200);
    node->StrokeColor(0x202020);
    node->StrokeWidth(2);
    node->StrokeJoinStyle(2);
    // Callers that need one point leave the other two at zero. For the curves the first two points
    // are the controls and the third is the end.
    const auto command = [&](std::int32_t code, float x, float y, float x1 = 0, float y1 = 0, float x2 = 0,
                             float y2 = 0) {
      auto c = std::make_shared<Inkora::SVGNodeCommands>();
      c->Command(code);
      c->X(x);
      c->Y(y);
      c->X1(x1);
      c->Y1(y1);
      c->X2(x2);
      c->Y2(y2);
      node->AddNodeCommand(c);
    };
    command(1, cx + r, cy);
    // Eight curves of an eighth of a turn each. The end of one, at angle a1 on radius r, is where
    // the next begins, and the last returns to the opening point (cx + r, cy).
    for (int k = 1; k <= 8; ++k) {
      const float a0 = static_cast<float>(k - 1) * 0.785398f, a1 = static_cast<float>(k) * 0.785398f;
      // Pushing the controls out and in by turns makes the outline wavy: for r = 30 they lie at
      // 36, then at 27.
      const float rr = r * (k % 2 ? 1.2f : 0.9f);
      command(3, cx + rr * std::cos(a0 + 0.3f), cy + rr * std::sin(a0 + 0.3f), cx + rr * std::cos(a1 - 0.3f),
              cy + rr * std::sin(a1 - 0.3f), cx + r * std::cos(a1), cy + r * std::sin(a1));
    }
    command(5, 0, 0);
    bean->AddNode(node);
  }
  return bean;
}

const bool svgBrushesRegistered = [] {
  benchmark::RegisterBenchmark("SvgEraser/Drag", EraserFrame)
      ->ArgName("start0_middle1_end2")
      ->DenseRange(0, 2)
      ->Iterations(BrushBench::Window)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  // Built once during static initialisation and shared by the three registrations below; each run
  // still makes its own brush from it.
  const auto bean = Picture();
  BrushBench::RegisterRedraw("SvgBrush/300GradientShapes", [bean](OneLayerDocument&) -> std::shared_ptr<Inkora::Brush> {
    auto brush = std::make_shared<Inkora::SVGBrush>(bean);
    brush->SetSize(bean->Width() + 1, bean->Height() + 1);
    return brush;
  });
  // The empty step leaves the size alone, so consecutive frames ask for an identical picture,
  // unlike the resized case below.
  BrushBench::RegisterRedraw(
      "SvgBrush/300GradientShapes/kept",
      [bean](OneLayerDocument&) -> std::shared_ptr<Inkora::Brush> {
        auto brush = std::make_shared<Inkora::SVGBrush>(bean);
        brush->SetSize(bean->Width() + 1, bean->Height() + 1);
        return brush;
      },
      {}, true);
  // A size slider dragged: the picture is painted anew at every frame.
  BrushBench::RegisterRedraw(
      "SvgBrush/300GradientShapes/resized",
      [bean](OneLayerDocument&) -> std::shared_ptr<Inkora::Brush> { return std::make_shared<Inkora::SVGBrush>(bean); },
      [bean](OneLayerDocument&, Inkora::Brush& brush, std::int64_t frame) {
        // Alternates between 0.9 and 1, that is 1728 × 972 and 1920 × 1080, so no frame has the
        // size of the one before. The step also runs before the first draw, which is why the
        // factory sets no size.
        const float size = 0.9f + 0.1f * static_cast<float>(frame % 2);
        static_cast<Inkora::SVGBrush&>(brush).SetSize(bean->Width() * size, bean->Height() * size);
      },
      true);
  return true;
}();

}  // namespace
