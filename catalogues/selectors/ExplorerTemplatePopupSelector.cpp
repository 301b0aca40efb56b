/*
 * Gives the photo explorer its pop-up template and everything else the empty one. The choice rests
 * on the item's class name alone; the container is ignored.
 */
#include "catalogues/selectors/ExplorerTemplatePopupSelector.h"

#include <string_view>

#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

namespace {

const NamedClass photoExplorer("Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel");

// Same order as the two enumerators in the header.
constexpr std::string_view kExplorerTemplatePopupNames[] = {"PhotoExplorerPopupTemplate", "EmptyTemplate"};

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> ExplorerTemplatePopupSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item, const std::shared_ptr<Platform::UI::DependencyObject>&) {
  // An item that does not match still gets a slot, so the empty template has to be supplied by the
  // view as well.
  return Slot(photoExplorer.Match(item) ? PhotoExplorerPopupTemplate : EmptyTemplate);
}

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::ExplorerTemplatePopupSelector) {
  using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
  RegisterSelector(type, kExplorerTemplatePopupNames);
}
