/*
 * Keeps the registered chooser in one global slot and routes picks to it, so users of Pick need no
 * null check of their own.
 */
#include "editor/workspace/IFileChooser.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "shell/LogManager.h"

namespace LumivaPro::Explorers {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IFileChooser>> currentFileChooser;
}  // namespace

std::shared_ptr<IFileChooser> IFileChooser::Current() { return currentFileChooser.Get(); }

void IFileChooser::Current(std::shared_ptr<IFileChooser> chooser) { currentFileChooser.Set(std::move(chooser)); }

Platform::Threading::Task<std::vector<IFileChooser::File>> IFileChooser::Pick(
    std::vector<std::string> fileTypes, Lumiva::AppManager::Recents::RecentItemType kind) {
  // Read once into a local, so the test and the call use the same chooser even if the registration
  // changes in between.
  auto chooser = Current();
  if (!chooser) {
    Managers::LogManager::LogError(std::make_exception_ptr(
        Platform::Runtime::InvalidOperationException("No file chooser is registered: nothing can be picked.")));
    // The same empty result as a cancelled pick.
    return Platform::Threading::TaskFactory::FromResult(std::vector<File>{});
  }
  return chooser->ChooseFile(std::move(fileTypes), kind);
}

}  // namespace LumivaPro::Explorers
