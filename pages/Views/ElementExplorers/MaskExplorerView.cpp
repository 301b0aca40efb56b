/*
 * Shows the mask categories and the recent masks, and funnels picks from the recent list, the
 * category lists and the shop packages through Pick into the view model's SelectedItem. Fill sets
 * the two outer lists; the lists inside the categories exist only once their containers are
 * realised, so SyncCategories runs both from Fill and after layout. The hooks it places are held
 * in maskClicks_ and shopPicks_, which Detach empties.
 */
#include "pages/Views/ElementExplorers/MaskExplorerView.h"

#include <utility>
#include <vector>

#include "editor/workspace/categories/Category.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/recents/RecentItemData.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using Platform::Runtime::Value;

std::shared_ptr<MaskExplorerView> MaskExplorerView::Create() {
  auto view = Load("MaskExplorerView", "ParentListview");
  // Load is given only the name of the category list, so the second list is looked up here, before
  // Fill and Attach use it.
  view->maskListView_ = XamlReader::GetPart<ListView>(*view, "MaskListView");
  return view;
}

void MaskExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->MaskCategory() : nullptr);
  Show(maskListView_, vm ? vm->RecentlyUsedItems() : nullptr);
  SyncCategories();
}

void MaskExplorerView::Attach() {
  auto weak = Weak();
  AfterLayout(parentListView_, [weak] {
    if (auto self = weak.lock()) self->SyncCategories();
  });
  OnItemClick(maskListView_, [weak](const Value& clicked) {
    auto self = weak.lock();
    if (auto recent = ClickedAs<Lumiva::AppManager::Recents::RecentItemData>(clicked); self && recent) self->Pick(recent);
  });
}

void MaskExplorerView::Detach() {
  maskClicks_.Clear();
  shopPicks_.Clear();
}

void MaskExplorerView::Pick(std::shared_ptr<Platform::Runtime::Object> item) {
  if (auto vm = ViewModel()) vm->SelectedItem(std::move(item));
}

void MaskExplorerView::SyncCategories() {
  // Fill or a late layout callback can arrive while the view is not loaded; hooking then would
  // refill the sets that Detach has cleared.
  if (!IsLoaded()) return;
  std::weak_ptr<MaskExplorerView> weak = Weak();
  SyncCategoryLists(
      *parentListView_, maskClicks_,
      [](const Lumiva::Editor::Categories::Category& category) {
        // A category without masks gives an empty Value, not a Value that holds a null pointer.
        return category.items() ? Value(category.items()) : Value();
      },
      [weak](const Value& clicked) {
        auto self = weak.lock();
        if (auto mask = ClickedAs<Lumiva::Editor::Categories::Detail>(clicked); self && mask) self->Pick(mask);
      });
  SyncShopPackages(*parentListView_, shopPicks_, [weak](std::shared_ptr<Platform::Runtime::Object> file) {
    if (auto self = weak.lock()) self->Pick(std::move(file));
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::MaskExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::MaskExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
