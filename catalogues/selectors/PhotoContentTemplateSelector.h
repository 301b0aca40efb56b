#pragma once

#include "editor/workspace/selectors/ClassTemplateSelector.h"

namespace Lumiva::DataTemplateSelectors {

// Stock photos, by the source they came from.
class PhotoContentTemplateSelector : public LumivaPro::DataTemplateSelectors::ClassTemplateSelector<2> {
 public:
  PhotoContentTemplateSelector();
};

}  // namespace Lumiva::DataTemplateSelectors
