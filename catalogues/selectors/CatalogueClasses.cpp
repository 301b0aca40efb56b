/*
 * Defines the shared class names once; ShopPackageModel also lists CategoryType, which
 * ExpanderTemplateSelector reads.
 */
#include "catalogues/selectors/CatalogueClasses.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors::Classes {

const NamedClass ShopPackageModel("Lumiva::AppManager::ShopPackageModel", {"CategoryType"});
const NamedClass Category("Lumiva::Editor::Categories::Category");

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors::Classes
