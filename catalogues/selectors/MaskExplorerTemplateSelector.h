#pragma once

#include "catalogues/selectors/PackageCategoryTemplateSelector.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// Shop packages and packaged categories in the mask explorer's categories.
class MaskExplorerTemplateSelector : public PackageCategoryTemplateSelector {};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
