#pragma once

#include <memory>

#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/UIElementCollection.h"

namespace Platform::UI {

class Brush;

// An element that lays out a list of children. Without a background it takes no hits itself:
// only its children do. Canvas.ZIndex orders the children of any panel for drawing and hit
// testing (higher on top; equal values keep child order).
class Panel : public FrameworkElement {
 public:
  UIElementCollection& Children() noexcept { return children_; }
  const UIElementCollection& Children() const noexcept { return children_; }
  std::shared_ptr<Brush> Background() const;
  void Background(std::shared_ptr<Brush> value);

  static const DependencyProperty& BackgroundProperty();

  void AppendChildrenInZOrder(std::vector<UIElement*>& ordered) const override;

 protected:
  Panel();
  bool HitTestCore(Point local) const override;

 private:
  friend class UIElementCollection;
  UIElementCollection children_{*this};
};

}  // namespace Platform::UI
