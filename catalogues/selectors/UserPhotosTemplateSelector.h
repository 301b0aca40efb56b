#pragma once

#include "editor/workspace/selectors/ClassTemplateSelector.h"

namespace Lumiva::DataTemplateSelectors {

// The chooser's pages of the user's own photos, by the page's class.
class UserPhotosTemplateSelector : public LumivaPro::DataTemplateSelectors::ClassTemplateSelector<3> {
 public:
  UserPhotosTemplateSelector();
};

}  // namespace Lumiva::DataTemplateSelectors
