#pragma once

#include "platform/ui/core/FrameworkElement.h"

namespace Platform::UI {

// Marks where, inside an items control's template, the items panel goes.
class ItemsPresenter : public FrameworkElement {
 public:
  ItemsPresenter();
  ~ItemsPresenter() override;

 protected:
  Size MeasureOverride(Size availableSize) override;

 private:
  friend class ItemsControl;
  void Host(const std::shared_ptr<UIElement>& panel);
};

}  // namespace Platform::UI
