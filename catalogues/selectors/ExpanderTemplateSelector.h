#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// The expandable category lists, asked with the item alone: a packaged category by the first list
// it has (children, details, stamps), a category of effects, a font package or another package.
class ExpanderTemplateSelector : public TemplateSlots<6> {
 public:
  enum : std::size_t {
    StickerLocalCategoryTemplate,
    LocalCategoryTemplate,
    BrushCategoryTemplate,
    LutEffectCategoryTemplate,
    FontCategoryTemplate,
    ShopCategoryTemplate,
  };

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value& item) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
