/*
 * Sorts the sketch list's items into three template slots, testing first for plain text or address
 * values and then for the two model classes, which are matched by name.
 */
#include "catalogues/selectors/SketchExplorerDataSelector.h"

#include <string>
#include <string_view>

#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"
#include "platform/net/Uri.h"

namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors {

namespace {

const NamedClass recentItem("Lumiva::AppManager::Recents::RecentViewItemData");
const NamedClass sketchModel("Lumiva::Models::ExplorerDataModels::SketchModel");

// Follows the header's enum order, so index 1 is RecentDataTemplate both here and in Slot().
constexpr std::string_view kSketchExplorerNames[] = {"DefaultDataTemplate", "RecentDataTemplate", "SketchEffectDataTemplate"};

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> SketchExplorerDataSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item) {
  // Text and Uri items share one slot, so a packaged drawing gets the same template in either
  // form.
  if (item.Is<std::string>() || item.Is<Platform::Net::Uri>()) return Slot(DefaultDataTemplate);
  if (recentItem.Match(item)) return Slot(RecentDataTemplate);
  if (sketchModel.Match(item)) return Slot(SketchEffectDataTemplate);
  // Null, a number or an object of another class ends here without a template.
  return nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::ExplorerSelectors::SketchExplorerDataSelector) {
  using namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors;
  RegisterSelector(type, kSketchExplorerNames);
}
