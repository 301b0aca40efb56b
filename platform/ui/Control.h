#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/Thickness.h"

namespace Platform::UI {

class Brush;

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

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const DependencyPropertyChangedEventArgs&> IsEnabledChanged;

 protected:
  Control();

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
};

}  // namespace Platform::UI
