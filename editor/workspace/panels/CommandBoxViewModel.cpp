/*
 * Sends a picked command to the editor over the message bus with the box itself as sender, and
 * keeps no record of the choice.
 */
#include "editor/workspace/panels/CommandBoxViewModel.h"

#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

CommandBoxViewModel::CommandBoxViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)) {}

CommandBoxViewModel::~CommandBoxViewModel() = default;

void CommandBoxViewModel::ProvideServices() {
  ServiceRegistrations::Provide<CommandBoxViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<CommandBoxViewModel>(provider.GetRequiredService<Lumiva::Services::ICommonServices>());
  });
}

void CommandBoxViewModel::HandleCommand(const Command& command) {
  // Taking a shared pointer to itself only works when a shared_ptr already owns the box, as with
  // the factory above.
  auto self = std::static_pointer_cast<CommandBoxViewModel>(shared_from_this());
  MessageService()->Send<CommandBoxViewModel, ICommand>(self, CommandSelectedEvent, command);
}

}  // namespace LumivaPro::Editor
