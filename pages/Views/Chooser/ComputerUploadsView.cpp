/*
 * Shows the uploaded pictures in a list and passes the user's selection on to the view model. The
 * model arrives through a dependency property that also makes it the DataContext. Each load hooks
 * the list's SelectionChanged, and an unload drops that hook and stops the bindings.
 */
#include "pages/Views/Chooser/ComputerUploadsView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(ComputerUploadsView, std::shared_ptr<ComputerUploadsView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<ComputerUploadsView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     static_cast<ComputerUploadsView&>(d).DataContext(args.NewValue());
                                                   }))

std::shared_ptr<ComputerUploadsView> ComputerUploadsView::Create() {
  auto view = std::make_shared<ComputerUploadsView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ComputerUploadsView.xaml");
  view->photosListView_ = XamlReader::GetPart<ListView>(*view, "PhotosListView");
  return view;
}

std::shared_ptr<ComputerUploadsView::ViewModel_t> ComputerUploadsView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void ComputerUploadsView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void ComputerUploadsView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Done for loads as well as unloads, so a second load in a row does not leave two handlers
  // adding the same selection.
  hooks_.UnhookAll();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  // Weak, because hooks_ and the list belong to the view and a strong capture would form a cycle.
  std::weak_ptr<ComputerUploadsView> weak = std::static_pointer_cast<ComputerUploadsView>(shared_from_this());
  hooks_.Hook(photosListView_->SelectionChanged, [weak](const auto&, const auto&) {
    auto self = weak.lock();
    // The model is looked up at each event, so a replaced one needs no new hook. It gets the whole
    // current selection, not just the items that changed.
    if (auto model = self ? self->ViewModel() : nullptr) model->AddToCollection(self->photosListView_->SelectedItems());
  });
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ComputerUploadsView) {
  using V = LumivaPro::Views::ComputerUploadsView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
