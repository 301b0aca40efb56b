#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LumivaPro::Editor {

// A command of the editor's command boxes as the sprite configuration sees it: the workspace's
// commands derive from it, and ItemTitle is the name the configuration lists them by.
class ICommandItem {
 public:
  virtual ~ICommandItem() = default;
  virtual std::string ItemTitle() const = 0;
};

using CommandItems = std::vector<std::shared_ptr<ICommandItem>>;
// Every command of the editor, in the commands factory's order.
using CommandItemsProvider = std::function<CommandItems()>;

// The workspace registers its commands factory here; an empty provider takes it away.
void RegisterCommandItemsProvider(CommandItemsProvider provider);
// Fails with an invalid-operation error while none is registered.
CommandItems AllCommandItems();

}  // namespace LumivaPro::Editor
