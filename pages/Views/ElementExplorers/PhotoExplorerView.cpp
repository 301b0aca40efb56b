/*
 * Binds the photo pages and the free-to-edit browser to the view model and turns picks on the
 * pages into writes of the view model's SelectedItem. Attach subscribes to the upload tile's taps
 * and to layout updates; each update runs SyncPages, which matches realised pages to their views
 * and keeps one hook set for each of the three page classes. The pages report picks differently,
 * by a click, an event or a property change, and after the last two ClearPhotoPageSoon wipes the
 * selection. Detach undoes both subscriptions and empties the hook sets.
 */
#include "pages/Views/ElementExplorers/PhotoExplorerView.h"

#include <functional>
#include <utility>
#include <vector>

#include "editor/workspace/IChooserPage.h"
#include "network/records/Photo.h"
#include "pages/Views/Chooser/UserCollectionView.h"
#include "pages/Views/Chooser/UserPicsView.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/recents/RecentItemData.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "start/chooser/RecentsViewModel.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;
using Platform::Runtime::Value;

namespace {

// The page of class T a list item holds: the explorer holds its pages by their page interface.
template <class T>
std::shared_ptr<T> PhotoPageAs(const Value& item) {
  // The item is read as a pointer to the interface first, since that is the type stored in it; the
  // cast then gives null for a page of another class.
  if (const auto* page = item.TryGet<std::shared_ptr<LumivaPro::Explorers::IChooserPage>>())
    return std::dynamic_pointer_cast<T>(*page);
  return nullptr;
}

// Each view of class View in the realised containers of the pages of class Page, given its page
// by `show`.
template <class View, class Page, class Show>
std::vector<std::shared_ptr<Platform::Runtime::Object>> PhotoPageViews(const ItemsControl& list, std::string_view name,
                                                                        Show show) {
  std::vector<std::shared_ptr<Platform::Runtime::Object>> views;
  for (const auto& part : PartsInContainers<View>(list, name)) {
    auto page = PhotoPageAs<Page>(part.item);
    // Pages of different classes share one list, so a part found in the container of another page
    // class is skipped and does not reach the hooks.
    if (!page) continue;
    show(*part.element, page);
    views.push_back(part.element);
  }
  return views;
}

// Once the pick has started, the page shows nothing selected any more, so that the same photo
// picked again is a new pick: the page reports a photo only when its selection changes.
void ClearPhotoPageSoon(const std::shared_ptr<ListViewBase>& list, std::function<void()> alsoClear = {}) {
  // Without a list or a dispatcher nothing is queued, and the page keeps its selection.
  auto dispatcher = list ? list->Dispatcher() : nullptr;
  if (!dispatcher) return;
  std::weak_ptr<ListViewBase> weak = list;
  // The clearing is queued because the callers are still inside the page's own selection callback;
  // clearing there would change the selection while it is being reported. The list is held weakly
  // and may be gone by then, while alsoClear runs either way and has to check its own target.
  auto clearing = dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Normal, [weak, alsoClear = std::move(alsoClear)] {
    if (alsoClear) alsoClear();
    if (auto shown = weak.lock()) shown->SelectedItem(Value());
  });
  (void)clearing;
}

}  // namespace

std::shared_ptr<PhotoExplorerView> PhotoExplorerView::Create() {
  // The list named here becomes parentListView_, which MyPhotosList() returns and the rest of the
  // class works on.
  auto view = Load("PhotoExplorerView", "MyPhotosList");
  view->uploadBorder_ = XamlReader::GetPart<Grid>(*view, "uploadBorder");
  view->freeToEdit_ = XamlReader::GetPart<LumivaPro::Views::FreeToEditPhotosView>(*view, "FreeToEditPhotos");
  return view;
}

void PhotoExplorerView::Fill() {
  auto vm = ViewModel();
  Show(parentListView_, vm ? vm->MyPhotosCollection() : nullptr);
  auto browser = vm ? std::dynamic_pointer_cast<Lumiva::ViewModels::FreeToEditViewModel>(vm->FreeToEditViewModel()) : nullptr;
  // Written only when the browser differs, so filling again with the same view model does not
  // assign it anew. Without a view model the browser becomes null.
  if (freeToEdit_->FTEViewModel() != browser) freeToEdit_->FTEViewModel(browser);
  SyncPages();
}

void PhotoExplorerView::Attach() {
  auto weak = Weak();
  uploadTapped_ = uploadBorder_->Tapped.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->UploadBorder_Tapped();
  });
  // Layout updates come often, and pages are realised during layout, so SyncPages has to be cheap
  // to repeat and must write a property only when its value changes; a needless write could bring
  // on another layout.
  layoutUpdated_ = parentListView_->LayoutUpdated.add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->SyncPages();
  });
}

// Needs the tokens that Attach stored. The hook sets are emptied as well, because SyncPages fills
// them apart from those two subscriptions.
void PhotoExplorerView::Detach() {
  uploadBorder_->Tapped.remove(uploadTapped_);
  parentListView_->LayoutUpdated.remove(layoutUpdated_);
  recentClicks_.Clear();
  userPhotoPicks_.Clear();
  collectionPicks_.Clear();
}

