#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// The category lists that mix shop packages with packaged categories (masks, stickers, canvas
// patterns), asked with the item alone.
class PackageCategoryTemplateSelector : public TemplateSlots<2> {
 public:
  enum : std::size_t { ShopCategoryTemplate, LocalCategoryTemplate };

 protected:
  PackageCategoryTemplateSelector() = default;

  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value& item) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
