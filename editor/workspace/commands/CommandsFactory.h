#pragma once

#include <memory>
#include <vector>

#include "editor/workspace/commands/ICommand.h"

namespace LumivaPro::Editor {

class CommandsFactory final {
 public:
  // The seventeen commands, resolved from the service locator on the first call and kept for the
  // process, in the order the command boxes search them.
  static const std::vector<std::shared_ptr<ICommand>>& GetAllCommands();

  // Supplies the commands' singleton rows and hands the sprite configuration this factory.
  static void ProvideServices();
};

}  // namespace LumivaPro::Editor
