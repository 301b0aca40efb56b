// One frame of a window whose 100 elements each run an endless opacity animation, next to the same
// window idle. Target: under 1 ms more per frame than idle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/threading/Clock.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/window/Window.h"

namespace {

using namespace Platform::UI;
using namespace std::chrono_literals;

constexpr int kElements = 100;

// A window of 100 elements on a dispatcher whose clock moves only when the benchmark moves it.
struct Scene {
  explicit Scene(bool animated) {
    clock = std::make_shared<Platform::Threading::ManualClock>();
    dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread(clock);
    window = Window::Create({800, 600});
    auto panel = std::make_shared<StackPanel>();
    for (int i = 0; i < kElements; ++i) {
      auto box = std::make_shared<Border>();
      box->Height(4);
      panel->Children().Append(box);
      if (!animated) continue;
      auto animation = std::make_shared<DoubleAnimation>();
      animation->From(0.0);
      animation->To(1.0);
      animation->Duration(Duration(1000ms));
      animation->AutoReverse(true);
      animation->RepeatBehavior(RepeatBehavior::Forever());
      Storyboard::SetTarget(*animation, box);
      Storyboard::SetTargetProperty(*animation, "Opacity");
      auto storyboard = std::make_shared<Storyboard>();
      storyboard->Children().push_back(animation);
      storyboard->Begin();
      storyboards.push_back(storyboard);
    }
    window->Content(panel);
    window->Activate();
    dispatcher->RunUntilIdle();
  }
  ~Scene() {
    for (const auto& storyboard : storyboards) storyboard->Stop();
    window.reset();
    dispatcher->Shutdown();
  }

  // One frame: the clock moves to the next frame time, the animations write, the window lays out.
  void Frame() {
    dispatcher->AdvanceTime(17ms);
    window->RenderFrame();
  }

  std::shared_ptr<Platform::Threading::ManualClock> clock;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Window> window;
  std::vector<std::shared_ptr<Storyboard>> storyboards;
};

void IdleFrame(benchmark::State& state) {
  Scene scene(false);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

void FrameWith100Animations(benchmark::State& state) {
  Scene scene(true);
  for (auto _ : state) scene.Frame();
}
BENCHMARK(FrameWith100Animations)->Unit(benchmark::kMicrosecond);

}  // namespace
