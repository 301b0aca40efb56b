#include "editor/workspace/ExplorerRegistry.h"

#include <map>

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Explorers {

namespace {

using ExplorerEntries = std::map<std::string, ExplorerRegistry::Entry, std::less<>>;

// At namespace scope, so that a test saving every slot finds it.
Platform::Runtime::GlobalSlot<ExplorerEntries> g_explorerEntries;

Platform::Runtime::GlobalSlot<ExplorerEntries>& Entries() { return g_explorerEntries; }

}  // namespace

void ExplorerRegistry::Register(std::string className, Entry entry) {
  Entries().With([&](ExplorerEntries& entries) {
    if (entry)
      entries.insert_or_assign(std::move(className), std::move(entry));
    else
      entries.erase(className);
  });
}

bool ExplorerRegistry::Contains(std::string_view className) {
  return Entries().With([&](const ExplorerEntries& entries) { return entries.find(className) != entries.end(); });
}

std::shared_ptr<ItemExplorerViewModelBase> ExplorerRegistry::Get(std::string_view className, const Argument& argument) {
  // Run outside the slot's lock: an entry may resolve services that read the registry.
  const Entry entry = Entries().With([&](const ExplorerEntries& entries) -> Entry {
    auto found = entries.find(className);
    return found == entries.end() ? nullptr : found->second;
  });
  return entry ? entry(argument) : nullptr;
}

}  // namespace LumivaPro::Explorers
