#pragma once

#include "editor/workspace/selectors/ClassTemplateSelector.h"

namespace Lumiva::DataTemplateSelectors {

// The start screen's tiles, by the tile's class.
class LandingElementDataTemplateSelector : public LumivaPro::DataTemplateSelectors::ClassTemplateSelector<3> {
 public:
  LandingElementDataTemplateSelector();
};

}  // namespace Lumiva::DataTemplateSelectors
