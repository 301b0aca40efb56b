/*
 * Chooses how an expandable category list is drawn by testing the item against three classes in
 * turn. A packaged category is then told apart by the lists it holds, an effects category by
 * whether its list is present, and a shop package by its category type.
 */
#include "catalogues/selectors/ExpanderTemplateSelector.h"

#include <string>
#include <string_view>

#include "catalogues/selectors/CatalogueClasses.h"
#include "editor/workspace/categories/Category.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"
#include "network/records/EffectSettingsCategory.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

namespace {

const NamedClass effectCategory("LumivaPro::Network::EffectSettingsCategory");

// Same order as the slot enum in the header; a name moved here without its enumerator would no
// longer line up.
constexpr std::string_view kExpanderNames[] = {"StickerLocalCategoryTemplate", "LocalCategoryTemplate", "BrushCategoryTemplate",
                                       "LutEffectCategoryTemplate",    "FontCategoryTemplate",  "ShopCategoryTemplate"};

}  // namespace

// A list "exists" when it is present, even empty.
std::shared_ptr<Platform::UI::DataTemplate> ExpanderTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item) {
  if (const auto* category = dynamic_cast<const Lumiva::Editor::Categories::Category*>(Classes::Category.Match(item))) {
    // The order of these tests decides when several lists are present: a category with an empty
    // Children list and filled details still gets the sticker template.
    if (category->Children()) return Slot(StickerLocalCategoryTemplate);
    if (category->details) return Slot(LocalCategoryTemplate);
    if (category->Stamps) return Slot(BrushCategoryTemplate);
    // A category with none of the lists ends here and is not tried as another class.
    return nullptr;
  }
  if (const auto* effects = dynamic_cast<const Network::EffectSettingsCategory*>(effectCategory.Match(item)))
    return effects->effects ? Slot(LutEffectCategoryTemplate) : nullptr;
  if (const auto* package = Classes::ShopPackageModel.Match(item)) {
    auto type = Classes::ShopPackageModel.Read(*package, "CategoryType");
    // TryGet gives null when the value is not a string, and the package then falls to the shop
    // template. The comparison is exact, so "Font" is a shop package too.
    const auto* text = type.TryGet<std::string>();
    return Slot(text && *text == "font" ? FontCategoryTemplate : ShopCategoryTemplate);
  }
  return nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::ExpanderTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
  RegisterSelector(type, kExpanderNames);
}
