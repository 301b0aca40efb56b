/*
 * Registers the command box commands with the service layer and gathers them into one shared list.
 * ProvideServices has to run before the first GetAllCommands, since the list is filled by asking
 * the service locator for each registered type. The provider handed to the sprite configuration
 * calls GetAllCommands only when it is itself invoked, so registering resolves nothing. A new
 * command needs an entry in both methods.
 */
#include "editor/workspace/commands/CommandsFactory.h"

#include "editor/workspace/commands/BrushCommand.h"
#include "editor/workspace/commands/CropCommand.h"
#include "editor/workspace/commands/DeleteCommand.h"
#include "editor/workspace/commands/DuplicateCommand.h"
#include "editor/workspace/commands/EraserRedoCommand.h"
#include "editor/workspace/commands/EraserResetCommand.h"
#include "editor/workspace/commands/EraserUndoCommand.h"
#include "editor/workspace/commands/GroupCommand.h"
#include "editor/workspace/commands/InvertCommand.h"
#include "editor/workspace/commands/LutEffectCommand.h"
#include "editor/workspace/commands/RedoCommand.h"
#include "editor/workspace/commands/ReplaceCommand.h"
#include "editor/workspace/commands/ResetCommand.h"
#include "editor/workspace/commands/ResetCanvasCommand.h"
#include "editor/workspace/commands/SketchCommand.h"
#include "editor/workspace/commands/UnGroupCommand.h"
#include "editor/workspace/commands/UndoCommand.h"
#include "shell/ServiceLocator.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

namespace {

// The factory lambda takes no dependencies from the provider, so TCommand must be default
// constructible.
template <class TCommand>
void ProvideCommand() {
  ServiceRegistrations::Provide<TCommand>(
      [](Platform::Runtime::IServiceProvider&) { return std::make_shared<TCommand>(); });
}

}  // namespace

const std::vector<std::shared_ptr<ICommand>>& CommandsFactory::GetAllCommands() {
  // A function-local static runs its initializer once, even when several threads arrive together.
  // If a lookup throws, the list stays unset and the next call tries again.
  static const std::vector<std::shared_ptr<ICommand>> commands = [] {
    const auto locator = ServiceLocator::Current();
    // Searches go through the list from front to back, so moving an entry changes which command is
    // met first.
    return std::vector<std::shared_ptr<ICommand>>{
        locator->GetService<GroupCommand>(),
        locator->GetService<UnGroupCommand>(),
        locator->GetService<BrushCommand>(),
        locator->GetService<DeleteCommand>(),
        locator->GetService<InvertCommand>(),
        locator->GetService<RedoCommand>(),
        locator->GetService<ResetCommand>(),
        locator->GetService<ResetCanvasCommand>(),
        locator->GetService<SketchCommand>(),
        locator->GetService<LutEffectCommand>(),
        locator->GetService<UndoCommand>(),
        locator->GetService<DuplicateCommand>(),
        locator->GetService<ReplaceCommand>(),
        locator->GetService<EraserRedoCommand>(),
        locator->GetService<EraserUndoCommand>(),
        locator->GetService<CropCommand>(),
        locator->GetService<EraserResetCommand>(),
    };
  }();
  return commands;
}

// Each type resolved in GetAllCommands is provided here; the order of these calls need not match
// the list.
void CommandsFactory::ProvideServices() {
  ProvideCommand<GroupCommand>();
  ProvideCommand<UnGroupCommand>();
  ProvideCommand<BrushCommand>();
  ProvideCommand<DeleteCommand>();
  ProvideCommand<InvertCommand>();
  ProvideCommand<RedoCommand>();
  ProvideCommand<ResetCommand>();
  ProvideCommand<ResetCanvasCommand>();
  ProvideCommand<SketchCommand>();
  ProvideCommand<LutEffectCommand>();
  ProvideCommand<UndoCommand>();
  ProvideCommand<DuplicateCommand>();
  ProvideCommand<ReplaceCommand>();
  ProvideCommand<EraserRedoCommand>();
  ProvideCommand<EraserUndoCommand>();
  ProvideCommand<CropCommand>();
  ProvideCommand<EraserResetCommand>();
  // The provider copies the shared pointers into a new CommandItems, so its caller gets the same
  // command objects but its own container.
  RegisterCommandItemsProvider([] {
    const auto& commands = GetAllCommands();
    return CommandItems(commands.begin(), commands.end());
  });
}

}  // namespace LumivaPro::Editor
