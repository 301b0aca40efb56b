// The settings panel's own drawing and searching, one render thread (run it on one core):
// - One redraw of the brush sample (a slider step: the record set, the stroke stamped along its six
//   touches, the layer drawn and presented), on a 1920 × 1080 board (Scale 1) and a 2880 × 1620
//   board (Scale 2). Goal: under 16.7 ms.
// - A search of the font list over 500 installed fonts, the list laid out again. Goal: under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/SettingItemHelper.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/views/BrushesSettingSuggested.h"
#include "editor/workspace/views/LocalFontsControl.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/storage/PathResolver.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/window/Window.h"

using namespace LumivaPro::Editor;
using LumivaPro::Views::BrushesSettingSuggested;
using LumivaPro::Views::LocalFontsControl;

namespace {

// A window on this thread showing `control`, loaded.
struct Shown {
  explicit Shown(std::shared_ptr<Platform::UI::UIElement> control) {
    dispatcher = Bench::PrepareProcess();
    window = Platform::UI::Window::Create({480, 640});
    auto root = std::make_shared<Platform::UI::Grid>();
    root->Children().Append(std::move(control));
    window->Content(root);
    dispatcher->RunUntilIdle();
  }
  ~Shown() {
    window->Content(nullptr);
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Platform::UI::Window> window;
};

void BM_BrushSampleRedraw(benchmark::State& state) {
  Bench::PrepareProcess();
  Bench::UseThreads(1);
  const bool large = state.range(0) == 2;
  CanvasValues::SwapChainScaleStatic(1.0F);
  CanvasValues::SwapChainActualSize(large ? CanvasSize(2880, 1620) : CanvasSize(1920, 1080));
  auto control = BrushesSettingSuggested::Create();
  control->SelectedPen(std::make_shared<Lumiva::IO::VFile>(
      Platform::Storage::PathResolver::FromApplicationUri("ms-appx:///Assets/Brushes/brush_hard_round.png").string()));
  control->Opacity(100);
  control->BrushSize(40);
  control->Spacing(20);
  // As the brush templates bind it from the sprite: 20 % of the brush size.
  control->SpacingCalculation(0.2F);
  Shown shown(control);
  shown.dispatcher->RunUntil(control->PenLoading());
  shown.dispatcher->RunUntilIdle();
  if (!control->PreviewImage() || BrushesSettingSuggested::Scale() != static_cast<float>(state.range(0))) {
    state.SkipWithError("the sample did not load at the scale asked for");
    return;
  }
  const auto presents = control->FrameSurface()->PresentCount();
  float size = 40;
  for (auto _ : state) {
    size = size == 40 ? 41 : 40;
    control->BrushSize(size);
  }
  if (control->FrameSurface()->PresentCount() == presents) state.SkipWithError("nothing was presented");
  state.SetLabel(large ? "2880x1620, Scale 2" : "1920x1080, Scale 1");
}
BENCHMARK(BM_BrushSampleRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

class BenchFonts : public Lumiva::AppManager::IInstalledFonts {
 public:
  explicit BenchFonts(int count) {
    const char* families[] = {"Arial", "Calibri", "Cambria", "Georgia", "Liberation", "Noto", "Roboto", "Verdana"};
    const char* styles[] = {"Regular", "Light", "Bold", "Italic", "Condensed"};
    for (int i = 0; i < count; ++i) {
      auto font = std::make_shared<SettingItemHelper>();
      font->Icon(std::string(families[i % 8]) + " " + styles[i / 8 % 5] + " " + std::to_string(i));
      font->SettingTitleKey("/fonts/font" + std::to_string(i) + ".ttf");
      fonts_.push_back(std::move(font));
    }
  }
  Platform::Threading::Task<void> GetCachedItems() override {
    return Platform::Threading::TaskFactory::CompletedTask();
  }
  Fonts LocalFonts() const override { return fonts_; }

 private:
  Fonts fonts_;
};

void BM_FontSearch_500Fonts(benchmark::State& state) {
  Bench::PrepareProcess();
  Bench::UseThreads(1);
  Lumiva::AppManager::IInstalledFonts::Current(std::make_shared<BenchFonts>(500));
  auto control = LocalFontsControl::Create();
  Shown shown(control);
  shown.dispatcher->RunUntil(control->Loading());
  const std::string searches[] = {"li", "Bold", ""};
  std::size_t next = 0, found = 0;
  for (auto _ : state) {
    control->SearchFontName(searches[next++ % 3]);
    shown.window->UpdateLayout();
    found += control->ShownFonts()->Size();
  }
  benchmark::DoNotOptimize(found);
  Lumiva::AppManager::IInstalledFonts::Current(nullptr);
}
BENCHMARK(BM_FontSearch_500Fonts)->Unit(benchmark::kMillisecond);

}  // namespace
