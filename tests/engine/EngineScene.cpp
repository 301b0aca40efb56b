/*
 * Builds the fixed picture that engine tests draw: a filled canvas, a decorated photo and one
 * finished stroke. The constructor first makes the engine on the panel, then takes its drawing
 * context and makes each layer's image with it. The layers get their settings before they join the
 * engine, canvas first and strokes last.
 */
#include "EngineScene.h"

#include <cmath>

#include "EngineTestSupport.h"

namespace Inkora::Testing {

namespace {

// A photo-like picture: smooth gradients, a hard-edged disc and a translucent corner.
std::vector<Bgra> Photo(int w, int h) {
  std::vector<Bgra> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Bgra p{60 + 120 * y / h, 40 + 200 * x / w, 220 - 150 * x / w, 255};
      if ((x - 60) * (x - 60) + (y - 30) * (y - 30) < 15 * 15) p = {30, 200, 250, 255};
      // Halving the colours along with the alpha keeps the pixel premultiplied: {60, 40, 220, 255}
      // at (0, 0) becomes {30, 20, 110, 128}.
      if (x < 12 && y < 12) p = {p.b / 2, p.g / 2, p.r / 2, 128};
      pixels.push_back(p);
    }
  }
  return pixels;
}

}  // namespace

// Members are initialised in the order the header declares them, so the panel exists before the
// engine uses it, and the engine before its context is read.
EngineScene::EngineScene(bool cachesLayers)
    : engine(std::make_shared<DrawEngine>(
          std::make_shared<SwapChainPresenter>(panel, Platform::Graphics::Size{Width, Height}))),
      context(engine->DrawContext()) {
  engine->CachesLayerOutput(cachesLayers);
  engine->SetScreenBackgroundColor(Platform::Graphics::Color::FromArgb(255, 40, 40, 40));

  canvas = std::make_shared<Layer>(FilledImage(context, Width, Height, {200, 225, 245, 255}), false);

  photo = std::make_shared<Layer>(ImageOf(context, 96, Photo(96, 64)), true);
  photo->TranslationX(80);
  photo->TranslationY(58);
  photo->Rotation(8);
  photo->BlendMode(BlendModes::Multiply);
  photo->SetShadowParams(3, 5, 6, true);
  photo->ShadowColor(Platform::Graphics::Color::FromArgb(255, 20, 0, 60));
  photo->PhotoStrok(true);
  photo->SetPhotoStrokeparm(0.4f);
  photo->ColorOfStrokePhoto(Platform::Graphics::Color::FromArgb(255, 255, 255, 255));
  auto& adjust = *photo->GetAdjustInfo();
  adjust.ContrastValue(0.3f);
  adjust.SaturationValue(0.4f);
  adjust.HueValue(15);

  strokes = std::make_shared<Layer>(FilledImage(context, Width, Height, {0, 0, 0, 0}), false);
  stroke = std::make_shared<SimpleBrush>();
  stroke->SetProperties(7, Platform::Graphics::Color::FromArgb(230, 200, 30, 40), 1);
  strokes->AddBrush(stroke);
  for (auto [x, y] : std::vector<std::pair<float, float>>{{15, 100}, {45, 70}, {75, 95}, {105, 60}, {145, 80}}) {
    stroke->Add(TouchAt(x, y));
  }
  // Without this the layer would treat the stroke as still in progress.
  stroke->End();

  engine->AddLayer(canvas);
  engine->AddLayer(photo);
  engine->AddLayer(strokes);
}

}  // namespace Inkora::Testing
