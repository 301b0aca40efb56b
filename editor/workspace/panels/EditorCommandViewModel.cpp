/*
 * Holds one cancel and one apply command for its whole life and sends the matching one over the
 * bus, so repeated presses hand out the same object.
 */
#include "editor/workspace/panels/EditorCommandViewModel.h"

#include "editor/workspace/commands/ApplyCommand.h"
#include "editor/workspace/commands/CancelCommand.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

// The order matters: Cancel and Apply pick by position, so swapping the two would send the cancel
// command under the apply event.
EditorCommandViewModel::EditorCommandViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)),
      editorCommands_{std::make_shared<CancelCommand>(), std::make_shared<ApplyCommand>()} {}

EditorCommandViewModel::~EditorCommandViewModel() = default;

void EditorCommandViewModel::ProvideServices() {
  ServiceRegistrations::Provide<EditorCommandViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<EditorCommandViewModel>(provider.GetRequiredService<Lumiva::Services::ICommonServices>());
  });
}

void EditorCommandViewModel::Apply() {
  // The bar travels with the message as its sender, so a shared_ptr must already own it when this
  // runs.
  auto self = std::static_pointer_cast<EditorCommandViewModel>(shared_from_this());
  MessageService()->Send<EditorCommandViewModel, IEditorCommand>(self, EditorApplyEvent, editorCommands_[1]);
}

void EditorCommandViewModel::Cancel() {
  auto self = std::static_pointer_cast<EditorCommandViewModel>(shared_from_this());
  MessageService()->Send<EditorCommandViewModel, IEditorCommand>(self, EditorCancelEvent, editorCommands_[0]);
}

}  // namespace LumivaPro::Editor
