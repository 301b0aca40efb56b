#pragma once

#include <functional>
#include <mutex>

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

}  // namespace Platform::UI
