#pragma once

#include "platform/threading/CancellationToken.h"

namespace LumivaPro::Editor {

// Shows the application's centred loading indicator from construction until destruction, so a
// load that holds one in its frame dismisses it however it ends. Where no shell is presented
// (a picture made off screen), nothing is shown and the load goes on. User-interface thread.
class LoadingScope {
 public:
  LoadingScope();
  ~LoadingScope();
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  Platform::Threading::CancellationTokenSource shown_;
  bool isShown_ = false;
};

}  // namespace LumivaPro::Editor
