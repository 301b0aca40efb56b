/*
 * Chooses between the button and the tile template for a style by reading its title, once the item
 * has matched the style model class.
 */
#include "catalogues/selectors/StyleTransferTemplateSelector.h"

#include <string>
#include <string_view>

#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

namespace {

// Title is declared here because SelectTemplateCore reads it by that name.
const NamedClass styleTransferModel("Lumiva::Models::ExplorerDataModels::StyleTransferModel", {"Title"});

constexpr std::string_view kStyleTransferNames[] = {"ChooserButtonTemplate", "LocalCategoryTemplate"};

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> StyleTransferTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item) {
  const auto* style = styleTransferModel.Match(item);
  if (!style) return nullptr;
  auto title = styleTransferModel.Read(*style, "Title");
  const auto* text = title.TryGet<std::string>();
  // The comparison is exact: "None" gives the button, while "none", an empty title or a title that
  // is not a string gives the tile.
  return Slot(text && *text == "None" ? ChooserButtonTemplate : LocalCategoryTemplate);
}

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::StyleTransferTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
  RegisterSelector(type, kStyleTransferNames);
}
