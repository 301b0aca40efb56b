#pragma once

#include <memory>

#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/layout/Stretch.h"

namespace Platform::UI {

class Border;
class ScaleTransform;

// Whether a view box may enlarge its child, shrink it, or both.
enum class StretchDirection { UpOnly, DownOnly, Both };

// Scales its child, measured at the size it asks for, to fill its own size as Stretch says,
// centred. The child is drawn, hit and placed through that scale.
class Viewbox : public FrameworkElement {
 public:
  Viewbox();
  ~Viewbox() override;

  std::shared_ptr<UIElement> Child() const;
  void Child(std::shared_ptr<UIElement> child);
  UI::Stretch Stretch() const;
  void Stretch(UI::Stretch value);
  UI::StretchDirection StretchDirection() const;
  void StretchDirection(UI::StretchDirection value);

  static const DependencyProperty& StretchProperty();
  static const DependencyProperty& StretchDirectionProperty();

  // The scale of the last arrangement, per axis.
  double ScaleX() const noexcept { return scale_.Width; }
  double ScaleY() const noexcept { return scale_.Height; }

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;

 private:
  Size ScaleFor(Size available, Size content) const;

  std::shared_ptr<Border> holder_;
  std::shared_ptr<ScaleTransform> transform_;
  Size scale_{1, 1};
};

}  // namespace Platform::UI
