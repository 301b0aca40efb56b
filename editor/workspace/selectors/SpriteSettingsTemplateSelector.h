#pragma once

#include <string>
#include <string_view>

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors {

// The page of settings inside the selected sprite's current group, by the group's key (letter
// case counts), and the pages of the draw and eraser tools.
class SpriteSettingsTemplateSelector : public TemplateSlots<67> {
 public:
  // The template property of a group key: its words with capital initials and then
  // "SettingsTemplate", or the key's own name where it has one; "" for a key that has no page.
  static std::string TemplateNameOf(std::string_view groupKey);

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(
      const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>& container) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors
