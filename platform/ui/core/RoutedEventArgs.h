#pragma once

#include <memory>

#include "platform/runtime/Object.h"

namespace Platform::UI {

// The arguments of an event that travels from the element where it happened up through its
// ancestors, child first, until a handler marks it handled.
class RoutedEventArgs {
 public:
  virtual ~RoutedEventArgs() = default;

  // Where the event happened, whichever element is handling it now.
  const std::shared_ptr<Runtime::Object>& OriginalSource() const noexcept { return originalSource_; }
  void OriginalSource(std::shared_ptr<Runtime::Object> value) { originalSource_ = std::move(value); }
  // Set by a handler to stop the event from reaching further ancestors.
  bool Handled() const noexcept { return handled_; }
  void Handled(bool value) noexcept { handled_ = value; }

 private:
  std::shared_ptr<Runtime::Object> originalSource_;
  bool handled_ = false;
};

}  // namespace Platform::UI
