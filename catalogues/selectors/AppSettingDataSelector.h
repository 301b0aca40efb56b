#pragma once

#include "editor/workspace/selectors/ClassTemplateSelector.h"

namespace Lumiva::DataTemplateSelectors {

// The preferences' panels, by the panel's class; any other panel shows empty.
class AppSettingDataSelector : public LumivaPro::DataTemplateSelectors::ClassTemplateSelector<3> {
 public:
  AppSettingDataSelector();
};

}  // namespace Lumiva::DataTemplateSelectors
