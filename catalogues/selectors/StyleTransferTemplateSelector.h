#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// The style-transfer explorer's styles, asked with the item alone: the "None" entry opens the
// user's own style picture, every other style is a tile.
class StyleTransferTemplateSelector : public TemplateSlots<2> {
 public:
  enum : std::size_t { ChooserButtonTemplate, LocalCategoryTemplate };

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value& item) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
