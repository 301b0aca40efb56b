#pragma once

#include "platform/ui/core/RoutedEventArgs.h"

namespace Platform::UI {

// A request for a text control's context menu; a handler that marks it handled keeps the menu
// closed. The cursor is where the pointer asked, in the control's coordinates, or -1 for a key.
class ContextMenuEventArgs : public RoutedEventArgs {
 public:
  ContextMenuEventArgs(double cursorLeft, double cursorTop) : cursorLeft_(cursorLeft), cursorTop_(cursorTop) {}
  double CursorLeft() const noexcept { return cursorLeft_; }
  double CursorTop() const noexcept { return cursorTop_; }

 private:
  double cursorLeft_;
  double cursorTop_;
};

}  // namespace Platform::UI
