/*
 * Picks one of two category templates by testing the item's class, shop package first and local
 * category second, and registers the slot names for the selectors derived from it.
 */
#include "catalogues/selectors/PackageCategoryTemplateSelector.h"

#include <string_view>

#include "catalogues/selectors/CatalogueClasses.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

namespace {
// Kept in the order of the header's enum: index 0 is ShopCategoryTemplate in both, index 1
// LocalCategoryTemplate.
constexpr std::string_view kPackageCategoryNames[] = {"ShopCategoryTemplate", "LocalCategoryTemplate"};
}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> PackageCategoryTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item) {
  if (Classes::ShopPackageModel.Match(item)) return Slot(ShopCategoryTemplate);
  if (Classes::Category.Match(item)) return Slot(LocalCategoryTemplate);
  // An item of neither class gets null, not a default slot.
  return nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::PackageCategoryTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
  RegisterSelector(type, kPackageCategoryNames);
}
