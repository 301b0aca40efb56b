#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors {

// The settings panel's group strip for the selected sprite: brush sprites by their stamp's brush
// category, every other sprite by the kind of its resource.
class SettingsGroupTemplateSelector : public TemplateSlots<26> {
 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(
      const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>& container) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors
