/*
 * Shows a view model's commands in a list and passes a clicked command back to the model. The
 * Orientation property is copied to the list's panel from three places: the property's change
 * callback, the load handler and each layout update. That way it does not matter whether the value
 * or the panel comes first.
 */
#include "pages/Views/CommandBoxView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

// No change callback here: the model is not copied into the data context.
PLATFORM_UI_PROPERTY(CommandBoxView, std::shared_ptr<CommandBoxView::ViewModel_t>, ViewModel,
                     PropertyMetadata(std::shared_ptr<CommandBoxView::ViewModel_t>()))
PLATFORM_UI_PROPERTY_REGISTRATION(CommandBoxView, Platform::UI::Orientation, Orientation,
                                  PropertyMetadata(Platform::UI::Orientation::Horizontal,
                                                   [](DependencyObject& d, const auto&) {
                                                     // May run before Create has found the list;
                                                     // ApplyOrientation then does nothing and a later
                                                     // call applies the value.
                                                     static_cast<CommandBoxView&>(d).ApplyOrientation();
                                                   }))

std::shared_ptr<CommandBoxView> CommandBoxView::Create() {
  auto view = std::make_shared<CommandBoxView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/CommandBoxView.xaml");
  view->list_ = XamlReader::GetPart<ListView>(*view, "CommandsList");
  return view;
}

Platform::UI::Orientation CommandBoxView::Orientation() const { return GetValue<Platform::UI::Orientation>(OrientationProperty()); }
void CommandBoxView::Orientation(Platform::UI::Orientation value) { SetValue(OrientationProperty(), value); }

void CommandBoxView::ApplyOrientation() {
  // Null when the list or its panel does not exist yet, or when the panel is not a StackPanel; the
  // orientation is then left alone.
  if (auto panel = list_ ? std::dynamic_pointer_cast<StackPanel>(list_->ItemsPanelRoot()) : nullptr)
    panel->Orientation(Orientation());
}

void CommandBoxView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  hooks_.UnhookAll();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  // Weak, because the view owns the list whose events keep these handlers.
  std::weak_ptr<CommandBoxView> weak = std::static_pointer_cast<CommandBoxView>(shared_from_this());
  hooks_.Hook(list_->ItemClick, [weak](const auto&, const ItemClickEventArgs& args) {
    if (auto self = weak.lock()) self->CommandClick(args.ClickedItem());
  });
  // The panel comes with the list's first layout.
  hooks_.Hook(list_->LayoutUpdated, [weak](const auto&, const auto&) {
    // Also reaches a panel that is created or replaced after loading.
    if (auto self = weak.lock()) self->ApplyOrientation();
  });
  // On a repeated load the panel may already exist, so it is set now without waiting for a layout.
  ApplyOrientation();
}

void CommandBoxView::CommandClick(const Platform::Runtime::Value& item) {
  auto vm = ViewModel();
  // An item that is not a command is ignored, and the next line also drops a null command.
  if (!vm || !item.Is<ViewModel_t::Command>()) return;
  if (auto command = item.As<ViewModel_t::Command>()) vm->HandleCommand(command);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::CommandBoxView) {
  using V = LumivaPro::Views::CommandBoxView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  Platform::UI::RegisterProperty(type, V::OrientationProperty(), &V::Orientation, &V::Orientation);
}
