#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "engine/core/DeviceResources.h"
#include "engine/core/RenderStepTimer.h"

namespace Inkora {

// The DirectX page's render loop: on a thread of its own, each frame under CriticalSection, it
// ticks the timer, clears the back buffer to cornflower blue and presents, about 60 times a
// second (the pace stands in for the display's vertical sync).
class InkoraMain final : public IDeviceNotify {
 public:
  // Registers itself as the resources' notify target.
  explicit InkoraMain(std::shared_ptr<DeviceResources> resources, RenderStepTimer timer = {});
  // Stops the loop, waits for it and unregisters.
  ~InkoraMain() override;
  InkoraMain(const InkoraMain&) = delete;
  InkoraMain& operator=(const InkoraMain&) = delete;

  // Does nothing while the loop runs. Not while holding CriticalSection: a loop still finishing
  // its last frame is waited for.
  void StartRenderLoop();
  // Asks the loop to end after its current frame; does not wait, so it may be called while
  // holding CriticalSection.
  void StopRenderLoop();
  bool IsRenderLoopRunning() const;

  void Update();
  // False until the timer has counted a frame: nothing was drawn.
  bool Render();

  std::mutex& CriticalSection() { return criticalSection_; }
  const RenderStepTimer& Timer() const { return timer_; }

  void OnDeviceLost() override {}
  void OnDeviceRestored() override {}

 private:
  void RenderLoop(std::stop_token stop);

  std::shared_ptr<DeviceResources> resources_;
  RenderStepTimer timer_;
  std::mutex criticalSection_;
  std::mutex pacingMutex_;
  std::condition_variable_any pacing_;
  std::jthread loop_;
};

}  // namespace Inkora
