#pragma once

#include "editor/workspace/selectors/TemplateSlots.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// The sketch explorer's list, asked with the item alone: a packaged drawing (its address, held as
// a text), a recent sketch or a sketch style.
class SketchExplorerDataSelector : public TemplateSlots<3> {
 public:
  enum : std::size_t { DefaultDataTemplate, RecentDataTemplate, SketchEffectDataTemplate };

 protected:
  std::shared_ptr<Platform::UI::DataTemplate> SelectTemplateCore(const Platform::Runtime::Value& item) override;
  using TemplateSlots::SelectTemplateCore;
};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
