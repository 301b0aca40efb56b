/*
 * Loads the strip's markup and passes the list's selection on to the view model. The selection
 * handler is attached only while the view is loaded, and the compiled bindings are stopped on
 * unload. Create must fetch the named parts before the first load, because OnLoadedStateChanged
 * uses the list without a check.
 */
#include "editor/workspace/views/SettingsGroupView.h"

#include <utility>

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(SettingsGroupView, std::shared_ptr<SettingsGroupView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<SettingsGroupView::ViewModel_t>()))

std::shared_ptr<SettingsGroupView> SettingsGroupView::Create() {
  auto view = std::make_shared<SettingsGroupView>();
  XamlReader::LoadComponent(*view, Address);
  view->groups_ = XamlReader::GetPart<ListView>(*view, "GroupsListView");
  view->heading_ = XamlReader::GetPart<ContentControl>(*view, "GroupStripHeading");
  return view;
}

std::shared_ptr<SettingsGroupView::ViewModel_t> SettingsGroupView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void SettingsGroupView::ViewModel(std::shared_ptr<ViewModel_t> value) {
  SetValue(ViewModelProperty(), std::move(value));
}

void SettingsGroupView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // The old handler goes first in either state, so a repeated load does not leave two handlers
  // attached.
  if (selectionChanged_) groups_->SelectionChanged.remove(*selectionChanged_);
  selectionChanged_.reset();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  // A repeated load finds the bindings tracking and leaves them alone; a load after an unload
  // updates them again.
  if (!Bindings().Tracking()) Bindings().Update();
  // The view owns the list, so a strong pointer held in the list's handler would form a cycle and
  // keep both alive.
  std::weak_ptr<SettingsGroupView> weak = std::static_pointer_cast<SettingsGroupView>(shared_from_this());
  selectionChanged_ = groups_->SelectionChanged.add([weak](const Sender& sender, const SelectionChangedEventArgs& e) {
    if (auto self = weak.lock()) self->GroupsListView_SelectionChanged(sender, e);
  });
}

void SettingsGroupView::GroupsListView_SelectionChanged(const Sender&, const SelectionChangedEventArgs& e) {
  auto vm = ViewModel();
  if (!vm || e.AddedItems().empty()) return;
  const auto& first = e.AddedItems().front();
  // An item of another type is skipped, and the current group stays as it was.
  if (!first.Is<ViewModel_t::Group>()) return;
  vm->CurrentSettingsGroup(first.As<ViewModel_t::Group>());
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SettingsGroupView) {
  using V = LumivaPro::Views::SettingsGroupView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
