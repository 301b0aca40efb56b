/*
 * Connects the two lists and the back button of the markup to the view model. Loading attaches the
 * handlers and asks the model for the collections. A click on a collection hands its id and title
 * to the model and calls SetVisibility(false); the back button calls SetVisibility(true). Photo
 * selections go to the model and, in "EditorMode", into SelectedItem. Unloading detaches the
 * handlers, stops the bindings and disposes of the model.
 */
#include "pages/Views/Chooser/UserCollectionView.h"

#include "network/records/UserCollectionItem.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(UserCollectionView, std::shared_ptr<UserCollectionView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<UserCollectionView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     // The new model also becomes the data context, so
                                                     // bindings that read the context follow a replaced
                                                     // model.
                                                     static_cast<UserCollectionView&>(d).DataContext(args.NewValue());
                                                   }))
PLATFORM_UI_PROPERTY_REGISTRATION(UserCollectionView, UserCollectionView::Photo_t, SelectedItem,
                                  PropertyMetadata(UserCollectionView::Photo_t()))

std::shared_ptr<UserCollectionView> UserCollectionView::Create() {
  auto view = std::make_shared<UserCollectionView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/UserCollectionView.xaml");
  // The load handler uses these parts without a null check, so the names must match those in the
  // markup.
  view->collectionsView_ = XamlReader::GetPart<ListView>(*view, "CollectionsView");
  view->imagesListView_ = XamlReader::GetPart<ListView>(*view, "ImagesListView");
  view->backBtn_ = XamlReader::GetPart<Button>(*view, "BackBtn");
  return view;
}

std::shared_ptr<UserCollectionView::ViewModel_t> UserCollectionView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void UserCollectionView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }
UserCollectionView::Photo_t UserCollectionView::SelectedItem() const { return GetValue<Photo_t>(SelectedItemProperty()); }
void UserCollectionView::SelectedItem(Photo_t value) { SetValue(SelectedItemProperty(), std::move(value)); }

void UserCollectionView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Runs on load as well as unload, so two loads in a row cannot leave a handler attached twice.
  hooks_.UnhookAll();
  auto model = ViewModel();
  if (!loaded) {
    Bindings().StopTracking();
    // The lists go with the view; the next showing fetches them again.
    if (model) model->Dispose();
    return;
  }
  if (model) {
    // The same call as the back button's, so a view loaded again starts from the collections and
    // not from the photos opened last.
    model->SetVisibility(true);
    model->InitUserCollection();
  }
  // The handlers hold the view weakly: the view owns the controls whose events store them, and a
  // shared pointer there would close a cycle.
  std::weak_ptr<UserCollectionView> weak = std::static_pointer_cast<UserCollectionView>(shared_from_this());
  hooks_.Hook(imagesListView_->SelectionChanged, [weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->OnPhotoSelectionChanged();
  });
  hooks_.Hook(collectionsView_->ItemClick, [weak](const auto&, const ItemClickEventArgs& args) {
    if (auto self = weak.lock()) self->OnCollectionClicked(args.ClickedItem());
  });
  hooks_.Hook(backBtn_->Click, [weak](const auto&, auto&) {
    auto self = weak.lock();
    if (auto model = self ? self->ViewModel() : nullptr) model->SetVisibility(true);
  });
}

void UserCollectionView::OnCollectionClicked(const Platform::Runtime::Value& clicked) {
  auto model = ViewModel();
  if (!model) return;
  // The type is checked before the cast. An item of another type fetches nothing, yet the
  // visibility still changes below.
  if (clicked.Is<std::shared_ptr<LumivaPro::Network::UserCollectionItem>>()) {
    const auto collection = clicked.As<std::shared_ptr<LumivaPro::Network::UserCollectionItem>>();
    model->InitCollectionItems(collection->id.value_or(""), collection->title.value_or(""));
  }
  model->SetVisibility(false);
}

void UserCollectionView::OnPhotoSelectionChanged() {
  auto model = ViewModel();
  if (!model) return;
  // Hands over the whole selection each time, not just the items that changed.
  model->AddToCollection(imagesListView_->SelectedItems());
  if (model->VisualState() != "EditorMode") return;
  const auto selected = imagesListView_->SelectedItem();
  // A cleared selection or an item of another type stores null, so the earlier photo does not
  // linger.
  SelectedItem(selected.Is<Photo_t>() ? selected.As<Photo_t>() : nullptr);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::UserCollectionView) {
  using V = LumivaPro::Views::UserCollectionView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  Platform::UI::RegisterProperty(type, V::SelectedItemProperty(), &V::SelectedItem, &V::SelectedItem);
}
