/*
 * Loads the explorer host from its markup, keeps the part that shows the explorer, and publishes
 * three properties that markup can set. The property macros supply the accessors that the type
 * registration at the end passes on, so a property needs an entry in both places. Tracking of the
 * bindings stops each time the view is unloaded.
 */
#include "pages/Views/ItemsExplorerView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY(ItemsExplorerView, std::shared_ptr<ItemsExplorerView::ViewModel_t>, ViewModel,
                     PropertyMetadata(std::shared_ptr<ItemsExplorerView::ViewModel_t>()))
PLATFORM_UI_PROPERTY(ItemsExplorerView, double, AvailableWidth, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(ItemsExplorerView, double, AvailableHeight, PropertyMetadata(0.0))

std::shared_ptr<ItemsExplorerView> ItemsExplorerView::Create() {
  auto view = std::make_shared<ItemsExplorerView>();
  XamlReader::LoadComponent(*view, Address);
  // The named part can be looked up only once LoadComponent has built the content, so the order
  // matters.
  view->explorerControl_ = XamlReader::GetPart<ContentControl>(*view, "ExplorerControl");
  return view;
}

void ItemsExplorerView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (!loaded) Bindings().StopTracking();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ItemsExplorerView) {
  using V = LumivaPro::Views::ItemsExplorerView;
  type.Base<Platform::UI::UserControl>();
  // Create is the factory because a bare constructor would leave the view without markup and
  // explorerControl_ null.
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  Platform::UI::RegisterProperty(type, V::AvailableWidthProperty(), &V::AvailableWidth, &V::AvailableWidth);
  Platform::UI::RegisterProperty(type, V::AvailableHeightProperty(), &V::AvailableHeight, &V::AvailableHeight);
}
