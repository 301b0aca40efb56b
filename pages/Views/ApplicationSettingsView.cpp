/*
 * Builds the overlay from its markup and keeps the menu's selection in step with the view model
 * while the control is loaded. A menu click goes through SelectionChanged to the model's
 * SelectedModel; a change in the model goes through PropertyChanged to ShowSelection, which marks
 * the item. Handlers are added on load and removed on unload, and attached_ records which of the
 * two came last.
 */
#include "pages/Views/ApplicationSettingsView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(ApplicationSettingsView, std::shared_ptr<ApplicationSettingsView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<ApplicationSettingsView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     auto& view = static_cast<ApplicationSettingsView&>(d);
                                                     view.DataContext(args.NewValue());
                                                     // Before the load this returns at once; afterwards
                                                     // it moves the PropertyChanged handler from the old
                                                     // model to the new one.
                                                     view.ShowSelection();
                                                   }))

std::shared_ptr<ApplicationSettingsView> ApplicationSettingsView::Create() {
  auto view = std::make_shared<ApplicationSettingsView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ApplicationSettingsView.xaml");
  view->close_ = XamlReader::GetPart<ButtonBase>(*view, "CloseButton");
  view->menu_ = XamlReader::GetPart<ListView>(*view, "MenuList");
  return view;
}

std::shared_ptr<ApplicationSettingsView::ViewModel_t> ApplicationSettingsView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void ApplicationSettingsView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void ApplicationSettingsView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated load would add each handler twice and overwrite the first tokens, so only a real
  // change of state passes.
  if (!close_ || loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    close_->Click.remove(closeToken_);
    menu_->SelectionChanged.remove(selectionToken_);
    if (auto watched = watched_.lock()) watched->PropertyChanged().remove(modelToken_);
    // Forgetting the model makes the next load's ShowSelection see a difference and subscribe
    // again, even to the same model.
    watched_.reset();
    return;
  }
  // The view holds its parts and their events hold these handlers, so capturing a strong pointer
  // would keep the view alive in a cycle.
  std::weak_ptr<ApplicationSettingsView> weak = std::static_pointer_cast<ApplicationSettingsView>(shared_from_this());
  closeToken_ = close_->Click.add([weak](const auto&, auto&) {
    auto self = weak.lock();
    if (auto vm = self ? self->ViewModel() : nullptr) vm->Close();
  });
  selectionToken_ = menu_->SelectionChanged.add([weak](const auto&, const auto&) {
    auto self = weak.lock();
    auto vm = self ? self->ViewModel() : nullptr;
    auto chosen = self ? self->menu_->SelectedItem() : Platform::Runtime::Value();
    // An empty selection fails this test, so clearing the menu leaves the model's SelectedModel as
    // it was.
    if (vm && chosen.Is<std::shared_ptr<Lumiva::Models::ApplicationSettings::SettingModel>>())
      vm->SelectedModel(chosen.As<std::shared_ptr<Lumiva::Models::ApplicationSettings::SettingModel>>());
  });
  ShowSelection();
}

void ApplicationSettingsView::ShowSelection() {
  if (!menu_ || !attached_) return;
  auto vm = ViewModel();
  // Swapping model A for B takes the handler off A and adds it to B; a second call with B skips
  // this block and just marks the item again.
  if (auto watched = watched_.lock(); watched != vm) {
    if (watched) watched->PropertyChanged().remove(modelToken_);
    watched_ = vm;
    if (vm) {
      std::weak_ptr<ApplicationSettingsView> weak = std::static_pointer_cast<ApplicationSettingsView>(shared_from_this());
      modelToken_ = vm->PropertyChanged().add([weak](const auto&, const auto& args) {
        if (auto self = weak.lock(); self && args.PropertyName() == "SelectedModel") self->ShowSelection();
      });
    }
  }
  menu_->SelectedItem(vm && vm->SelectedModel() ? Platform::Runtime::Value(vm->SelectedModel()) : Platform::Runtime::Value());
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ApplicationSettingsView) {
  using V = LumivaPro::Views::ApplicationSettingsView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
