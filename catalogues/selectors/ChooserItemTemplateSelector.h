#pragma once

#include "editor/workspace/selectors/ClassTemplateSelector.h"

namespace Lumiva::DataTemplateSelectors {

// The image chooser's sources, by the page's class.
class ChooserItemTemplateSelector : public LumivaPro::DataTemplateSelectors::ClassTemplateSelector<6> {
 public:
  ChooserItemTemplateSelector();
};

}  // namespace Lumiva::DataTemplateSelectors
