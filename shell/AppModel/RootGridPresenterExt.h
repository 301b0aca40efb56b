#pragma once

#include <memory>

#include "platform/runtime/Value.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/FrameworkElement.h"
#include "shell/AppModel/RootGridTypes.h"

namespace AppModel {

// The current shell model's presenter. Without a shell model these fail with "Model not
// initialized", but for the top tests, which answer false.
class RootGridPresenterExt {
 public:
  using ElementPtr = std::shared_ptr<Platform::UI::FrameworkElement>;

  static void PresentAsRootElemenet(const ElementPtr& element);
  static bool DismissRootElemenet(const ElementPtr& element);
  static bool IsRootElement(const ElementPtr& element);
  static bool IsTopRootElement(const ElementPtr& element) noexcept;
  // The element or one of its visual ancestors is presented.
  static bool IsChildOfRootElement(const ElementPtr& element);
  // The element or one of its visual ancestors is the top presented element.
  static bool IsChildOfTopRootElement(const ElementPtr& element) noexcept;
};

class RootGridPresenterLoadingExt {
 public:
  using Source = Platform::Threading::CancellationTokenSource;

  // A token cancelled already shows nothing.
  static Source ShowLoadingUntilCanceled(Platform::Runtime::Value info, Platform::Threading::CancellationToken token,
                                         LoadingState state = LoadingState::Center);
  // Shows until the task ends, however it ends, or the returned source is cancelled; a task that
  // has ended already (or none) shows nothing.
  static Source ShowLoadingUntilEnd(Platform::Runtime::Value info, Platform::Threading::Task<void> task);
};

}  // namespace AppModel
