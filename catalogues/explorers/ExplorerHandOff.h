#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "editor/document/GroupResource.h"
#include "editor/document/ResourceContext.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/threading/AsyncSemaphore.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {
class VFile;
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
  // Logs that a pick ended without the file its layer needs.
  static void LogNoFile(std::string_view what);

  // Gives back the permit of a pick that took one from `gate`, however the pick ends; picks that
  // share a gate run one after another.
  class Permit {
   public:
    explicit Permit(std::shared_ptr<Platform::Threading::AsyncSemaphore> gate) : gate_(std::move(gate)) {}
    ~Permit() { gate_->Release(); }
    Permit(const Permit&) = delete;
    Permit& operator=(const Permit&) = delete;

   private:
    std::shared_ptr<Platform::Threading::AsyncSemaphore> gate_;
  };
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
