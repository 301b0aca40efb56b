#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors {

// One setting inside a settings page, by the setting's class and, for toggles, selectors and
// coordinates, its name; any other setting that has children shows them.
class SettingTemplateSelector : public TemplateSlots<15> {
 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(
      const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>& container) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors
