#pragma once

#include "platform/ui/Control.h"

namespace Platform::UI {

// A control that shows one piece of content. Content that is an element becomes the control's
// child; other content is kept for templates to present.
class ContentControl : public Control {
 public:
  ContentControl();

  Runtime::Value Content() const;
  // An element that already has another parent fails with an invalid-operation error.
  void Content(Runtime::Value value);

  static const DependencyProperty& ContentProperty();

 protected:
  virtual void OnContentChanged(const Runtime::Value& oldContent, const Runtime::Value& newContent);
  void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
};

}  // namespace Platform::UI
