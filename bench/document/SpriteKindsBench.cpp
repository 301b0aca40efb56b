// The work of the background, text and exposure sprites a user waits on, on one thread:
// - one keystroke in a 60-word text sprite at 48 units with an outline (InputText: render and
//   re-fit, then the drawing service's Draw) at 1920 × 1080, next to the same text brush fed
//   directly (new text, resources, one brush, Draw). Goal: under 16.7 ms and within 1.5 × the
//   brush fed directly;
// - one step of the gradient angle on a 3840 × 2160 board (SetAngle, Draw). Goal: under 16.7 ms;
// - SetImage of a 12-megapixel JPEG on an exposure sprite; the longest stretch of
//   user-interface-thread work is reported as ui_ms. Goal: ui_ms under 16 ms.
// Run pinned to one core (taskset); wall-clock times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/ExposureSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/TextSpriteViewModel.h"
#include "engine/brushes/TextBrush.h"
#include "engine/brushes/TextBrushInfo.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/storage/PathResolver.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

const std::string Paragraph =
    "The morning light fell across the harbour as the boats came in one by one, their sails "
    "folded and their decks wet with spray. Children ran along the pier to meet them, calling "
    "out names, while the old men mended nets in the shade of the warehouse and talked about "
    "the weather, the price of fish and the storm that was coming";  // 60 words

// The text as it grows by one character per keystroke, wrapping back.
std::string Typed(std::int64_t frame) {
  return Paragraph.substr(0, Paragraph.size() - 40 + static_cast<std::size_t>(frame % 40));
}

struct Document {
  explicit Document(CanvasSize size) {
    dispatcher = Bench::PrepareProcess();
    Bench::UseThreads(1);
    CanvasValues::SwapChainScaleStatic(1.0F);
    CanvasValues::SwapChainActualSize(size);
    service->SetUpEngine(panel, size, {});
  }
  ~Document() {
    service->Dispose();
    dispatcher->RunUntilIdle();
  }
  template <class Kind>
  std::shared_ptr<Kind> Create(std::shared_ptr<ResourceContext> resource) {
    auto creating = SpriteFactory::CreateSprite(std::move(resource), common, service, std::nullopt);
    dispatcher->RunUntil(creating);
    return std::dynamic_pointer_cast<Kind>(creating.Result());
  }

  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
};

std::shared_ptr<ResourceContext> TextResource() {
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Text;
  resource->Text = Typed(0);
  resource->FontSize = 48;
  auto bag = std::make_shared<ResourceSettings>();
  bag->Item(std::string(ResourceSettings::Opacity), 100.0F);
  bag->Item(std::string(ResourceSettings::Color), std::string("#F0C020"));
  bag->Item(std::string(ResourceSettings::StrokeColor), std::string("#202020"));
  bag->Item(std::string(ResourceSettings::Thickness), 40.0F);
  bag->Item(std::string(ResourceSettings::Width), 1800.0F);
  resource->ResourceInitialSettings = bag;
  return resource;
}

void TextSpriteKeystroke(benchmark::State& state) {
  Document document(CanvasSize(1920, 1080));
  TextSpriteViewModel::RegisterKind();
  auto text = document.Create<TextSpriteViewModel>(TextResource());
  text->RenderSprite({960, 540});
  document.service->Draw();
  std::int64_t frame = 1;
  for (auto _ : state) {
    text->InputText(Typed(frame++));
    document.service->Draw();
  }
  state.counters["box_height"] = text->Height();
  text->Dispose();
}

// The brush alone: what the sprite asks of the engine at a keystroke, with nothing around it.
void TextBrushFedDirectly(benchmark::State& state) {
  Document document(CanvasSize(1920, 1080));
  const auto font = Platform::Storage::PathResolver::FromApplicationUri(TextSpriteViewModel::DefaultFont).string();
  const auto context = document.service->GetContext();
  auto info = std::make_shared<Inkora::TextBrushInfo>();
  info->SetResources(0x202020, font, 48, Typed(0));
  info->SimpleFill(0xF0C020);
  info->SetForegroundOpacity(1);
  info->SetStroke(4);
  info->SetLayoutSize(1800, 1080);
  info->CreateResources(context);
  auto texture = std::make_shared<Inkora::XUImage>();
  texture->SetSource(context, std::make_shared<Inkora::BitmapInfo>(1800, info->GetTextHeight()));
  auto layer = std::make_shared<Inkora::Layer>(texture, true);
  document.service->AddLayer(layer);
  std::int64_t frame = 1;
  for (auto _ : state) {
    info->SetText(Typed(frame++));
    info->CreateResources(context);
    layer->AddBrush(std::make_shared<Inkora::TextBrush>(info));
    document.service->Draw();
  }
}

void GradientAngleStep(benchmark::State& state) {
  Document document(CanvasSize(3840, 2160));
  CanvasSpriteViewModel::RegisterKind();
  auto resource = std::make_shared<ResourceContext>();
  auto canvas = document.Create<CanvasSpriteViewModel>(resource);
  canvas->SetUwpSizes({});
  canvas->RenderSprite({1920, 1080});
  canvas->FirstGradientStop(std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Color::FromArgb(255, 230, 60, 20)));
  canvas->SecondGradientStop(std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Color::FromArgb(255, 20, 80, 220)));
  canvas->Depth(40);
  document.service->Draw();
  float angle = 0;
  for (auto _ : state) {
    canvas->Angle(angle += 1);
    document.service->Draw();
  }
  canvas->Dispose();
}

constexpr std::uint32_t PhotoWidth = 4000, PhotoHeight = 3000;

std::shared_ptr<Lumiva::IO::VFile> LargePhoto() {
  static const auto file = Bench::WritePhotoJpeg("Photos/exposure.jpg", PhotoWidth, PhotoHeight, 5);
  return file;
}

void ExposureSetImage(benchmark::State& state) {
  const auto photo = LargePhoto();
  Document document(CanvasSize(1920, 1080));
  ExposureSpriteViewModel::RegisterKind();
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::DoubleExposureOverlay;
  resource->ItemVFile = std::make_shared<Lumiva::IO::VFile>("ms-appx:///Assets/resources/canvas/canvas_512x512.png");
  auto sprite = document.Create<ExposureSpriteViewModel>(resource);
  double longestUi = 0;
  for (auto _ : state) {
    auto loading = sprite->SetImage(photo);
    // The user-interface thread's work comes in stretches between waits for the pool.
    while (!loading.IsCompleted()) {
      const auto start = std::chrono::steady_clock::now();
      const auto ran = document.dispatcher->RunUntilIdle();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ran > 0) longestUi = std::max(longestUi, ms);
    }
    loading.Result();
  }
  state.counters["ui_ms"] = longestUi;
  sprite->Dispose();
}

const bool registered = [] {
  benchmark::RegisterBenchmark("TextSprite/Keystroke60Words/threads:1", TextSpriteKeystroke)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("TextSprite/BrushFedDirectly/threads:1", TextBrushFedDirectly)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("CanvasSprite/GradientAngleStep3840x2160/threads:1", GradientAngleStep)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("ExposureSprite/SetImage12MP/threads:1", ExposureSetImage)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
