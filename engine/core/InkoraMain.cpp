/*
 * Runs a paced loop on its own thread: each pass ticks the timer, clears the target and presents
 * only if Render drew.
 */
#include "engine/core/InkoraMain.h"

#include <chrono>

namespace Inkora {

InkoraMain::InkoraMain(std::shared_ptr<DeviceResources> resources, RenderStepTimer timer)
    : resources_(std::move(resources)), timer_(std::move(timer)) {
  resources_->RegisterDeviceNotify(this);
}

InkoraMain::~InkoraMain() {
  // Joins before unregistering, because the loop uses the resources until it ends.
  if (loop_.joinable()) {
    loop_.request_stop();
    loop_.join();
  }
  resources_->RegisterDeviceNotify(nullptr);
}

void InkoraMain::StartRenderLoop() {
  if (IsRenderLoopRunning()) return;
  // A loop asked to stop still counts as joinable, so its thread is collected before a new one
  // starts.
  if (loop_.joinable()) loop_.join();
  loop_ = std::jthread([this](std::stop_token stop) { RenderLoop(stop); });
}

void InkoraMain::StopRenderLoop() {
  if (loop_.joinable()) loop_.request_stop();
}

bool InkoraMain::IsRenderLoopRunning() const {
  return loop_.joinable() && !loop_.get_stop_token().stop_requested();
}

void InkoraMain::Update() {
  timer_.Tick();
}

bool InkoraMain::Render() {
  if (timer_.FrameCount() == 0) return false;
  const auto& context = resources_->Context();
  if (!context->Target()) return false;
  context->BeginDraw();
  context->Clear(Platform::Graphics::ColorF{0.392157f, 0.584314f, 0.929412f, 1.0f});
  context->EndDraw();
  return true;
}

void InkoraMain::RenderLoop(std::stop_token stop) {
  using namespace std::chrono_literals;
  while (!stop.stop_requested()) {
    {
      // The lock ends with this block, leaving CriticalSection free during the pacing wait.
      std::lock_guard lock(criticalSection_);
      Update();
      if (Render()) resources_->Present();
    }
    std::unique_lock lock(pacingMutex_);
    // The predicate is never true, so only the timeout (1,000,000 µs / 60 ≈ 16,667) or a stop
    // request ends the wait.
    pacing_.wait_for(lock, stop, 16667us, [] { return false; });
  }
}

}  // namespace Inkora
