// The document at the size of a busy collage: fifty 1024 × 768 JPEG photos over a canvas on a
// 1920 × 1080 swap chain, four render threads.
// - One GenerateSprite of the fifty photos next to decoding the same files with the imaging layer
//   alone. Goal: within 1.3 × the decoding, and no stretch of user-interface-thread work (ui_ms)
//   over 16 ms, so the canvas keeps moving while the photos come in.
// - An arrow press moving the top-most photo, the bottom-most one, or all fifty of a
//   multi-selection, each moved sprite rendered where its frame would put it, then Draw. Goals:
//   the top-most under 16.7 ms, the bottom-most and all fifty under 33 ms.
// - A Draw with nothing changed. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/UImage.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

constexpr int PhotoCount = 50;
constexpr std::uint32_t ModelPhotoWidth = 1024, ModelPhotoHeight = 768;
constexpr float SwapWidth = 1920, SwapHeight = 1080;

// Fifty distinct JPEG files in the local folder, written once.
const std::vector<std::shared_ptr<Lumiva::IO::VFile>>& Photos() {
  static const auto files = [] {
    Bench::PrepareProcess();
    std::vector<std::shared_ptr<Lumiva::IO::VFile>> written;
    for (int i = 0; i < PhotoCount; ++i)
      written.push_back(Bench::WritePhotoJpeg("Photos/photo" + std::to_string(i) + ".jpg", ModelPhotoWidth, ModelPhotoHeight, i));
    return written;
  }();
  return files;
}

// The canvas kind stands in here: an opaque layer under the others, filling the swap chain.
class BenchCanvas : public SpriteViewModelBase {
 public:
  BenchCanvas(ToolType tool, SpriteFactory::Services common, SpriteFactory::Drawing drawing)
      : SpriteViewModelBase(tool, std::move(common), std::move(drawing)) {
    IsNotCanvas(false);
  }
  bool IsDeletable() const override { return false; }
  Task CreateLayerItemModelAsync(Resource) override {
    LayerItemModel(std::make_shared<LumivaPro::Editor::LayerItemModel>());
    co_return;
  }
  Task ApplyInitialSettings(Resource) override { co_return; }
  Platform::Threading::Task<Image> GenerateTexture(Resource) override {
    auto bitmap = std::make_shared<Platform::Imaging::WriteableBitmap>(static_cast<std::uint32_t>(SwapWidth),
                                                                       static_cast<std::uint32_t>(SwapHeight));
    Bench::FillPhoto(bitmap->PixelBuffer().Bytes(), bitmap->PixelWidth(), bitmap->PixelHeight(), 99);
    co_return co_await dynamic_cast<DXDrawingService&>(*DrawingService()).CreateUImage(bitmap);
  }
  Task AdjustAndAddDxLayer() override {
    if (DrawingService()->GetDXLayersCount() > 0)
      DrawingService()->AddLayerAt(DxLayer(), 0);
    else
      DrawingService()->AddLayer(DxLayer());
    co_return;
  }
};

std::shared_ptr<ResourceContext> Item(ResourceItemType type, std::shared_ptr<Lumiva::IO::VFile> file = nullptr) {
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = type;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->ItemVFile = std::move(file);
  return item;
}

std::shared_ptr<GroupResource> FiftyPhotos() {
  auto resource = std::make_shared<GroupResource>();
  for (const auto& file : Photos()) resource->ResourceItems.push_back(Item(ResourceItemType::Photo, file));
  return resource;
}

// Where the sprite's frame puts its layer: the layers translate by their centres.
void RenderAsItsFrame(SpriteViewModelBase& sprite) {
  sprite.RenderSprite({sprite.CanvasLeft() + sprite.Width() * 0.5, sprite.CanvasTop() + sprite.Height() * 0.5});
}

struct Session {
  Session() {
    Photos();
    dispatcher = Bench::PrepareProcess();
    Platform::Graphics::RenderThreads::Count(4);
    CanvasValues::SwapChainScaleStatic(1.0F);
    ImageSpriteViewModel::RegisterKind();
    SpriteFactory::Register("CanvasSpriteViewModel", [](ToolType tool, auto common, auto drawing) {
      return std::make_shared<BenchCanvas>(tool, std::move(common), std::move(drawing));
    });
    service->SetUpEngine(panel, CanvasSize(SwapWidth, SwapHeight), {});
  }
  ~Session() {
    if (model) model->Dispose();
    service->Dispose();
    SpriteFactory::Unregister("CanvasSpriteViewModel");
  }

