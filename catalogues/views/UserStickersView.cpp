/*
 * Binds a sticker view's three dependency properties to its markup parts, its recents list and its
 * model. A change of RecentItems moves the collection subscription to the new list, feeds the list
 * part and sets the row's visibility anew. A change of ViewModel becomes the DataContext. Loading
 * starts the bindings and the model's Init, and unloading stops and disposes them in turn.
 * Instances must come from Create, which loads the markup before it looks up the parts the other
 * methods use.
 */
#include "catalogues/views/UserStickersView.h"

#include "platform/runtime/INotifyCollectionChanged.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(UserStickersView, Platform::Runtime::Value, SelectedItem,
                                  PropertyMetadata(Platform::Runtime::Value()))
PLATFORM_UI_PROPERTY_REGISTRATION(UserStickersView, UserStickersView::Recents, RecentItems,
                                  PropertyMetadata(UserStickersView::Recents(), [](DependencyObject& d, const auto&) {
                                    // The arguments are ignored because OnRecentItemsChanged reads
                                    // the property again; the previous list is known from
                                    // watchedRecents_.
                                    static_cast<UserStickersView&>(d).OnRecentItemsChanged();
                                  }))
PLATFORM_UI_PROPERTY_REGISTRATION(UserStickersView, std::shared_ptr<UserStickersView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<UserStickersView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     // Hanging this on the property rather than on the
                                                     // setter covers values set by a binding too.
                                                     static_cast<UserStickersView&>(d).DataContext(args.NewValue());
                                                   }))

UserStickersView::~UserStickersView() {
  // The list may outlive the view, so the handler is taken off it; a list that is already gone
  // needs nothing.
  if (auto recents = watchedRecents_.lock()) recents->CollectionChanged().remove(recentsToken_);
}

std::shared_ptr<UserStickersView> UserStickersView::Create() {
  auto view = std::make_shared<UserStickersView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ElementExplorers/UserStickersView.xaml");
  view->recentListView_ = XamlReader::GetPart<ListView>(*view, "RecentListView");
  view->userItemsList_ = XamlReader::GetPart<ListView>(*view, "UserItemsList");
  // Setting the model through the property also sets DataContext, by way of the change callback.
  view->ViewModel(std::make_shared<ViewModel_t>());
  view->UpdateRecentsVisibility();
  return view;
}

Platform::Runtime::Value UserStickersView::SelectedItem() const { return GetValue(SelectedItemProperty()); }
void UserStickersView::SelectedItem(Platform::Runtime::Value value) { SetValue(SelectedItemProperty(), std::move(value)); }

UserStickersView::Recents UserStickersView::RecentItems() const { return GetValue<Recents>(RecentItemsProperty()); }
void UserStickersView::RecentItems(Recents value) { SetValue(RecentItemsProperty(), std::move(value)); }

std::shared_ptr<UserStickersView::ViewModel_t> UserStickersView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void UserStickersView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void UserStickersView::OnRecentItemsChanged() {
  // Must run before recentsToken_ is overwritten below, since the token belongs to the old list
  // only.
  if (auto old = watchedRecents_.lock()) old->CollectionChanged().remove(recentsToken_);
  watchedRecents_.reset();
  auto recents = RecentItems();
  if (recents) {
    // The list lives with its owner; the row only follows it while both exist.
    std::weak_ptr<UserStickersView> weak = std::static_pointer_cast<UserStickersView>(shared_from_this());
    // A weak capture keeps the list's handler from holding the view alive.
    recentsToken_ = recents->CollectionChanged().add([weak](const auto&, const auto&) {
      if (auto self = weak.lock()) self->UpdateRecentsVisibility();
    });
    watchedRecents_ = recents;
  }
  // An empty Value detaches the old list from the row when RecentItems becomes null.
  if (recentListView_) recentListView_->ItemsSource(recents ? Platform::Runtime::Value(recents) : Platform::Runtime::Value());
  UpdateRecentsVisibility();
}

void UserStickersView::UpdateRecentsVisibility() {
  if (!recentListView_) return;
  auto recents = RecentItems();
  // Zero items collapse the row, three items show it, and a null list leaves it visible.
  recentListView_->Visibility(recents && recents->Count() == 0 ? Visibility::Collapsed : Visibility::Visible);
}

void UserStickersView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated state is dropped, so Init and Dispose run once per actual change.
  if (loaded == loaded_) return;
  loaded_ = loaded;
  auto model = ViewModel();
  if (loaded) {
    Bindings().Update();
    if (model) InitModel(std::move(model));
    return;
  }
  // Bindings stop following the model before it is disposed.
  Bindings().StopTracking();
  if (model) model->Dispose();
}

Platform::Threading::FireAndForget UserStickersView::InitModel(std::shared_ptr<ViewModel_t> model) {
  // Holds the view until Init has finished, even if its owner lets go meanwhile; the model is held
  // by the parameter.
  auto self = shared_from_this();
  co_await model->Init();
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::UserStickersView) {
  using V = LumivaPro::Views::ElementExplorers::UserStickersView;
  type.Base<Platform::UI::UserControl>();
  // Objects made through the type system go through Create as well, so they have their parts and
  // model.
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::SelectedItemProperty(), &V::SelectedItem, &V::SelectedItem);
  Platform::UI::RegisterProperty(type, V::RecentItemsProperty(), &V::RecentItems, &V::RecentItems);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
