/*
 * Turns a content value into a visual child and keeps it current. A change to Content,
 * ContentTemplate or ContentTemplateSelector runs Present, which gets an element from
 * MakeContentElement and swaps it in; ContentControl calls the same function when it has no
 * template. On its first measure, a presenter inside a ContentControl's template can bind these
 * properties to the control. Element content that a ContentControl still shows directly is
 * released by that control before the presenter inserts it.
 */
#include "platform/ui/core/ContentPresenter.h"

#include "platform/ui/markup/Binding.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

namespace {

std::shared_ptr<UIElement> ElementOf(const Runtime::Value& content) {
  return content.Is<std::shared_ptr<UIElement>>() ? content.As<std::shared_ptr<UIElement>>() : nullptr;
}

// Content without a template shows as its text: a number or flag as markup writes it, an object
// as it describes itself.
std::shared_ptr<UIElement> TextOf(const Runtime::Value& content) {
  // The forms are tried in order, and a null object pointer skips the ToString branch and goes on
  // to the coercion.
  auto block = std::make_shared<TextBlock>();
  if (auto text = content.TryGet<std::string>()) {
    block->Text(*text);
  } else if (auto object = content.Is<std::shared_ptr<Runtime::Object>>() ? content.As<std::shared_ptr<Runtime::Object>>() : nullptr) {
    block->Text(object->ToString());
  } else if (auto shown = XamlValueConverters::Coerce(content, typeid(std::string))) {
    block->Text(shown->As<std::string>());
  } else {
    // Last resort for a value with no string form: the name of its type is shown.
    block->Text(content.TypeName());
  }
  return block;
}

}  // namespace

PLATFORM_UI_PROPERTY(ContentPresenter, Runtime::Value, Content, PropertyMetadata())
PLATFORM_UI_PROPERTY(ContentPresenter, std::shared_ptr<DataTemplate>, ContentTemplate, PropertyMetadata())
PLATFORM_UI_PROPERTY(ContentPresenter, std::shared_ptr<DataTemplateSelector>, ContentTemplateSelector, PropertyMetadata())

std::shared_ptr<UIElement> MakeContentElement(const Runtime::Value& content, const std::shared_ptr<DataTemplate>& contentTemplate,
                                              const std::shared_ptr<DataTemplateSelector>& selector,
                                              const std::shared_ptr<DependencyObject>& container) {
  // An element is returned as it is, so a template or selector has no effect on it.
  if (auto element = ElementOf(content)) return element;
  // Empty content shows nothing, even when a template is set.
  if (content.IsEmpty()) return nullptr;
  auto chosen = contentTemplate;
  // A template set directly wins; the selector is asked just when there is none, and if it chooses
  // nothing the content shows as text.
  if (!chosen && selector) chosen = ChooseTemplate(*selector, content, container);
  if (!chosen) return TextOf(content);
  auto root = chosen->LoadContent();
  // A root that is not a FrameworkElement is returned without the content as its data context.
  if (auto element = std::dynamic_pointer_cast<FrameworkElement>(root)) element->DataContext(content);
  return root;
}

ContentPresenter::ContentPresenter() = default;
ContentPresenter::~ContentPresenter() = default;

std::shared_ptr<UIElement> ContentPresenter::ContentRoot() const {
  // Present clears the old children before it inserts one, so the first child is the one that
  // shows the content.
  return VisualChildren().empty() ? nullptr : VisualChildren().front();
}

void ContentPresenter::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  FrameworkElement::OnPropertyChanging(property, newValue);
  if (&property == &ContentProperty())
    if (auto element = ElementOf(newValue); element && element->VisualParent() && element->VisualParent().get() != this) {
      // Content handed over by a content control: the control gives it up to its presenter.
      if (!dynamic_cast<ContentControl*>(element->VisualParent().get())) CheckCanAdopt(*element);
    }
}

void ContentPresenter::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  FrameworkElement::OnPropertyChanged(args);
  const auto& property = args.Property();
  if (&property == &ContentProperty() || &property == &ContentTemplateProperty() ||
      &property == &ContentTemplateSelectorProperty())
    Present();
}

Size ContentPresenter::MeasureOverride(Size availableSize) {
  // Present sets this flag too, so the bindings below are made just when none of the content
  // properties changed before the first measure.
  if (!presentedOnce_) {
    presentedOnce_ = true;
    // Inside a content control's template, show the control's content unless told otherwise.
    if (auto control = std::dynamic_pointer_cast<ContentControl>(TemplatedParent())) {
      auto bind = [&](const DependencyProperty& mine, const char* path) {
        // A property with a local value or a binding of its own is left alone, which lets a
        // template override one and inherit the others.
        if (ReadLocalValue(mine) || GetBindingExpression(mine)) return;
        auto binding = std::make_shared<Binding>(path);
        binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
        SetBinding(mine, binding);
      };
      // Content is bound last so that the template and selector are in place when it arrives. In
      // the other order, content that needs a template could first be built as text and then built
      // again.
      bind(ContentTemplateProperty(), "ContentTemplate");
      bind(ContentTemplateSelectorProperty(), "ContentTemplateSelector");
      bind(ContentProperty(), "Content");
    }
  }
  return FrameworkElement::MeasureOverride(availableSize);
}

void ContentPresenter::Present() {
  presentedOnce_ = true;
  auto self = std::static_pointer_cast<DependencyObject>(shared_from_this());
  auto next = MakeContentElement(Content(), ContentTemplate(), ContentTemplateSelector(), self);
  // An element can have one visual parent at a time, so a ContentControl that still shows it must
  // let go before the insert below.
  if (next && next->VisualParent() && next->VisualParent().get() != this) {
    if (auto owner = std::dynamic_pointer_cast<ContentControl>(next->VisualParent())) owner->ReleaseContentElement(*next);
  }
  // Element content that is already shown stays in place. Templates and text give a new element on
  // each call, so those replace the old tree.
  if (!VisualChildren().empty() && VisualChildren().front() == next) return;
  // A copy, because removing children changes the list being walked.
  auto previous = VisualChildren();
  for (const auto& child : previous) RemoveVisualChild(*child);
  if (next) InsertVisualChild(0, std::move(next));
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ContentPresenter) {
  using namespace Platform::UI;
  using P = ContentPresenter;
  type.Base<FrameworkElement>().Attribute(ContentPropertyAttribute("Content"));
  RegisterProperty(type, P::ContentProperty(), &P::Content, &P::Content);
  RegisterProperty(type, P::ContentTemplateProperty(), &P::ContentTemplate, &P::ContentTemplate);
  RegisterProperty(type, P::ContentTemplateSelectorProperty(), &P::ContentTemplateSelector, &P::ContentTemplateSelector);
}
