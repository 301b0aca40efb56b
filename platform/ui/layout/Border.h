#pragma once

#include <memory>

#include "platform/ui/core/CornerRadius.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/Thickness.h"

namespace Platform::UI {

class Brush;

// Draws a background and a frame around one child, inside its border and padding. It takes hits
// where it draws: everywhere with a background, on the frame with a border brush only.
class Border : public FrameworkElement {
 public:
  std::shared_ptr<UIElement> Child() const;
  // Fails with an invalid-operation error for an element that already has another parent.
  void Child(std::shared_ptr<UIElement> child);
  std::shared_ptr<Brush> Background() const;
  void Background(std::shared_ptr<Brush> value);
  std::shared_ptr<Brush> BorderBrush() const;
  void BorderBrush(std::shared_ptr<Brush> value);
  Thickness BorderThickness() const;
  void BorderThickness(Thickness value);
  Thickness Padding() const;
  void Padding(Thickness value);
  UI::CornerRadius CornerRadius() const;
  void CornerRadius(UI::CornerRadius value);

  static const DependencyProperty& BackgroundProperty();
  static const DependencyProperty& BorderBrushProperty();
  static const DependencyProperty& BorderThicknessProperty();
  static const DependencyProperty& PaddingProperty();
  static const DependencyProperty& CornerRadiusProperty();

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  bool HitTestCore(Point local) const override;
};

}  // namespace Platform::UI
