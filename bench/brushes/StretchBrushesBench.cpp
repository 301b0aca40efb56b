// The brushes behind the stretch, planet and gradient sliders, each beside its effect evaluated
// alone; the shape mask cut-out; the merge of eight pictures; and the three kernels alone on one
// and four threads.
#include "StrokeHarness.h"
#include "engine/brushes/EffectValues.h"
#include "engine/brushes/GradientMaskBrush.h"
#include "engine/brushes/MergeLayerBrush.h"
#include "engine/brushes/RunOutBrush.h"
#include "engine/brushes/ShapeMaskBrush.h"
#include "engine/brushes/TinyPlanetBrush.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "engine/core/TinyPlanetEffect.h"
#include "platform/graphics/EffectRegistry.h"

namespace {

using namespace Platform::Graphics;
using BrushBench::OneLayerDocument;
// The harness sizes as floats, because effect values, BitmapInfo and the braced float array below
// take them; 1920 and 1080 are both exact in a float.
constexpr float W = BrushBench::Width, H = BrushBench::Height;

std::shared_ptr<Inkora::XUImage> FullPhoto(OneLayerDocument& document) {
  return BrushBench::Photo(document.context, BrushBench::Width, BrushBench::Height);
}

std::shared_ptr<Inkora::BitmapInfo> FullSize() { return std::make_shared<Inkora::BitmapInfo>(W, H); }

// Sets the same end points, direction and lengths that RunOutBrush/LengthStep passes to its brush,
// so the two figures can be compared. The length cycles through 200 to 299: frame 99 gives 299 and
// frame 100 is back at 200. Values are addressed by string, so a changed name is not caught by the
// compiler.
void RunOutValues(CustomEffect& effect, std::int64_t frame) {
  Inkora::SetByName(effect, "left", PointF{200, 500});
  Inkora::SetByName(effect, "right", PointF{1700, 520});
  Inkora::SetByName(effect, "width", W);
  Inkora::SetByName(effect, "height", H);
  Inkora::SetByName(effect, "rundirection", 0.0f);
  Inkora::SetByName(effect, "runlenght", 200.0f + static_cast<float>(frame % 100));
}

// Mirrors the centre, radius, angles and depth of RunOutBrush/RadialDepthStep. The depth climbs
// from 1.2 by 0.01 a frame and wraps after 50 frames, so frame 49 gives 1.69 and frame 50 gives
// 1.2 again.
void RadialValues(CustomEffect& effect, std::int64_t frame) {
  Inkora::SetByName(effect, "center", PointF{960, 540});
  Inkora::SetByName(effect, "radius", 500.0f);
  Inkora::SetByName(effect, "angle1", 0.0f);
  Inkora::SetByName(effect, "angle2", 0.0f);
  Inkora::SetByName(effect, "depth", 1.2f + static_cast<float>(frame % 50) * 0.01f);
}

// Sets values by index, so the order of the array is the contract. After the height come the six
// numbers that TinyPlanetBrush/RotationStep hands to its brush, in the same order; the third slot
// turns one degree a frame, so frame 365 gives 5.
void PlanetValues(CustomEffect& effect, std::int64_t frame) {
  const float values[] = {H, 20, static_cast<float>(frame % 360), 0, 0, 0, 50};
  for (std::uint32_t i = 0; i < 7; ++i) effect.SetValue(i, values[i]);
}

// The effect alone drawn into a full-HD bitmap, its values moved one step per frame.
void EffectAlone(benchmark::State& state, const EffectId& id, void (*values)(CustomEffect&, std::int64_t),
                 unsigned threads) {
  // The count is static state that outlives this function, so the last statement puts it back to
  // 0, as OneCore does in its destructor.
  Platform::Graphics::RenderThreads::Count(threads);
  Inkora::DrawingContext context;  // registers the engine's effects
  auto photo = Bitmap::Create({BrushBench::Width, BrushBench::Height});
  {
    // Fills the input with one flat colour. The inner scope ends this device before the bitmap
    // becomes the effect's input and a second device is made for the timed drawing.
    auto device = DeviceContext::Create();
    device->Target(photo);
    device->BeginDraw();
    device->Clear(ColorF{0.3f, 0.5f, 0.7f, 1});
    device->EndDraw();
  }
  // The effect is created by id from the registry, so this must come after the DrawingContext
  // above.
  auto effect = EffectRegistry::Create(id);
  effect->SetInput(0, photo);
  auto target = Bitmap::Create({BrushBench::Width, BrushBench::Height});
  auto device = DeviceContext::Create();
  device->Target(target);
  std::int64_t frame = 0;
  for (auto _ : state) {
    // Only the values change between frames; the input and the target stay the same, so setup cost
    // is kept out of the loop.
    values(*effect, frame++);
    device->BeginDraw();
    // Clearing to transparent stops a frame from blending over the previous one. The clear is
    // inside the loop, so its cost is part of the figure.
    device->Clear(ColorF{0, 0, 0, 0});
    device->DrawImage(*effect);
    device->EndDraw();
  }
  Platform::Graphics::RenderThreads::Count(0);
}

// The lambda runs while the program's statics are initialised, which puts the benchmarks in the
// library's list before main runs them. The bool exists only to give that call a place.
const bool stretchBrushesRegistered = [] {
  BrushBench::RegisterRedraw(
      "RunOutBrush/LengthStep",
      [](OneLayerDocument& document) {
        auto brush = std::make_shared<Inkora::RunOutBrush>();
        brush->SetType(Inkora::RunoutType::DownRunout);
        brush->SetTexture(FullPhoto(document), FullSize());
        return brush;
      },
      [](OneLayerDocument&, Inkora::Brush& brush, std::int64_t frame) {
        // The cast holds because RegisterRedraw passes the step the very brush its factory
        // returned; a factory that made another type would break it.
        static_cast<Inkora::RunOutBrush&>(brush).SetValues(PointF{200, 500}, PointF{1700, 520}, 0,
                                                           200.0f + static_cast<float>(frame % 100));
      });
  BrushBench::RegisterRedraw(
      "RunOutBrush/RadialDepthStep",
      [](OneLayerDocument& document) {
        auto brush = std::make_shared<Inkora::RunOutBrush>();
        brush->SetType(Inkora::RunoutType::DualRunoutVertical);
        brush->SetTexture(FullPhoto(document), FullSize());
        return brush;
      },
      [](OneLayerDocument&, Inkora::Brush& brush, std::int64_t frame) {
        // This call uses the overload with one point, a radius, two angles and a depth, where the
        // run-out case above passes two points, a direction and a length.
        static_cast<Inkora::RunOutBrush&>(brush).SetValues(PointF{960, 540}, 500, 0, 0,
                                                           1.2f + static_cast<float>(frame % 50) * 0.01f);
      });
  BrushBench::RegisterRedraw(
      "TinyPlanetBrush/RotationStep",
      [](OneLayerDocument& document) {
        auto brush = std::make_shared<Inkora::TinyPlanetBrush>();
        brush->SetTexture(FullPhoto(document), std::make_shared<Inkora::BitmapInfo>(W, H));
        return brush;
      },
      [](OneLayerDocument&, Inkora::Brush& brush, std::int64_t frame) {
        static_cast<Inkora::TinyPlanetBrush&>(brush).SetValues(20, static_cast<float>(frame % 360), 0, 0, 0, 50);
      });
  // The step receives only the document and the brush, so the factory leaves its GradientInfo here
  // for it. The library may run a benchmark function several times, each run pushing another
  // record, hence back() for the current one. Earlier records stay alive as long as the two
  // lambdas do.
  auto gradients = std::make_shared<std::vector<std::shared_ptr<Inkora::GradientInfo>>>();
  BrushBench::RegisterRedraw(
      "GradientMaskBrush/AngleStep",
      [gradients](OneLayerDocument& document) {
        auto info = std::make_shared<Inkora::GradientInfo>();
        info->SourceImage(FullPhoto(document));
        info->m_gradientMode(true);
        info->m_gradientStop(0.5f);
        gradients->push_back(info);
        auto brush = std::make_shared<Inkora::GradientMaskBrush>(info);
        brush->Add(BrushBench::TouchAt({1, 1}));
        return brush;
      },
      [gradients](OneLayerDocument&, Inkora::Brush&, std::int64_t frame) {
        // RegisterRedraw calls the factory before the first step, so the vector is never empty
        // here. The angle is changed on the record, not through the brush.
        gradients->back()->m_angle(static_cast<float>(frame % 360));
      });

  // The suffix has the form OnOneCore gives, so names line up at one and four threads. The lambdas
  // capture threads by value because they run long after this loop has ended. Real time is
  // reported since the main thread's CPU time would leave out work done on other threads.
  for (unsigned threads : {1u, 4u}) {
    const std::string suffix = "/threads:" + std::to_string(threads);
    benchmark::RegisterBenchmark(("Kernel/RunOut" + suffix).c_str(), [threads](benchmark::State& s) {
      EffectAlone(s, Inkora::RunOutEffect::Id, RunOutValues, threads);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("Kernel/RadialStretch" + suffix).c_str(), [threads](benchmark::State& s) {
      EffectAlone(s, Inkora::RadialStretchEffect::Id, RadialValues, threads);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("Kernel/TinyPlanet" + suffix).c_str(), [threads](benchmark::State& s) {
      EffectAlone(s, Inkora::TinyPlanetEffect::Id, PlanetValues, threads);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
  }

  // No step is given, so every frame draws the same cut-out from unchanged values.
  BrushBench::RegisterRedraw("ShapeMaskBrush/Draw", [](OneLayerDocument& document) {
    auto info = std::make_shared<Inkora::ShapeMaskBrushInfo>();
    info->BackgroundImage(FullPhoto(document));
    // The mask is half the photo's size each way. One diagonal in seven is transparent: (3, 4)
    // sums to 7 and gives 0, while (3, 5) gives opaque black.
    info->MaskImage(BrushBench::Picture(document.context, BrushBench::Width / 2, BrushBench::Height / 2,
                                        [](std::uint32_t x, std::uint32_t y) { return (x + y) % 7 ? 0xFF000000u : 0u; }));
    info->ScaleX(1);
    info->ScaleY(1);
    info->ScaleBackX(1);
    info->ScaleBackY(1);
    info->RotateAngle(20);
    info->BlurValue(4);
    return std::make_shared<Inkora::ShapeMaskBrush>(info);
  });

  // Registered directly because each frame needs a new brush with its eight layers set, while
  // RegisterRedraw keeps adding the same brush.
  benchmark::RegisterBenchmark(BrushBench::OnOneCore("MergeLayerBrush/EightPictures").c_str(), [](benchmark::State& state) {
    BrushBench::OneCore oneCore;
    OneLayerDocument document;
    std::vector<std::shared_ptr<Inkora::XUImage>> pictures;
    for (std::uint32_t i = 0; i < 8; ++i) {
      pictures.push_back(BrushBench::Picture(document.context, BrushBench::Width, BrushBench::Height,
                                             [i](std::uint32_t x, std::uint32_t y) {
                                               // Tiles of 64 pixels are opaque or have alpha 0x60,
                                               // shifted by one tile per picture. In the top left
                                               // tile pictures 0, 3 and 6 are opaque; in any tile
                                               // two or three of the eight are, so the merge meets
                                               // both kinds everywhere.
                                               return ((x / 64 + y / 64 + i) % 3 ? 0x60000000u : 0xFF000000u) |
                                                      ((x * 7 + i * 30) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8;
                                             }));
    }
    auto info = std::make_shared<Inkora::MergeLayerBrushInfo>();
    // Must agree with the number of SetLayer calls made on each brush below.
    info->layersCount(8);
    for (auto _ : state) {
      // Building the brush and handing over its layers are timed along with the draw; the pictures
      // themselves are made before the loop.
      auto brush = std::make_shared<Inkora::MergeLayerBrush>(info);
      for (const auto& picture : pictures) brush->SetLayer(picture);
      document.layer->AddBrush(brush);
      document.Draw();
    }
  })->Unit(benchmark::kMillisecond)->UseRealTime();
  return true;
}();

}  // namespace
