#pragma once

#include <memory>

#include "platform/ui/input/FocusState.h"
#include "platform/ui/core/RoutedEventArgs.h"

namespace Platform::UI {

class UIElement;

// Raised on the focused element, and up through its ancestors, before the focus moves away.
class LosingFocusEventArgs : public RoutedEventArgs {
 public:
  LosingFocusEventArgs(std::shared_ptr<UIElement> oldFocused, std::shared_ptr<UIElement> newFocused,
                       UI::FocusState focusState)
      : old_(std::move(oldFocused)), new_(std::move(newFocused)), focusState_(focusState) {}

  const std::shared_ptr<UIElement>& OldFocusedElement() const noexcept { return old_; }
  // The element that gets the focus; null when the focus goes nowhere.
  const std::shared_ptr<UIElement>& NewFocusedElement() const noexcept { return new_; }
  UI::FocusState FocusState() const noexcept { return focusState_; }
  // Set to keep the focus where it is.
  bool Cancel() const noexcept { return cancel_; }
  void Cancel(bool value) noexcept { cancel_ = value; }

 private:
  std::shared_ptr<UIElement> old_;
  std::shared_ptr<UIElement> new_;
  UI::FocusState focusState_;
  bool cancel_ = false;
};

}  // namespace Platform::UI
