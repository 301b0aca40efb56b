/*
 * Keeps one provider for the whole process and calls it anew on every lookup, so no list of
 * commands is cached here. Lookups before registration throw.
 */
#include "editor/document/ICommandItem.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Editor {
namespace {
Platform::Runtime::GlobalSlot<CommandItemsProvider> provider;
}  // namespace

void RegisterCommandItemsProvider(CommandItemsProvider value) { provider.Set(std::move(value)); }

CommandItems AllCommandItems() {
  auto registered = provider.Get();
  if (!registered) {
    throw Platform::Runtime::InvalidOperationException(
        "The editor's commands are not registered: the workspace registers them before commands are looked up.");
  }
  return registered();
}

}  // namespace LumivaPro::Editor
