#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/text/TextBox.h"

namespace Lumiva::UserControls {

// A text box that raises SearchRequested when Enter is released in it, after pushing its text to
// a bound source (a bound text otherwise reaches its source only when the box loses focus).
class SearchTextBox : public Platform::UI::TextBox {
 public:
  Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, const Platform::Runtime::EventArgs&>
      SearchRequested;

 protected:
  void OnKeyUp(Platform::UI::KeyRoutedEventArgs& e) override;
  void OnSearchRequested();
};

}  // namespace Lumiva::UserControls
