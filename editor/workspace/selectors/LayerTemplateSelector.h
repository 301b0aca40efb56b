#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors {

// The rows of the layer list, asked with the item alone: a titled group, an untitled group (one
// sprite shown as a layer) or a sprite inside a group.
class LayerTemplateSelector : public TemplateSlots<3> {
 public:
  enum : std::size_t { GroupLayerTemplate, LayerTemplate, SubLayerTemplate };

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value& item) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors
