#include "pages/Views/ElementExplorers/MaskExplorerView.h"

#include <utility>
#include <vector>

#include "catalogues/shop/ShopPackageModel.h"
#include "editor/workspace/categories/Category.h"
#include "foundation/io/VFile.h"
#include "pages/Views/ShopViewControl.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/ExpandableListViewV2.h"
#include "shell/recents/RecentItemData.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using LumivaPro::CustomControl::ExpandableListViewV2;
using Platform::Runtime::Value;

std::shared_ptr<MaskExplorerView> MaskExplorerView::Create() {
  auto view = Load("MaskExplorerView", "ParentListview");
  view->maskListView_ = XamlReader::GetPart<ListView>(*view, "MaskListView");
  return view;
}

void MaskExplorerView::Fill() {
  auto vm = ViewModel();
  const auto shown = parentListView_->ItemsSource();
  Show(parentListView_, vm ? vm->MaskCategory() : nullptr);
  // A new paged list starts empty, which changes no layout: the list would never ask for its
  // first page, which it does after a layout pass.
  if (!(parentListView_->ItemsSource() == shown)) parentListView_->InvalidateMeasure();
  Show(maskListView_, vm ? vm->RecentlyUsedItems() : nullptr);
  SyncCategories();
}

void MaskExplorerView::Attach() {
  auto weak = Weak();
  layoutUpdated_ = parentListView_->LayoutUpdated.add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->SyncCategories();
  });
  OnItemClick(maskListView_, [weak](const Value& clicked) {
    auto self = weak.lock();
    if (auto recent = ClickedAs<Lumiva::AppManager::Recents::RecentItemData>(clicked); self && recent) self->Pick(recent);
  });
}

void MaskExplorerView::Detach() {
  parentListView_->LayoutUpdated.remove(layoutUpdated_);
  maskClicks_.Clear();
  shopPicks_.Clear();
}

void MaskExplorerView::Pick(std::shared_ptr<Platform::Runtime::Object> item) {
  if (auto vm = ViewModel()) vm->SelectedItem(std::move(item));
}

void MaskExplorerView::SyncCategories() {
  if (!IsLoaded()) return;
  std::vector<std::shared_ptr<Platform::Runtime::Object>> lists;
  for (const auto& part : PartsInContainers<ExpandableListViewV2>(*parentListView_)) {
    auto category = CategoryItemAs<Lumiva::Editor::Categories::Category>(part.item);
    if (!category) continue;
    Value masks = category->items() ? Value(category->items()) : Value();
    if (!(part.element->ItemsCollection() == masks)) part.element->ItemsCollection(masks);
    lists.push_back(part.element);
  }
  std::vector<std::shared_ptr<Platform::Runtime::Object>> shops;
  for (const auto& part : PartsInContainers<ShopViewControl>(*parentListView_)) {
    auto package = CategoryItemAs<Lumiva::AppManager::ShopPackageModel>(part.item);
    if (!package) continue;
    Value items = package->Items() ? Value(package->Items()) : Value();
    if (!(part.element->ShopItems() == items)) part.element->ShopItems(items);
    shops.push_back(part.element);
  }
  std::weak_ptr<MaskExplorerView> weak = Weak();
  maskClicks_.Sync(lists, [weak](const std::shared_ptr<Platform::Runtime::Object>& element) {
    return HookCategoryClicks(element, [weak](const Value& clicked) {
      auto self = weak.lock();
      if (auto mask = ClickedAs<Lumiva::Editor::Categories::Detail>(clicked); self && mask) self->Pick(mask);
    });
  });
  shopPicks_.Sync(shops, [weak](const std::shared_ptr<Platform::Runtime::Object>& element) -> std::function<void()> {
    auto shop = std::static_pointer_cast<ShopViewControl>(element);
    // A whole package's download hands over nothing; an item's file is picked as a mask.
    auto token = shop->ShopItemSelected.add([weak](const auto&, const std::shared_ptr<ShopItemSelectedArgs>& args) {
      auto self = weak.lock();
      if (self && args && args->SelectedFile()) self->Pick(args->SelectedFile());
    });
    std::weak_ptr<ShopViewControl> weakShop = shop;
    return [weakShop, token] {
      if (auto owner = weakShop.lock()) owner->ShopItemSelected.remove(token);
    };
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::MaskExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::MaskExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
