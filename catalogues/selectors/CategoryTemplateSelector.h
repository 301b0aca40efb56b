#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// Category headers, asked with the item alone: a category by the tool its items are for, a shop
// package as a mask category.
class CategoryTemplateSelector : public TemplateSlots<5> {
 public:
  // "Standart" as the views' markup names it.
  enum : std::size_t {
    StandartCategoryTemplate,
    MaskCategoryTemplate,
    BrushesCategoryTemplate,
    AdjustBrushCategoryTemplate,
    TextCategoryTemplate,
  };

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value& item) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
