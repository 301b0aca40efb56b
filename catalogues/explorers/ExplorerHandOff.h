#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/GroupResource.h"
#include "editor/document/ResourceContext.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::AppManager::Recents {
class RecentItemData;
}

namespace Lumiva::ViewModels::ItemsExplorers {

// What every explorer's click does at its end: the records of one pick go to the editor as one
// group, and a pick that found no file hands nothing over and says so once in the log.
class ExplorerHandOff final {
 public:
  using Record = std::shared_ptr<EditorStartedContext::ResourceItems::ResourceContext>;
  using Handler = LumivaPro::Explorers::ItemExplorerViewModelBase::ItemSelected;

  // A record of `file` for the tool `tool`, with a new group id and an "Opacity" of 100 first in
  // its settings.
  static Record NewRecord(std::shared_ptr<IO::VFile> file, LumivaPro::Editor::ToolKind tool,
                          LumivaPro::Editor::ResourceItemType kind);
  // Awaits `handler` with one group of `records`; none set takes nothing.
  static Platform::Threading::Task<void> HandOver(const Handler& handler, std::vector<Record> records);
  // The file of the first StaticPhoto record of `start`, or none.
  static std::shared_ptr<IO::VFile> FirstStaticPhoto(const std::shared_ptr<LumivaPro::Editor::GroupResource>& start);
  // A click flow that a setter started: awaits `pick`, then runs `clear` however it ended; a
  // failure then reaches the application's handler once.
  static Platform::Threading::FireAndForget RunClickFlow(Platform::Threading::Task<void> pick, std::function<void()> clear);
  // Logs that a pick ended without the file its layer needs.
  static void LogNoFile(std::string_view what);
  // The shared downloader's file of `url`; none, and logged as `what`'s download, when it gave
  // none. No downloader registered is an invalid-operation error.
  static Platform::Threading::Task<std::shared_ptr<IO::VFile>> Download(std::string url, std::string what);
  // The file of a recent item; none, and logged as `what`'s file, when the recents have no store
  // or the file is gone.
  static Platform::Threading::Task<std::shared_ptr<IO::VFile>> RecentFile(
      std::shared_ptr<AppManager::Recents::RecentItemData> item, std::string what);
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
