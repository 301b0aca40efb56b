/*
 * Loads the apply/cancel bar from its XAML and passes clicks on its two buttons to the bound view
 * model. Loading the view hooks the clicks; unloading drops them and stops the bindings' tracking.
 */
#include "pages/Views/EditorCommands.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY(EditorCommands, std::shared_ptr<EditorCommands::ViewModel_t>, ViewModel,
                     PropertyMetadata(std::shared_ptr<EditorCommands::ViewModel_t>()))

std::shared_ptr<EditorCommands> EditorCommands::Create() {
  auto view = std::make_shared<EditorCommands>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/EditorCommands.xaml");
  view->apply_ = XamlReader::GetPart<ButtonBase>(*view, "ApplyButton");
  view->cancel_ = XamlReader::GetPart<ButtonBase>(*view, "CancelButton");
  return view;
}

void EditorCommands::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Runs before hooking as well as on unload, so a repeated load cannot leave two handlers on a
  // button and apply twice for one click.
  hooks_.UnhookAll();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  // The view owns the buttons, so a strong reference inside their handlers would form a cycle and
  // keep the view alive.
  std::weak_ptr<EditorCommands> weak = std::static_pointer_cast<EditorCommands>(shared_from_this());
  hooks_.Hook(apply_->Click, [weak](const auto&, auto&) {
    auto self = weak.lock();
    // The view model is read at the click, so a replaced one is used and a null one ignores the
    // click.
    if (auto vm = self ? self->ViewModel() : nullptr) vm->Apply();
  });
  hooks_.Hook(cancel_->Click, [weak](const auto&, auto&) {
    auto self = weak.lock();
    if (auto vm = self ? self->ViewModel() : nullptr) vm->Cancel();
  });
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::EditorCommands) {
  using V = LumivaPro::Views::EditorCommands;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
