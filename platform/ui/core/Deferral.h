#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/threading/Task.h"

namespace Platform::UI {

// Lets an event handler finish its part later: the raiser waits until every deferral it handed
// out is completed. Completing twice does nothing more; any thread may complete.
class Deferral {
 public:
  explicit Deferral(std::function<void()> onCompleted) : onCompleted_(std::move(onCompleted)) {}
  Deferral(const Deferral&) = delete;
  Deferral& operator=(const Deferral&) = delete;

  void Complete();

 private:
  std::mutex mutex_;
  std::function<void()> onCompleted_;
};

// Counts the deferrals an event's handlers take. WhenCompleted, called once after the handlers
// returned, completes when every deferral taken is completed (at once when none was).
class DeferralCollector {
 public:
  DeferralCollector();

  std::shared_ptr<Deferral> GetDeferral();
  Threading::Task<void> WhenCompleted();

 private:
  struct State {
    std::mutex mutex;
    int pending = 1;  // the raise itself, released by WhenCompleted
    Threading::TaskCompletionSource<void> done;
  };
  static void Release(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

}  // namespace Platform::UI
