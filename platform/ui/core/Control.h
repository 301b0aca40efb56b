#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/Thickness.h"

namespace Platform::UI {

class Brush;
class ControlTemplate;
class NameScope;

// An element the user interacts with: it can be disabled (no input for it or anything inside it)
// and can take the focus (a press on it focuses it). Its children sit inside its border and
// padding, placed by the content alignments (Stretch unless set).
class Control : public FrameworkElement {
 public:
  bool IsEnabled() const;
  void IsEnabled(bool value);
  bool IsTabStop() const;
  void IsTabStop(bool value);
  int TabIndex() const;
  void TabIndex(int value);
  Thickness Padding() const;
  void Padding(Thickness value);
  std::shared_ptr<Brush> Background() const;
  void Background(std::shared_ptr<Brush> value);
  std::shared_ptr<Brush> BorderBrush() const;
  void BorderBrush(std::shared_ptr<Brush> value);
  Thickness BorderThickness() const;
  void BorderThickness(Thickness value);
  UI::HorizontalAlignment HorizontalContentAlignment() const;
  void HorizontalContentAlignment(UI::HorizontalAlignment value);
  UI::VerticalAlignment VerticalContentAlignment() const;
  void VerticalContentAlignment(UI::VerticalAlignment value);

  static const DependencyProperty& IsEnabledProperty();
  static const DependencyProperty& IsTabStopProperty();
  static const DependencyProperty& TabIndexProperty();
  static const DependencyProperty& PaddingProperty();
  static const DependencyProperty& BackgroundProperty();
  static const DependencyProperty& BorderBrushProperty();
  static const DependencyProperty& BorderThicknessProperty();
  static const DependencyProperty& HorizontalContentAlignmentProperty();
  static const DependencyProperty& VerticalContentAlignmentProperty();

  // The control's look, applied at the first measure after it is set (or by ApplyTemplate).
  std::shared_ptr<ControlTemplate> Template() const;
  void Template(std::shared_ptr<ControlTemplate> value);
  static const DependencyProperty& TemplateProperty();

  // Takes the default style when it has none, then builds the template's tree when the template
  // changed; true when it built one.
  bool ApplyTemplate();

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const DependencyPropertyChangedEventArgs&> IsEnabledChanged;

 protected:
  Control();

  // After the template's tree was built: the time to take its named parts.
  virtual void OnApplyTemplate();
  // A named element of the applied template; null when there is none.
  std::shared_ptr<DependencyObject> GetTemplateChild(std::string_view name) const;
  // The template's root; null before a template was applied.
  const std::shared_ptr<FrameworkElement>& TemplateRoot() const noexcept { return templateRoot_; }
  // Before the template's tree replaces the old one (or goes without a new one).
  virtual void OnTemplateRootChanging(bool hasNewRoot);

  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  bool HitTestCore(Point local) const override;
  bool IsFocusable() const override;
  bool AcceptsInput() const override { return IsEnabled(); }
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

  // For content properties: refuses an element that cannot become this control's child, and
  // makes the new content element the child in place of the old one.
  void CheckContent(const Runtime::Value& content) const;
  void ReplaceContent(const Runtime::Value& previous, const Runtime::Value& content);

 private:
  std::shared_ptr<FrameworkElement> templateRoot_;
  std::shared_ptr<UI::NameScope> templateNames_;
  const ControlTemplate* appliedTemplate_ = nullptr;
};

}  // namespace Platform::UI
