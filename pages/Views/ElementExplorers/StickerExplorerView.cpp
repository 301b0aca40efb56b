/*
 * Fills the sticker categories and the user stickers view, and sends picks from both through Pick
 * into the view model's SelectedItem. SyncCategories does the work inside the realised categories:
 * it gives the Discover lists their sources, then brings the hooks for stickers, chips, search
 * boxes and shop packages up to date. It runs from Fill, after layout, and right after a chip or a
 * search has changed the view model. The four hook sets live from one showing to its end, when
 * Detach clears them.
 */
#include "pages/Views/ElementExplorers/StickerExplorerView.h"

#include <string>
#include <utility>
#include <vector>

#include "editor/workspace/categories/Category.h"
#include "network/records/StickerItemModel.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/SearchTextBox.h"
#include "shell/recents/RecentItemData.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using Lumiva::Editor::Categories::Category;
using Platform::Runtime::Value;

namespace {

// The named part of the Discover category's realised container, with the category.
template <class Part>
std::vector<ContainerPart<Part>> DiscoverParts(const ItemsControl& list, std::string_view name) {
  std::vector<ContainerPart<Part>> parts;
  // The shop packages share the list with Discover, so parts are kept only where the item is a
  // Category. Callers rely on this and use the cast category without a null check.
  for (auto& part : PartsInContainers<Part>(list, name))
    if (CategoryItemAs<Category>(part.item)) parts.push_back(std::move(part));
  return parts;
}

// Drops the categories and the element type, leaving the plain object list that the hook sets
// take.
template <class Part>
std::vector<std::shared_ptr<Platform::Runtime::Object>> DiscoverElements(const std::vector<ContainerPart<Part>>& parts) {
  std::vector<std::shared_ptr<Platform::Runtime::Object>> elements;
  for (const auto& part : parts) elements.push_back(part.element);
  return elements;
}

}  // namespace

std::shared_ptr<StickerExplorerView> StickerExplorerView::Create() {
  auto view = Load("StickerExplorerView", "ParentListview");
  // Fill and Attach use this part without a null check, so it has to be in place before either
  // runs.
  view->stickersView_ = XamlReader::GetPart<UserStickersView>(*view, "StickersView");
  return view;
}

void StickerExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->StickerCategory() : nullptr);
  // The recents are shown by the nested user stickers view, so they go to its property and not
  // through Show.
  stickersView_->RecentItems(vm ? vm->RecentlyUsedItems() : nullptr);
  SyncCategories();
}

void StickerExplorerView::Attach() {
  auto weak = Weak();
  AfterLayout(parentListView_, [weak] {
    if (auto self = weak.lock()) self->SyncCategories();
  });
  OnItemClick(stickersView_->RecentListView(), [weak](const Value& clicked) {
    auto self = weak.lock();
    if (auto recent = ClickedAs<Lumiva::AppManager::Recents::RecentItemData>(clicked); self && recent) self->Pick(recent);
  });
  // What the user stickers view selects is the host's to pick.
  userStickerPicked_ = stickersView_->RegisterPropertyChangedCallback(
      UserStickersView::SelectedItemProperty(), [weak](DependencyObject&, const DependencyProperty&) {
        auto self = weak.lock();
        // ClickedAs is asked for the base Object class because the selection is passed on whatever
        // its class; a gone view or an empty selection gives null and no pick.
        if (auto item = self ? ClickedAs<Platform::Runtime::Object>(self->stickersView_->SelectedItem()) : nullptr)
          self->Pick(std::move(item));
      });
}

// The callback sits on the nested view's property and is removed with the token from Attach.
void StickerExplorerView::Detach() {
  stickersView_->UnregisterPropertyChangedCallback(UserStickersView::SelectedItemProperty(), userStickerPicked_);
  stickerClicks_.Clear();
  chipClicks_.Clear();
  searches_.Clear();
  shopPicks_.Clear();
}

void StickerExplorerView::Pick(std::shared_ptr<Platform::Runtime::Object> item) {
  if (auto vm = ViewModel()) vm->SelectedItem(std::move(item));
}

void StickerExplorerView::SyncCategories() {
  // Between showings there is nothing to keep in step, and hooks placed now would outlast the
  // clearing in Detach.
  if (!IsLoaded()) return;
  std::weak_ptr<StickerExplorerView> weak = Weak();
  // The Discover search: the stickers found, the chips and the search box.
  auto stickers = DiscoverParts<ListViewBase>(*parentListView_, "DiscoverStickers");
  for (const auto& part : stickers) {
    const auto& children = CategoryItemAs<Category>(part.item)->Children();
    Value shown = children ? Value(children) : Value();
    // The source is compared first because this runs after layout: assigning the same list again
    // could make the list rebuild its items and bring on another layout.
    if (!(part.element->ItemsSource() == shown)) part.element->ItemsSource(shown);
  }
  auto chips = DiscoverParts<ListViewBase>(*parentListView_, "DiscoverChips");
  for (const auto& part : chips) {
    const auto& hashtags = CategoryItemAs<Category>(part.item)->StickerHashtags();
    // A category without hashtags gets an empty Value, which clears the chips.
    Value shown = hashtags ? Value(hashtags) : Value();
    if (!(part.element->ItemsSource() == shown)) part.element->ItemsSource(shown);
  }
  SyncItemClicks(stickerClicks_, DiscoverElements(stickers), [weak](const Value& clicked) {
    auto self = weak.lock();
    if (auto sticker = ClickedAs<LumivaPro::Network::StickerItemModel>(clicked); self && sticker) self->Pick(sticker);
  });
  SyncItemClicks(chipClicks_, DiscoverElements(chips), [weak](const Value& clicked) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    // Chips are plain texts, so the clicked Value is tested for a string and not cast to an object
    // class.
    if (!vm || !clicked.Is<std::string>()) return;
    // The hashtag has to be written before the sync below, which reads the category's children as
    // they stand after the write.
    vm->SelectedHashtag(clicked.As<std::string>());
    // The search gave Discover a new list of stickers.
    self->SyncCategories();
  });
  auto boxes = DiscoverParts<Lumiva::UserControls::SearchTextBox>(*parentListView_, "DiscoverSearch");
  // Each search box gets one handler, and the returned action takes it off again. The box is held
  // weakly in both, since its own event stores the handler.
  searches_.Sync(DiscoverElements(boxes), [weak](const std::shared_ptr<Platform::Runtime::Object>& element) -> std::function<void()> {
    auto box = std::static_pointer_cast<Lumiva::UserControls::SearchTextBox>(element);
    std::weak_ptr<Lumiva::UserControls::SearchTextBox> weakBox = box;
    auto token = box->SearchRequested.add([weak, weakBox](const auto&, const auto&) {
      auto self = weak.lock();
      auto searched = weakBox.lock();
      auto vm = self ? self->ViewModel() : nullptr;
      if (!vm || !searched) return;
      // The text is read when the search is requested, so it is what the box holds at that moment.
      // The sync that follows shows the changed list at once instead of waiting for the next
      // layout.
      vm->SearchText(searched->Text());
      self->SyncCategories();
    });
    return [weakBox, token] {
      if (auto owner = weakBox.lock()) owner->SearchRequested.remove(token);
    };
  });
  // Shop packages hand over the file of the chosen item, which takes the same way through Pick as
  // a sticker.
  SyncShopPackages(*parentListView_, shopPicks_, [weak](std::shared_ptr<Platform::Runtime::Object> file) {
    if (auto self = weak.lock()) self->Pick(std::move(file));
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

// Create serves as the factory so that an instance made through the type system also has its
// stickersView_ looked up.
PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::StickerExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::StickerExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
