#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// The explorer's pop-up: the photo explorer has one; every other explorer, and none, gets the
// empty template.
class ExplorerTemplatePopupSelector : public TemplateSlots<2> {
 public:
  enum : std::size_t { PhotoExplorerPopupTemplate, EmptyTemplate };

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(
      const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>& container) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
