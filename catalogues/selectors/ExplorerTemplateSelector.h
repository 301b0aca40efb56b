#pragma once

#include "editor/workspace/selectors/ClassTemplateSelector.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// The view of the editor's current explorer, by the explorer's class.
class ExplorerTemplateSelector : public ClassTemplateSelector<17> {
 public:
  ExplorerTemplateSelector();
};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
