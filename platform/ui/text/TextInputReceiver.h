#pragma once

#include <string_view>

#include "platform/ui/core/Rect.h"

namespace Platform::UI {

// What a focused text control takes from the input manager: committed text and an input method's
// composition (shown in place until it ends or is committed).
class TextInputReceiver {
 public:
  virtual ~TextInputReceiver() = default;
  virtual void OnTextInput(std::string_view text) = 0;
  // `cursor` counts characters into the composed text.
  virtual void OnCompositionChanged(std::string_view composed, int cursor) = 0;
  virtual void OnCompositionEnded() = 0;
  // Where the caret is, in the control's coordinates, for the input method's window.
  virtual Rect CaretRect() const = 0;
};

}  // namespace Platform::UI
