/*
 * Registers the canvas pattern selector under its base and adds no slots of its own.
 */
#include "catalogues/selectors/CanvasPatternTemplateSelector.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::CanvasPatternTemplateSelector) {
  type.Base<LumivaPro::DataTemplateSelectors::ExplorerSelectors::PackageCategoryTemplateSelector>();
}
