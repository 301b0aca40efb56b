#pragma once

#include "platform/ui/core/Control.h"

namespace Platform::UI {

// A control that shows one piece of content. Content that is an element becomes the control's
// child; other content is kept for templates to present.
class DataTemplate;
class DataTemplateSelector;

// Other content shows through ContentTemplate or ContentTemplateSelector; with a template of its
// own, the template's ContentPresenter shows the content.
class ContentControl : public Control {
 public:
  ContentControl();

  Runtime::Value Content() const;
  // An element that already has another parent fails with an invalid-operation error.
  void Content(Runtime::Value value);

  std::shared_ptr<DataTemplate> ContentTemplate() const;
  void ContentTemplate(std::shared_ptr<DataTemplate> value);
  std::shared_ptr<DataTemplateSelector> ContentTemplateSelector() const;
  void ContentTemplateSelector(std::shared_ptr<DataTemplateSelector> value);

  static const DependencyProperty& ContentProperty();
  static const DependencyProperty& ContentTemplateProperty();
  static const DependencyProperty& ContentTemplateSelectorProperty();

  // For the presenter of its template, which takes over the element content.
  void ReleaseContentElement(UIElement& element);

 protected:
  virtual void OnContentChanged(const Runtime::Value& oldContent, const Runtime::Value& newContent);
  void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  void OnTemplateRootChanging(bool hasNewRoot) override;

 private:
  // Without a template of its own (or when it goes): what shows the content as the control's child.
  void ShowContent(bool templateGoing = false);
  std::shared_ptr<UIElement> shown_;
};

}  // namespace Platform::UI
