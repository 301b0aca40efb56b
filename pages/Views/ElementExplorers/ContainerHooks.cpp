/*
 * Keeps handlers attached to controls that come and go inside a list's containers. Each Sync
 * function hands ContainerHooks::Sync the complete set of controls to follow, with a hook that
 * subscribes and returns the matching unsubscribe function. Repeating a call is harmless, because
 * controls already known keep their subscription, but a control missing from the set loses its
 * own. Unrelated sets therefore need separate ContainerHooks objects.
 */
#include "pages/Views/ElementExplorers/ContainerHooks.h"

#include <algorithm>
#include <utility>

#include "catalogues/shop/ShopPackageModel.h"
#include "editor/workspace/categories/Category.h"
#include "foundation/io/VFile.h"
#include "pages/Views/ShopViewControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "shell/controls/ExpandableListViewV2.h"

namespace LumivaPro::Views::ElementExplorers {

// With A and B hooked and {B, C} given, A is unhooked, B keeps its first handler and C is hooked;
// `hook` is not called again for B.
void ContainerHooks::Sync(const std::vector<std::shared_ptr<Platform::Runtime::Object>>& elements, const Hook& hook) {
  std::vector<Hooked> kept;
  for (auto& hooked : hooked_) {
    auto element = hooked.element.lock();
    // An element already destroyed matches neither branch, so its entry is dropped without calling
    // unhook.
    if (element && std::find(elements.begin(), elements.end(), element) != elements.end())
      kept.push_back(std::move(hooked));
    else if (element && hooked.unhook)
      hooked.unhook();
  }
  hooked_ = std::move(kept);
  for (const auto& element : elements) {
    if (!element) continue;
    // The search covers entries added earlier in this loop, so an element listed twice is hooked
    // once.
    const bool known = std::any_of(hooked_.begin(), hooked_.end(),
                                   [&](const Hooked& hooked) { return hooked.element.lock() == element; });
    if (!known) hooked_.push_back({element, hook(element)});
  }
}

void ContainerHooks::Clear() {
  // The member is emptied before the unhook functions run, so a nested call to Clear finds nothing
  // to detach a second time.
  auto hooked = std::exchange(hooked_, {});
  for (auto& entry : hooked)
    if (entry.element.lock() && entry.unhook) entry.unhook();
}

void SyncItemClicks(ContainerHooks& hooks, const std::vector<std::shared_ptr<Platform::Runtime::Object>>& lists,
                    const std::function<void(const Platform::Runtime::Value&)>& clicked) {
  using Platform::UI::ListViewBase;
  // The hook may refer to `clicked` because Sync runs it before returning; the event handler
  // outlives this call and takes a copy.
  hooks.Sync(lists, [&clicked](const std::shared_ptr<Platform::Runtime::Object>& element) -> std::function<void()> {
    auto list = std::dynamic_pointer_cast<ListViewBase>(element);
    if (!list) return {};
    auto token = list->ItemClick.add(
        [clicked](const auto&, const Platform::UI::ItemClickEventArgs& args) { clicked(args.ClickedItem()); });
    // The detacher is stored in `hooks`, and a strong pointer there would keep the list alive.
    std::weak_ptr<ListViewBase> weak = list;
    return [weak, token] {
      if (auto owner = weak.lock()) owner->ItemClick.remove(token);
    };
  });
}

void SyncCategoryLists(const Platform::UI::ItemsControl& list, ContainerHooks& hooks,
                       const std::function<Platform::Runtime::Value(const Lumiva::Editor::Categories::Category&)>& itemsOf,
                       const std::function<void(const Platform::Runtime::Value&)>& clicked) {
  using LumivaPro::CustomControl::ExpandableListViewV2;
  std::vector<std::shared_ptr<Platform::Runtime::Object>> shown;
  for (const auto& part : PartsInContainers<ExpandableListViewV2>(list)) {
    auto category = CategoryItemAs<Lumiva::Editor::Categories::Category>(part.item);
    // Skipping the part also leaves it out of `shown`, so a list that was hooked for a category
    // before is unhooked by the Sync below.
    if (!category) continue;
    auto items = itemsOf(*category);
    // Items are written only when they differ, so a repeated call over unchanged containers sets
    // nothing.
    if (!(part.element->ItemsCollection() == items)) part.element->ItemsCollection(items);
    shown.push_back(part.element);
  }
  hooks.Sync(shown, [&clicked](const std::shared_ptr<Platform::Runtime::Object>& element) -> std::function<void()> {
    auto categoryList = std::static_pointer_cast<ExpandableListViewV2>(element);
    auto token = categoryList->ItemClick.add(
        [clicked](const auto&, const ExpandableListViewV2::ItemClickEventArgs& args) { clicked(args.ClickedItem()); });
    std::weak_ptr<ExpandableListViewV2> weak = categoryList;
    return [weak, token] {
      if (auto owner = weak.lock()) owner->ItemClick.remove(token);
    };
  });
}

void SyncShopPackages(const Platform::UI::ItemsControl& list, ContainerHooks& hooks,
                      const std::function<void(std::shared_ptr<Platform::Runtime::Object>)>& picked) {
  std::vector<std::shared_ptr<Platform::Runtime::Object>> shown;
  for (const auto& part : PartsInContainers<ShopViewControl>(list)) {
    auto package = CategoryItemAs<Lumiva::AppManager::ShopPackageModel>(part.item);
    if (!package) continue;
    // A package without items gives an empty Value, which replaces whatever items the control held
    // before.
    Platform::Runtime::Value items = package->Items() ? Platform::Runtime::Value(package->Items()) : Platform::Runtime::Value();
    if (!(part.element->ShopItems() == items)) part.element->ShopItems(items);
    shown.push_back(part.element);
  }
  hooks.Sync(shown, [&picked](const std::shared_ptr<Platform::Runtime::Object>& element) -> std::function<void()> {
    auto shop = std::static_pointer_cast<ShopViewControl>(element);
    auto token = shop->ShopItemSelected.add([picked](const auto&, const std::shared_ptr<ShopItemSelectedArgs>& args) {
      // Events without a file are dropped here, so `picked` is not called with null.
      if (args && args->SelectedFile()) picked(args->SelectedFile());
    });
    std::weak_ptr<ShopViewControl> weak = shop;
    return [weak, token] {
      if (auto owner = weak.lock()) owner->ShopItemSelected.remove(token);
    };
  });
}

}  // namespace LumivaPro::Views::ElementExplorers
