#pragma once

#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/input/VirtualKey.h"

namespace Platform::UI {

class KeyRoutedEventArgs : public RoutedEventArgs {
 public:
  KeyRoutedEventArgs(VirtualKey key, CorePhysicalKeyStatus status, VirtualKeyModifiers modifiers)
      : key_(key), status_(status), modifiers_(modifiers) {}

  VirtualKey Key() const noexcept { return key_; }
  VirtualKey OriginalKey() const noexcept { return key_; }
  const CorePhysicalKeyStatus& KeyStatus() const noexcept { return status_; }
  // The modifier keys held when the key went down or up (the key itself included).
  VirtualKeyModifiers KeyModifiers() const noexcept { return modifiers_; }

 private:
  VirtualKey key_;
  CorePhysicalKeyStatus status_;
  VirtualKeyModifiers modifiers_;
};

}  // namespace Platform::UI
