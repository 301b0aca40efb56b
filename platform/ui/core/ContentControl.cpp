/*
 * Keeps the element that shows Content in step with Content, its template and the control's own
 * template. Without a template root, ShowContent makes shown_ the visual child: the content
 * element itself, or one built by MakeContentElement. With a template root, a ContentPresenter
 * inside the template shows the content instead and takes an element over through
 * ReleaseContentElement.
 */
#include "platform/ui/core/ContentControl.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(ContentControl, Runtime::Value, Content, PropertyMetadata())
PLATFORM_UI_PROPERTY(ContentControl, std::shared_ptr<DataTemplate>, ContentTemplate, PropertyMetadata())
PLATFORM_UI_PROPERTY(ContentControl, std::shared_ptr<DataTemplateSelector>, ContentTemplateSelector, PropertyMetadata())

ContentControl::ContentControl() = default;

void ContentControl::OnContentChanged(const Runtime::Value&, const Runtime::Value&) {}

void ContentControl::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  Control::OnPropertyChanging(property, newValue);
  // Checked in the changing step, so an element that cannot be adopted is refused while the old
  // content is still in place.
  if (&property == &ContentProperty()) CheckContent(newValue);
}

void ContentControl::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  if (&args.Property() == &ContentTemplateProperty() || &args.Property() == &ContentTemplateSelectorProperty()) {
    ShowContent();
    return;
  }
  if (&args.Property() != &ContentProperty()) return;
  // This removes just an element that was built for the old content; old content that is itself an
  // element is taken out by ReplaceContent, along with its logical link.
  if (shown_ && shown_->VisualParent().get() == this && !args.OldValue().Is<std::shared_ptr<UIElement>>())
    RemoveVisualChild(*shown_);
  shown_.reset();
  ReplaceContent(args.OldValue(), args.NewValue());
  // For element content ReplaceContent has already inserted the child, so this call merely records
  // it in shown_; for other content the element is built here.
  if (!TemplateRoot()) ShowContent();
  OnContentChanged(args.OldValue(), args.NewValue());
}

void ContentControl::ShowContent(bool templateGoing) {
  // When the template is going, TemplateRoot still returns the old root, so the flag is needed to
  // get past this test.
  if (TemplateRoot() && !templateGoing) return;
  auto content = Content();
  if (content.Is<std::shared_ptr<UIElement>>()) {
    shown_ = content.As<std::shared_ptr<UIElement>>();
    if (shown_ && !shown_->VisualParent()) InsertVisualChild(0, shown_);
    return;
  }
  if (shown_ && shown_->VisualParent().get() == this) RemoveVisualChild(*shown_);
  shown_ = MakeContentElement(content, ContentTemplate(), ContentTemplateSelector(),
                              std::static_pointer_cast<DependencyObject>(shared_from_this()));
  if (shown_) {
    if (auto element = std::dynamic_pointer_cast<FrameworkElement>(shown_))
      element->SetTemplatedParent(std::static_pointer_cast<FrameworkElement>(shared_from_this()));
    InsertVisualChild(0, shown_);
  }
}

void ContentControl::ReleaseContentElement(UIElement& element) {
  // Drops the visual link alone; the logical link made by ReplaceContent is not touched here.
  if (element.VisualParent().get() == this) RemoveVisualChild(element);
}

void ContentControl::OnTemplateRootChanging(bool hasNewRoot) {
  if (hasNewRoot) {
    // Clears the directly shown child before the new tree goes in, which leaves element content
    // free for the template's presenter.
    if (shown_ && shown_->VisualParent().get() == this) RemoveVisualChild(*shown_);
    shown_.reset();
    return;
  }
  if (!TemplateRoot()) return;
  // The template goes: the content is shown directly again.
  auto content = Content();
  // Element content may still hang under the old template's presenter. Emptying that presenter
  // makes it let go, so ShowContent finds the element without a visual parent and can insert it.
  if (auto element = content.Is<std::shared_ptr<UIElement>>() ? content.As<std::shared_ptr<UIElement>>() : nullptr) {
    if (auto presenter = std::dynamic_pointer_cast<ContentPresenter>(element->VisualParent()))
      presenter->Content(Runtime::Value());
  }
  ShowContent(true);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ContentControl) {
  using namespace Platform::UI;
  type.Base<Control>().Attribute(ContentPropertyAttribute("Content"));
  using C = ContentControl;
  RegisterProperty(type, C::ContentProperty(), &C::Content, &C::Content);
  RegisterProperty(type, C::ContentTemplateProperty(), &C::ContentTemplate, &C::ContentTemplate);
  RegisterProperty(type, C::ContentTemplateSelectorProperty(), &C::ContentTemplateSelector, &C::ContentTemplateSelector);
}
