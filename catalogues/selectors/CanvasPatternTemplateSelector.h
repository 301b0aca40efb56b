#pragma once

#include "catalogues/selectors/PackageCategoryTemplateSelector.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// Shop packages and packaged categories in the canvas patterns' categories.
class CanvasPatternTemplateSelector : public PackageCategoryTemplateSelector {};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
