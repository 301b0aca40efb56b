#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/host/Desktop.h"
#include "platform/host/HostWindow.h"
#include "platform/host/MainLoop.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/window/Window.h"

namespace {

using namespace Platform::UI;
using Clock = std::chrono::steady_clock;

std::shared_ptr<SolidColorBrush> Brush(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::make_shared<SolidColorBrush>(Color{255, r, g, b});
}

// A 1920 x 1080 window full of tiles and labels, with one small element that changes.
struct Scene {
  Scene() {
    if (!Platform::Host::Desktop::Open()) throw std::runtime_error("no display: run on a virtual one");
    dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
    loop = std::make_unique<Platform::Host::MainLoop>(dispatcher);
    window = Window::Create({1920, 1080});
    Platform::Host::HostWindow::Options options;
    options.defaultSize = {1920, 1080};
    host = std::make_unique<Platform::Host::HostWindow>(window, options);
    page = std::make_shared<Canvas>();
    page->Background(Brush(30, 30, 34));
    for (int row = 0; row < 20; ++row)
      for (int column = 0; column < 16; ++column) {
        auto tile = std::make_shared<Border>();
        tile->Width(100);
        tile->Height(44);
        tile->Background(Brush(static_cast<std::uint8_t>(40 + row * 8), 60, static_cast<std::uint8_t>(60 + column * 10)));
        auto label = std::make_shared<TextBlock>();
        label->Text("Tile " + std::to_string(row * 16 + column));
        tile->Child(label);
        Canvas::SetLeft(*tile, column * 118 + 10);
        Canvas::SetTop(*tile, row * 52 + 10);
        page->Children().Append(tile);
      }
    dot = std::make_shared<Border>();
    dot->Width(16);
    dot->Height(16);
    dot->Background(Brush(200, 40, 40));
    Canvas::SetLeft(*dot, 1880);
    Canvas::SetTop(*dot, 1050);
    page->Children().Append(dot);
    window->Content(page);
    window->Activate();
    WaitForPaint(host->PaintCount());
  }
  // In the order the host's tests take theirs down: the host first, then the closed window, the
  // loop and the dispatcher, while the thread's own state still lives.
  ~Scene() {
    host.reset();
    window->Close();
    window.reset();
    loop.reset();
    dispatcher->Shutdown();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void WaitForPaint(std::uint64_t after) {
    loop->RunUntil([&] { return host->PaintCount() > after; }, Clock::now() + std::chrono::seconds(10));
  }

  // The frame clock paints at most once a display frame: leave it a frame of rest, untimed.
  void Rest(benchmark::State& state) {
    state.PauseTiming();
    loop->RunUntil([] { return false; }, Clock::now() + std::chrono::milliseconds(20));
    state.ResumeTiming();
  }

  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::unique_ptr<Platform::Host::MainLoop> loop;
  std::shared_ptr<Window> window;
  std::unique_ptr<Platform::Host::HostWindow> host;
  std::shared_ptr<Canvas> page;
  std::shared_ptr<Border> dot;
};

// Each iteration: `change` and then the wait for its painted frame.
template <class F>
void MeasureRepaint(benchmark::State& state, F change) {
  if (!Platform::Host::Desktop::Open()) {
    state.SkipWithError("no display: run on a virtual one (tests/platform/host/run-on-virtual-display.sh)");
    return;
  }
  Scene scene;
  bool flip = false;
  for (auto _ : state) {
    scene.Rest(state);
    auto painted = scene.host->PaintCount();
    flip = !flip;
    change(scene, flip);
    scene.WaitForPaint(painted);
  }
  state.counters["scale"] = scene.host->Scale();
}

// From a property change of a small element to its painted frame.
void BM_SmallChangeToPaintedFrame(benchmark::State& state) {
  MeasureRepaint(state, [](Scene& scene, bool flip) {
    scene.dot->Background(flip ? Brush(40, 200, 40) : Brush(200, 40, 40));
  });
}
BENCHMARK(BM_SmallChangeToPaintedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Everything damaged: the whole 1920 x 1080 window drawn and painted.
void BM_FullRedraw(benchmark::State& state) {
  MeasureRepaint(state, [](Scene& scene, bool flip) {
    scene.page->Background(flip ? Brush(20, 20, 24) : Brush(30, 30, 34));
  });
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
