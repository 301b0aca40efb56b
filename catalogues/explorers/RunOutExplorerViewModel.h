#pragma once

#include <memory>

#include "catalogues/models/RunOutItem.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The run-out tool's explorer: five fixed kinds of stretch over the start photo.
class RunOutExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using Item = Lumiva::Models::ExplorerDataModels::RunOutItem;
  using ItemList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Item>>>;
  using Task = Platform::Threading::Task<void>;

  const ItemList& RunOutItems() const { return items_; }
  void RunOutItems(ItemList value);
  const std::shared_ptr<IO::VFile>& SourceFile() const { return sourceFile_; }

  void InitRunOut();
  // Without a start photo nothing is handed over and the log says so once.
  Task OnRunoutItemSelected(std::shared_ptr<Item> item);

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<RunOutExplorerViewModel> Self();

  ItemList items_;
  std::shared_ptr<IO::VFile> sourceFile_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