  // Pumps the user-interface thread as the desktop host does, sleeping while the pool works, until
  // the task ends; returns the longest stretch of work and adds every stretch to `total`. Like the
  // host's main loop, a stretch runs queued items until the queue is empty or the host's slice of
  // 8 ms has passed, and then lets the desktop's own events in.
  // The longest stretch is also taken in the thread's own processor time (`longestCpu`), which
  // a busy machine's preemption does not lengthen.
  double Run(const Platform::Threading::Task<>& task, double* total = nullptr, double* longestCpu = nullptr) {
    constexpr auto slice = std::chrono::milliseconds(8);
    double longest = 0;
    while (!task.IsCompleted()) {
      if (!dispatcher->HasWork()) {
        dispatcher->WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
      }
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMs();
      std::size_t ran = 0;
      while (std::chrono::steady_clock::now() - start < slice && dispatcher->RunOne()) ++ran;
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ran == 0) continue;
      longest = std::max(longest, ms);
      if (total) *total += ms;
      if (longestCpu) *longestCpu = std::max(*longestCpu, ThreadCpuMs() - cpuStart);
    }
    task.Wait();
    return longest;
  }
  static double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }
  void NewDocumentWithCanvas() {
    if (model) model->Dispose();
    model = std::make_shared<SpritesModel>(service, common);
    auto canvas = std::make_shared<GroupResource>();
    canvas->ResourceItems.push_back(Item(ResourceItemType::Canvas));
    Run(model->GenerateSprite(canvas));
    auto& sprite = *model->Sprites()->Items().front();
    sprite.Width(SwapWidth);
    sprite.Height(SwapHeight);
    RenderAsItsFrame(sprite);
  }
  // A canvas and the fifty photos laid out in a grid of overlapping frames, drawn once.
  void FilledDocument() {
    NewDocumentWithCanvas();
    Run(model->GenerateSprite(FiftyPhotos()));
    for (int k = 0; k < PhotoCount; ++k) {
      auto& sprite = *(*model->Sprites())[static_cast<std::size_t>(k) + 1];
      sprite.CanvasLeft(96.0 + 182.0 * (k % 10) - sprite.Width() * 0.5 + 40);
      sprite.CanvasTop(108.0 + 200.0 * (k / 10) - sprite.Height() * 0.5 + 40);
      RenderAsItsFrame(sprite);
    }
    service->Draw();
  }
  void Press(Platform::UI::VirtualKey key) {
    Platform::UI::KeyEventArgs args(key, {});
    model->CoreWindow_KeyDown(nullptr, args);
  }

  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  std::shared_ptr<SpritesModel> model;
};

void BM_DecodeAlone_50Photos(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& file : Photos()) {
      auto pixels = Platform::Imaging::BitmapDecoder::CreateFromFile(file->FileFullPath()).GetPixels();
      benchmark::DoNotOptimize(pixels.Bytes().data());
    }
  }
}
BENCHMARK(BM_DecodeAlone_50Photos)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateSprite_50Photos(benchmark::State& state) {
  Session editor;
  double longestUi = 0, totalUi = 0, longestUiCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.NewDocumentWithCanvas();
    state.ResumeTiming();
    longestUi =
        std::max(longestUi, editor.Run(editor.model->GenerateSprite(FiftyPhotos()), &totalUi, &longestUiCpu));
  }
  state.counters["ui_ms"] = longestUi;
  state.counters["ui_cpu_ms"] = longestUiCpu;
  // The user-interface thread's share of one call.
  state.counters["ui_total_ms"] = totalUi / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GenerateSprite_50Photos)->Unit(benchmark::kMillisecond)->UseRealTime();

// One arrow press a frame, right and left in turn so the sprites stay in place.
void Move(benchmark::State& state, const std::vector<SpritesModel::Sprite>& moved, Session& editor) {
  int press = 0;
  for (auto _ : state) {
    editor.Press(press++ % 2 == 0 ? Platform::UI::VirtualKey::Right : Platform::UI::VirtualKey::Left);
    for (const auto& sprite : moved) RenderAsItsFrame(*sprite);
    editor.service->Draw();
  }
}

void BM_ArrowMove_TopMost(benchmark::State& state) {
  Session editor;
  editor.FilledDocument();
  const auto top = editor.model->Sprites()->Items().back();
  editor.model->SelectSprite(top);
  editor.service->Draw();
  Move(state, {top}, editor);
}
BENCHMARK(BM_ArrowMove_TopMost)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ArrowMove_BottomMost(benchmark::State& state) {
  Session editor;
  editor.FilledDocument();
  const auto bottom = (*editor.model->Sprites())[1];
  editor.model->SelectSprite(bottom);
  editor.service->Draw();
  Move(state, {bottom}, editor);
}
BENCHMARK(BM_ArrowMove_BottomMost)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ArrowMove_All50Selected(benchmark::State& state) {
  Session editor;
  editor.FilledDocument();
  const auto& all = editor.model->Sprites()->Items();
  const std::vector<SpritesModel::Sprite> photos(all.begin() + 1, all.end());
  editor.model->SelectSprite(photos.front());
  for (const auto& photo : photos) editor.model->AddSpriteToSelection(photo, false);
  editor.service->Draw();
  Move(state, photos, editor);
}
BENCHMARK(BM_ArrowMove_All50Selected)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_Draw_NothingChanged(benchmark::State& state) {
  Session editor;
  editor.FilledDocument();
  editor.service->Draw();
  for (auto _ : state) editor.service->Draw();
}
BENCHMARK(BM_Draw_NothingChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