void PhotoExplorerView::UploadBorder_Tapped() {
  // The work captures the view model itself, so it stays alive for the call even if the view is
  // given another one.
  if (auto vm = ViewModel()) RunClick([vm] { return vm->MyComputerPhotos(); });
}

void PhotoExplorerView::Pick(Value photo) {
  if (auto vm = ViewModel()) vm->SelectedItem(std::move(photo));
}

void PhotoExplorerView::SyncPages() {
  // Keeps a call from Fill on an unloaded view from placing hooks outside the span between Attach
  // and Detach.
  if (!IsLoaded()) return;
  std::weak_ptr<PhotoExplorerView> weak = Weak();
  // The recents page's list binds to the page's recents, which the page replaces when it reloads.
  auto recents = PhotoPageViews<ListViewBase, Lumiva::ViewModels::RecentsViewModel>(
      *parentListView_, "RecentPhotos", [](ListViewBase& list, const auto& page) {
        Value context(std::static_pointer_cast<Platform::Runtime::Object>(page));
        if (!(list.DataContext() == context)) list.DataContext(context);
      });
  SyncItemClicks(recentClicks_, recents, [weak](const Value& clicked) {
    auto self = weak.lock();
    // The cast only checks the class; the clicked Value itself is passed on. Clicks on anything
    // but a recent item are dropped.
    if (self && ClickedAs<Lumiva::AppManager::Recents::RecentItemData>(clicked)) self->Pick(clicked);
  });

  auto userPics = PhotoPageViews<UserPicsView, Lumiva::ViewModels::UserPicsViewModel>(
      *parentListView_, {}, [](UserPicsView& view, const auto& page) {
        if (view.ViewModel() != page) view.ViewModel(page);
      });
  // The function given to Sync adds the handler to one view and returns the action that removes it
  // again, so both share the token.
  userPhotoPicks_.Sync(userPics, [weak](const std::shared_ptr<Platform::Runtime::Object>& element) -> std::function<void()> {
    auto view = std::static_pointer_cast<UserPicsView>(element);
    // The handler is stored in the view's own event, so a strong pointer here would make the view
    // keep itself alive.
    std::weak_ptr<UserPicsView> weakView = view;
    auto token = view->OnItemClick.add([weak, weakView](const auto&, const std::shared_ptr<UserPicsView::PhotoSelectedEventArgs>& args) {
      auto self = weak.lock();
      auto picked = weakView.lock();
      // A pick without a usable URL is dropped before the clearing is queued, so the page's
      // selection stays as it is.
      if (!self || !picked || !args || !args->Url || args->Url->empty()) return;
      // This page yields the URL as text, while the collections page below yields the photo
      // object, so SelectedItem has to accept both kinds.
      self->Pick(Value(*args->Url));
      ClearPhotoPageSoon(picked->PhotosView());
    });
    return [weakView, token] {
      if (auto owner = weakView.lock()) owner->OnItemClick.remove(token);
    };
  });

  auto collections = PhotoPageViews<UserCollectionView, Lumiva::ViewModels::UserCollectionViewModel>(
      *parentListView_, {}, [](UserCollectionView& view, const auto& page) {
        if (view.ViewModel() != page) view.ViewModel(page);
      });
  // Here the pick is seen as a change of the view's SelectedItem property, so the undo action
  // unregisters a property callback instead of an event handler.
  collectionPicks_.Sync(collections, [weak](const std::shared_ptr<Platform::Runtime::Object>& element) -> std::function<void()> {
    auto view = std::static_pointer_cast<UserCollectionView>(element);
    std::weak_ptr<UserCollectionView> weakView = view;
    auto token = view->RegisterPropertyChangedCallback(
        UserCollectionView::SelectedItemProperty(), [weak, weakView](DependencyObject&, const DependencyProperty&) {
          auto self = weak.lock();
          auto picked = weakView.lock();
          if (!self || !picked) return;
          auto photo = picked->SelectedItem();
          // The queued clearing sets SelectedItem to null, which can run this callback again.
          // Stopping on null keeps that from becoming a pick and from queuing another clearing.
          if (!photo) return;
          self->Pick(Value(photo));
          // The selection lives in two places, the view's property and its inner list. The
          // property is reset first, then the list; leaving either set could hide a repeated pick
          // of the same photo.
          ClearPhotoPageSoon(picked->ImagesListView(), [weakView] {
            if (auto page = weakView.lock()) page->SelectedItem(nullptr);
          });
        });
    return [weakView, token] {
      if (auto owner = weakView.lock()) owner->UnregisterPropertyChangedCallback(UserCollectionView::SelectedItemProperty(), token);
    };
  });
}

}  // namespace LumivaPro::Views::ElementExplorers

// The factory is Create because it looks up the upload tile and the browser, which Fill and Attach
// use without a null check.
PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::PhotoExplorerView) {
  using V = LumivaPro::Views::ElementExplorers::PhotoExplorerView;
  type.Base<LumivaPro::Views::ElementExplorers::ExplorerViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
