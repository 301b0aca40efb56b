/*
 * Registers the sticker selector with PackageCategoryTemplateSelector as its base, whose choice of
 * template it inherits unchanged.
 */
#include "catalogues/selectors/StickerTemplateSelector.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::StickerTemplateSelector) {
  type.Base<LumivaPro::DataTemplateSelectors::ExplorerSelectors::PackageCategoryTemplateSelector>();
}
