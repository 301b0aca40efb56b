#pragma once

#include <memory>

#include "platform/ui/core/FrameworkElement.h"

namespace Platform::UI {

class DataTemplate;
class DataTemplateSelector;

// Shows a piece of content: an element as itself, anything else through its template (or the
// template its selector chooses), whose new tree takes the content as its data context, or
// without a template as its text. Inside a content control's template it shows the control's
// content unless told otherwise.
class ContentPresenter : public FrameworkElement {
 public:
  ContentPresenter();
  ~ContentPresenter() override;

  Runtime::Value Content() const;
  void Content(Runtime::Value value);
  std::shared_ptr<DataTemplate> ContentTemplate() const;
  void ContentTemplate(std::shared_ptr<DataTemplate> value);
  std::shared_ptr<DataTemplateSelector> ContentTemplateSelector() const;
  void ContentTemplateSelector(std::shared_ptr<DataTemplateSelector> value);

  static const DependencyProperty& ContentProperty();
  static const DependencyProperty& ContentTemplateProperty();
  static const DependencyProperty& ContentTemplateSelectorProperty();

  // The element shown; null when nothing is.
  std::shared_ptr<UIElement> ContentRoot() const;

 protected:
  void OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  Size MeasureOverride(Size availableSize) override;

 private:
  void Present();
  bool presentedOnce_ = false;
};

// What shows `content`: the element itself, else a new tree of the template, else of the
// selector's choice (item and container first), its root given the content as data context,
// else a text block of the content's text.
std::shared_ptr<UIElement> MakeContentElement(const Runtime::Value& content, const std::shared_ptr<DataTemplate>& contentTemplate,
                                              const std::shared_ptr<DataTemplateSelector>& selector,
                                              const std::shared_ptr<DependencyObject>& container);

}  // namespace Platform::UI
