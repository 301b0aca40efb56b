/*
 * Chooses the template of a layer list row from the item alone: a group is told apart by its
 * title, a sprite by its class, and any other item gets none. The registration at the end
 * publishes the slots as named properties.
 */
#include "editor/workspace/selectors/LayerTemplateSelector.h"

#include <string_view>

#include "editor/document/SpritesGroup.h"
#include "editor/workspace/selectors/NamedClass.h"
#include "editor/workspace/selectors/TemplateSlotRegistration.h"

namespace LumivaPro::DataTemplateSelectors {

namespace {

const NamedClass group("LumivaPro::Editor::SpritesGroup");
const NamedClass layerSprite("LumivaPro::Editor::SpriteViewModelBase");

// Entry i names slot i, so the order has to follow the header's enum.
constexpr std::string_view kLayerNames[] = {"GroupLayerTemplate", "LayerTemplate", "SubLayerTemplate"};

}  // namespace

std::shared_ptr<Platform::UI::DataTemplate> LayerTemplateSelector::SelectTemplateCore(
    const Platform::Runtime::Value& item) {
  if (const auto* object = group.Match(item)) {
    const auto* spritesGroup = dynamic_cast<const Editor::SpritesGroup*>(object);
    // A matched group is settled here: if the cast fails, the item gets no template and the sprite
    // rule below is not tried.
    if (!spritesGroup) return nullptr;
    const auto& title = spritesGroup->GroupTitle();
    return Slot(title && !title->empty() ? GroupLayerTemplate : LayerTemplate);
  }
  if (layerSprite.Match(item)) return Slot(SubLayerTemplate);
  return nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors

PLATFORM_TYPE(LumivaPro::DataTemplateSelectors::LayerTemplateSelector) {
  using namespace LumivaPro::DataTemplateSelectors;
  RegisterSelector(type, kLayerNames);
}
