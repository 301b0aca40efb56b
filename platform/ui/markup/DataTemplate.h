#pragma once

#include <memory>

#include "platform/ui/markup/FrameworkTemplate.h"

namespace Platform::UI {

class UIElement;

// The look of a data item: a new tree on each LoadContent. Whoever shows an item gives the tree's
// root the item as its data context.
class DataTemplate : public FrameworkTemplate {
 public:
  DataTemplate();
  ~DataTemplate() override;

  std::shared_ptr<UIElement> LoadContent() const;
};

// The panel an items control lays its containers out in.
class ItemsPanelTemplate : public FrameworkTemplate {
 public:
  ItemsPanelTemplate();
  ~ItemsPanelTemplate() override;

  std::shared_ptr<UIElement> LoadContent() const;
};

}  // namespace Platform::UI
