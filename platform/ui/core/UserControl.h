#pragma once

#include <memory>

#include "platform/ui/core/Control.h"

namespace Platform::UI {

// A control composed of other elements: its content. It does not take the focus by default.
class UserControl : public Control {
 public:
  UserControl();

  std::shared_ptr<UIElement> Content() const;
  // An element that already has another parent fails with an invalid-operation error.
  void Content(std::shared_ptr<UIElement> value);

  static const DependencyProperty& ContentProperty();

 protected:
  void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
};

}  // namespace Platform::UI
