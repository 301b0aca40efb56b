/*
 * Registers the mask selector with PackageCategoryTemplateSelector as its base, whose choice of
 * template it inherits unchanged.
 */
#include "catalogues/selectors/MaskExplorerTemplateSelector.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::MaskExplorerTemplateSelector) {
  type.Base<LumivaPro::DataTemplateSelectors::ExplorerSelectors::PackageCategoryTemplateSelector>();
}
