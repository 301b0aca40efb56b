#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogues/models/SketchModel.h"
#include "editor/document/GroupResource.h"
#include "editor/document/SketchType.h"
#include "editor/workspace/ISketchExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/AsyncSemaphore.h"
#include "platform/threading/Task.h"
#include "shell/recents/RecentItemData.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The sketch tool's explorer: the style tiles, the recent sketches and the packaged drawings. A
// style click has the AI service draw the photo as a sketch once per photo change and hands one or
// two sketch layers; a drawing or a recent sketch is handed as it is.
class SketchExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase,
                                public LumivaPro::Explorers::ISketchExplorer {
 public:
  using Model = Lumiva::Models::ExplorerDataModels::SketchModel;
  using ModelList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Model>>>;
  using RecentList = std::shared_ptr<
      Platform::Runtime::ObservableCollection<std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData>>>;
  using AddressList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>>;
  using File = std::shared_ptr<IO::VFile>;
  using Group = std::shared_ptr<LumivaPro::Editor::GroupResource>;
  using Task = Platform::Threading::Task<void>;

  // The packaged drawings, in the order they are listed.
  static const std::vector<std::string>& PackagedSketches();

  const ModelList& SketchItems() const { return sketchItems_; }
  void SketchItems(ModelList value);
  const RecentList& RecentsSketch() const { return recentsSketch_; }
  void RecentsSketch(RecentList value);
  const AddressList& DefaultSketches() const { return defaultSketches_; }
  void DefaultSketches(AddressList value);

  File SourceImage() const override { return sourceImage_; }
  void SourceImage(File value) override;
  bool IsQuick() const override { return isQuick_; }
  void IsQuick(bool value) override { isQuick_ = value; }
  bool IsSourceImageChange() const override { return isSourceImageChange_; }
  void IsSourceImageChange(bool value) override { isSourceImageChange_ = value; }
  bool IsCommand() const override { return isCommand_; }
  void IsCommand(bool value) override { isCommand_ = value; }
  bool DefaultOrRecent() const override { return defaultOrRecent_; }
  void DefaultOrRecent(bool value) override { defaultOrRecent_ = value; }

  // The sketch the service drew last; kept until the photo changes.
  const File& SketchFile() const { return sketchFile_; }

  Task Init();
  // A style click in the editor: a new sketch only after a change of SourceImage. Clicks run one
  // after another. Every failure is logged and hands nothing; a failed request keeps the change
  // pending, so the next click asks again.
  Task ItemSelected(std::shared_ptr<Model> model);
  // A style click in a quick start: the start photo is sketched once for the explorer's life.
  Task QuickItemSelected(std::shared_ptr<Model> model);
  // A packaged drawing (only the addresses of DefaultSketches) or a recent sketch, handed as style
  // Sketch1 with DefaultOrRecent set during the hand-off; failures reach the caller.
  Task OnDefaultItemSelected(std::string address);
  Task ResentItemSelected(std::shared_ptr<Lumiva::AppManager::Recents::RecentItemData> recent);
  void Dispose() override;

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<SketchExplorerViewModel> Self();
  Task ShowRecentPhoto();
  // The photo as the service draws it: a reduced copy is sent, the photo itself is left alone. No
  // result fails it.
  Platform::Threading::Task<File> SketchRequest(File file);
  Platform::Threading::Task<Group> GetSketchGroupResource(LumivaPro::Editor::SketchType type, File file);
  Task HandOverAsIs(File file);
  using Click = Task (SketchExplorerViewModel::*)(std::shared_ptr<Model>);
  // Runs `click` once the clicks before it ended, logging its failure.
  Task OneClickAtATime(Click click, std::shared_ptr<Model> model);
  Task StyleClick(std::shared_ptr<Model> model);
  Task QuickStyleClick(std::shared_ptr<Model> model);

  ModelList sketchItems_;
  RecentList recentsSketch_;
  AddressList defaultSketches_;
  File sourceImage_;
  File sketchFile_;
  bool isQuick_ = false;
  bool isSourceImageChange_ = false;
  bool isCommand_ = false;
  bool defaultOrRecent_ = false;
  std::shared_ptr<Platform::Threading::AsyncSemaphore> clicks_ = std::make_shared<Platform::Threading::AsyncSemaphore>(1, 1);
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
