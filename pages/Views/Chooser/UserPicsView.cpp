/*
 * Passes the selection in the photo list on to the view model and, in "EditorMode", to whoever
 * listens to OnItemClick. The list's handler is attached while the view is loaded and dropped when
 * it is unloaded. Unlike the collections view, unloading leaves the model as it is.
 */
#include "pages/Views/Chooser/UserPicsView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(UserPicsView, std::shared_ptr<UserPicsView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<UserPicsView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     // Keeps the data context equal to the model,
                                                     // including when the model is set to null.
                                                     static_cast<UserPicsView&>(d).DataContext(args.NewValue());
                                                   }))

std::shared_ptr<UserPicsView> UserPicsView::Create() {
  auto view = std::make_shared<UserPicsView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/UserPicsView.xaml");
  view->photosView_ = XamlReader::GetPart<ListView>(*view, "PhotosView");
  return view;
}

std::shared_ptr<UserPicsView::ViewModel_t> UserPicsView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void UserPicsView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void UserPicsView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Clears the old handler before a load attaches a new one, so one selection is reported once.
  hooks_.UnhookAll();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  std::weak_ptr<UserPicsView> weak = std::static_pointer_cast<UserPicsView>(shared_from_this());
  hooks_.Hook(photosView_->SelectionChanged, [weak](const auto& sender, const auto&) {
    if (auto self = weak.lock()) self->OnSelectionChanged(sender);
  });
}

void UserPicsView::OnSelectionChanged(const std::shared_ptr<Platform::Runtime::Object>& sender) {
  // The selection is read from the sender, which must be a list; another sender, or a missing
  // model, ends the call here.
  auto list = std::dynamic_pointer_cast<ListViewBase>(sender);
  auto model = ViewModel();
  if (!list || !model) return;
  model->AddToCollection(list->SelectedItems());
  // The model has received the selection by now. The rest only serves listeners, so no arguments
  // are built when there are none.
  if (model->VisualState() != "EditorMode" || !OnItemClick.HasHandlers()) return;
  auto args = std::make_shared<PhotoSelectedEventArgs>();
  const auto selected = list->SelectedItem();
  // With nothing selected the event is still raised, and Url keeps its default value.
  if (selected.Is<std::shared_ptr<LumivaPro::Network::Photo>>())
    args->Url = selected.As<std::shared_ptr<LumivaPro::Network::Photo>>()->PhotoUrl();
  OnItemClick(shared_from_this(), args);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::UserPicsView) {
  using V = LumivaPro::Views::UserPicsView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
