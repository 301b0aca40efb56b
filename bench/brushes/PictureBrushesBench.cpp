// The brushes that remake their layer from a picture: a clone stroke per pointer sample, and the
// blur, colour, colour-splash and border brushes drawn by the engine with their values
// unchanged and right after a change.
#include "StrokeHarness.h"
#include "engine/brushes/BlurBrush.h"
#include "engine/brushes/BorderBrush.h"
#include "engine/brushes/CloneBrush.h"
#include "engine/brushes/ColorBrush.h"
#include "engine/brushes/ColorSplashBrush.h"

namespace {

using BrushBench::OneLayerDocument;

// Times brushes that work from a whole picture. CloneSample runs its own loop, because it needs a
// stroke position and a hardness for each row, while the blur, colour and splash brushes go
// through Redraw, which registers one row with fixed values and one whose values move. The border
// brush has only a row with fixed values. The brushes are made by factories, so registering a row
// builds no picture.
constexpr std::size_t CloneSamples = 1000;

// One pointer sample of a 1,000-sample clone stroke at its start, middle or end.
void CloneSample(benchmark::State& state) {
  BrushBench::OneCore oneCore;
  OneLayerDocument document;
  auto info = std::make_shared<Inkora::CloneBrushInfo>();
  info->BrushWidth(40);
  info->BrushOpacity(1);
  // Argument 0 picks the place in the stroke and argument 1 the hardness, in the order of the
  // names given at registration.
  info->BrushHardness(static_cast<float>(state.range(1)));
  info->IsDraw(true);
  info->TranslateX(60);
  info->TranslateY(30);
  info->ParentLayer(document.layer);
  auto brush = std::make_shared<Inkora::CloneBrush>(info);
  document.layer->AddBrush(brush);
  const auto path = BrushBench::SamplePath(CloneSamples);
  const std::size_t first = BrushBench::WindowStart(state.range(0), path.size());
  // The earlier samples are replayed untimed, each with its own draw, so the timed samples
  // continue a stroke that already has its full history.
  for (std::size_t i = 0; i < first; ++i) {
    brush->Add(BrushBench::TouchAt(path[i]));
    document.Draw();
  }
  std::size_t next = first;
  for (auto _ : state) {
    // Wraps to the start of the path when the window runs past its last sample.
    brush->Add(BrushBench::TouchAt(path[next % path.size()]));
    document.Draw();
    ++next;
  }
}

// A picture-remaking brush drawn at every frame; with `change` a value moves before each frame.
template <class Make, class Change>
void Redraw(const std::string& name, Make make, Change change) {
  // Both rows build the brush in the same way, down to the single touch, so the value change is
  // the only thing that can account for a difference between their times.
  BrushBench::RegisterRedraw(
      name + "/Unchanged",
      [make](OneLayerDocument& document) {
        auto brush = make(document);
        brush->Add(BrushBench::TouchAt({10, 10}));
        return brush;
      });
  BrushBench::RegisterRedraw(
      name + "/AfterValueChange",
      [make](OneLayerDocument& document) {
        auto brush = make(document);
        brush->Add(BrushBench::TouchAt({10, 10}));
        return brush;
      },
      [change](OneLayerDocument&, Inkora::Brush& brush, std::int64_t frame) { change(brush, frame); });
}

// Makes the record for one colour brush, with a photo of its own on the given document's context.
// The contrast starts at 0.3, which is also the slider's value at frame 0, so the moving row
// begins from the same picture as the unchanged one.
std::shared_ptr<Inkora::ColorBrushInfo> EveryValue(OneLayerDocument& document) {
  auto info = std::make_shared<Inkora::ColorBrushInfo>();
  info->SourceImage(BrushBench::Photo(document.context, BrushBench::Width, BrushBench::Height));
  info->ContrastValue(0.3f);
  info->BrightnessValue(0.1f);
  info->HueValue(20);
  info->SaturationValue(1.2f);
  info->ShadowValue(0.2f);
  info->HighlightValue(-0.2f);
  info->TemperatureValue(0.2f);
  info->TintValue(0.02f);
  info->SharpenValue(3);
  info->BlurValue(5);
  info->VignetteValue(40);
  info->ColorizeValue(200);
  info->GrayValue(0);
  return info;
}

const bool pictureBrushesRegistered = [] {
  // The product of three positions and two hardness values gives six rows. The iterations are
  // fixed so that each row times the same stretch of the stroke.
  benchmark::RegisterBenchmark("CloneBrush/Sample", CloneSample)
      ->ArgNames({"start0_middle1_end2", "hardness"})
      ->ArgsProduct({{0, 1, 2}, {5, 40}})
      ->Iterations(BrushBench::Window)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  Redraw(
      "BlurBrush",
      [](OneLayerDocument& document) {
        auto brush = std::make_shared<Inkora::BlurBrush>(
            BrushBench::Photo(document.context, BrushBench::Width, BrushBench::Height));
        brush->SetBlur(8);
        return brush;
      },
      [](Inkora::Brush& brush, std::int64_t frame) {
        // The blur climbs from 8 to 12.75 in steps of 0.25 and starts again every 20 frames; frame
        // 6 gives 9.5. The cast holds because the factory above makes a BlurBrush.
        static_cast<Inkora::BlurBrush&>(brush).SetBlur(8 + static_cast<float>(frame % 20) * 0.25f);
      });

  // Every value non-zero but the grey matrix; the slider moves the contrast.
  auto infos = std::make_shared<std::vector<std::shared_ptr<Inkora::ColorBrushInfo>>>();
  Redraw(
      "ColorBrush",
      [infos](OneLayerDocument& document) {
        // Each run of the factory adds a record, and the frame callback uses the last one, which
        // belongs to the brush made most recently.
        infos->push_back(EveryValue(document));
        return std::make_shared<Inkora::ColorBrush>(infos->back());
      },
      [infos](Inkora::Brush&, std::int64_t frame) {
        // Goes from 0.3 to 0.49 over 20 frames, so neighbouring frames always differ, also at the
        // wrap.
        infos->back()->ContrastValue(0.3f + static_cast<float>(frame % 20) * 0.01f);
      });

  Redraw(
      "ColorSplashBrush",
      [](OneLayerDocument& document) {
        auto brush = std::make_shared<Inkora::ColorSplashBrush>(document.context, std::make_shared<Inkora::DrawBrushInfo>());
        brush->SetTexture(BrushBench::Photo(document.context, BrushBench::Width, BrushBench::Height), document.context);
        brush->ColorPixelCoordinate(document.context, 900, 500, 0);
        brush->SetValues(-1, -1, -1, -1, -1, -1, 1);
        brush->SetEffectMinProps(0, 0.1f, 0);
        brush->SetEffectMaxProps(3, 0.1f, 0);
        return brush;
      },
      [](Inkora::Brush& brush, std::int64_t frame) {
        // Only the second of the three upper limits moves, from 0.1 to 0.195 over 20 frames; the
        // other two keep the values set by the factory.
        static_cast<Inkora::ColorSplashBrush&>(brush).SetEffectMaxProps(3, 0.1f + static_cast<float>(frame % 20) * 0.005f, 0);
      });

  BrushBench::RegisterRedraw("BorderBrush/Draw", [](OneLayerDocument& document) {
    auto brush = std::make_shared<Inkora::BorderBrush>(BrushBench::Photo(document.context, 1600, 900));
    brush->SetRadius(10);
    return brush;
  });
  return true;
}();

}  // namespace
