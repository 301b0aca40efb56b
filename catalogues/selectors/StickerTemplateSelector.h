#pragma once

#include "catalogues/selectors/PackageCategoryTemplateSelector.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

// Shop packages and packaged categories in the sticker explorer's categories.
class StickerTemplateSelector : public PackageCategoryTemplateSelector {};

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors
