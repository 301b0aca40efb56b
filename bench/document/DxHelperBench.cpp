// The off-screen renderer. Previews: CreateImages of simple-brush strokes over a photo, on one
// thread, next to drawing the same layer straight in an engine and making its icon, and to one
// copy of the picture timed alone. A preview is drawn at its icon's size: goal under 50 ms for a
// 4096 × 4096 picture.
// Stickers: ConvertSvgToPng of an SVG declaring 400 × 400 (a 4000 × 4000 PNG) on four threads,
// with the PNG encoding of such a picture reported apart; the rest should stay under 250 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/DrawingExtension.h"
#include "editor/document/DxHelper.h"
#include "editor/document/UImage.h"
#include "engine/brushes/SimpleBrush.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/RenderThreads.h"

using namespace LumivaPro::Editor;
using Lumiva::Services::Drawing::DxHelper;

namespace {

std::shared_ptr<Platform::Threading::Dispatcher> PreparedDispatcher() { return Bench::PrepareProcess(); }

std::shared_ptr<Inkor::UImage> Photo(const std::shared_ptr<Inkora::DrawingContext>& context, std::uint32_t w,
                                     std::uint32_t h) {
  std::vector<std::uint8_t> pixels(std::size_t{w} * h * 4);
  Bench::FillPhoto(pixels, w, h, 3);
  auto image = std::make_shared<Inkora::XUImage>();
  image->SetSource(context, pixels, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
  return Inkor::UImage::CreateUImage(image);
}

std::vector<std::shared_ptr<Inkora::Brush>> Strokes(std::size_t count, float width, float height) {
  std::vector<std::shared_ptr<Inkora::Brush>> brushes;
  for (std::size_t i = 0; i < count; ++i) {
    auto brush = std::make_shared<Inkora::SimpleBrush>();
    brush->SetProperties(width / 40, Platform::Graphics::Color::FromArgb(255, 40 + 6 * i, 200 - 5 * i, 90), 1);
    for (int k = 0; k < 12; ++k) {
      auto touch = std::make_shared<Inkora::Touch>();
      touch->Point({width * (0.1f + 0.07f * static_cast<float>(k)),
                    height * (0.2f + 0.5f * static_cast<float>((k + i) % 3) / 2)});
      brush->Add(touch);
    }
    brush->End();
    brushes.push_back(brush);
  }
  return brushes;
}

void Previews(benchmark::State& state, std::uint32_t w, std::uint32_t h, std::size_t count) {
  PreparedDispatcher();
  Bench::UseThreads(1);
  DxHelper helper;
  const auto picture = Photo(helper.Engine()->DrawContext(), w, h);
  // One untimed preview first, as Direct does: otherwise whichever case ran first also paid for the
  // pixel pool's first touch and the rasteriser's start-up.
  helper.CreateImages(Strokes(1, float(w), float(h)), picture);
  for (auto _ : state) benchmark::DoNotOptimize(helper.CreateImages(Strokes(count, float(w), float(h)), picture));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
  helper.Dispose();
}

// The same layer drawn straight in an engine with the picture itself as its texture.
void Direct(benchmark::State& state, std::uint32_t w, std::uint32_t h, std::size_t count) {
  PreparedDispatcher();
  Bench::UseThreads(1);
  DxHelper helper;
  const auto engine = helper.Engine();
  const auto context = engine->DrawContext();
  const auto picture = Photo(context, w, h);
  const auto draw = [&](std::size_t n) {
    for (const auto& brush : Strokes(n, float(w), float(h))) {
      auto layer = std::make_shared<Inkora::Layer>();
      layer->SetTexture(picture->InnerUImage());
      layer->AddBrush(brush);
      engine->AddLayer(layer);
      engine->Draw();
      benchmark::DoNotOptimize(DrawingExtension::CreateIcon(Inkor::UImage::CreateUImage(layer->GetTexture()), context));
      engine->RemoveLayerFromEngine(layer);
    }
  };
  draw(1);  // untimed, as in Previews
  for (auto _ : state) draw(count);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
  helper.Dispose();
}

void CopyAlone(benchmark::State& state, std::uint32_t w, std::uint32_t h) {
  PreparedDispatcher();
  DxHelper helper;
  const auto context = helper.Engine()->DrawContext();
  const auto picture = Photo(context, w, h);
  for (auto _ : state) benchmark::DoNotOptimize(picture->InnerUImage()->GetCopy(context));
  helper.Dispose();
}

BENCHMARK_CAPTURE(Previews, 30_over_1024x768, 1024, 768, 30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direct, 30_over_1024x768, 1024, 768, 30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyAlone, 1024x768, 1024, 768)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Previews, 4_over_4096x4096, 4096, 4096, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Direct, 4_over_4096x4096, 4096, 4096, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyAlone, 4096x4096, 4096, 4096)->Unit(benchmark::kMillisecond);

struct FourThreads {
  FourThreads() { Platform::Graphics::RenderThreads::Count(4); }
  ~FourThreads() { Platform::Graphics::RenderThreads::Count(0); }
};

std::shared_ptr<Lumiva::IO::VFile> LargeSticker() {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)";
  svg += R"(<rect x="10" y="10" width="380" height="380" rx="40" fill="#2060c0"/>)";
  for (int i = 0; i < 40; ++i) {
    svg += "<circle cx=\"" + std::to_string(40 + (i * 37) % 320) + "\" cy=\"" + std::to_string(40 + (i * 53) % 320) +
           "\" r=\"" + std::to_string(10 + i % 30) + "\" fill=\"#f0c020\" stroke=\"#000\" stroke-width=\"2\"/>";
  }
  svg += R"(<path d="M20 380 C 120 200 280 200 380 380 Z" fill="#d02020" opacity="0.7"/></svg>)";
  const auto name = std::string("large-sticker.svg");
  std::ofstream(Lumiva::IO::VFile(name).FileFullPath(), std::ios::binary) << svg;
  return std::make_shared<Lumiva::IO::VFile>(name);
}

void ConvertSvgToPng_400(benchmark::State& state) {
  PreparedDispatcher();
  FourThreads threads;
  const auto file = LargeSticker();
  for (auto _ : state) {
    auto converting = DxHelper::ConvertSvgToPng(file);
    PreparedDispatcher()->RunUntil(converting);
    auto png = converting.Result();
    state.PauseTiming();
    if (!png) state.SkipWithError("the conversion failed");
    else std::filesystem::remove(png->FileFullPath());
    state.ResumeTiming();
  }
}
BENCHMARK(ConvertSvgToPng_400)->Unit(benchmark::kMillisecond)->UseRealTime();

void PngEncodingAlone_4000x4000Sticker(benchmark::State& state) {
  PreparedDispatcher();
  FourThreads threads;
  DxHelper helper;
  const auto context = helper.Engine()->DrawContext();
  // The sticker's own picture, so that the encoder meets the same pixels.
  auto converting = DxHelper::ConvertSvgToPng(LargeSticker());
  PreparedDispatcher()->RunUntil(converting);
  auto loading = helper.CreateUImage(converting.Result());
  PreparedDispatcher()->RunUntil(loading);
  const auto picture = loading.Result();
  for (auto _ : state) {
    auto saving = picture->SaveAsFileAsync(context, Inkor::ImageType::Png);
    PreparedDispatcher()->RunUntil(saving);
    auto file = saving.Result();
    state.PauseTiming();
    std::filesystem::remove(file->FileFullPath());
    state.ResumeTiming();
  }
  helper.Dispose();
}
BENCHMARK(PngEncodingAlone_4000x4000Sticker)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
