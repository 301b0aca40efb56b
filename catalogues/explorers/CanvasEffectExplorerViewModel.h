#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalogues/models/CanvasEffectItem.h"
#include "editor/workspace/ICanvasEffectExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The canvas face-effect tool's explorer: five face regions over the start photo, a shuffle that
// asks for the last region again, and the results the tool made while the explorer lives.
class CanvasEffectExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase,
                                      public LumivaPro::Explorers::ICanvasEffectExplorer {
 public:
  using Item = Lumiva::Models::ExplorerDataModels::CanvasEffectItem;
  using ItemList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<Item>>>;
  using Task = Platform::Threading::Task<void>;

  CanvasEffectExplorerViewModel();

  const ItemList& CanvasItems() const { return canvasItems_; }
  void CanvasItems(ItemList value);
  const ItemList& Recents() const { return recents_; }
  void Recents(ItemList value);
  const std::shared_ptr<IO::VFile>& SourceFile() const { return sourceFile_; }

  void InitCanvas() override;
  void AddToRecents(std::shared_ptr<IO::VFile> image, std::vector<std::int32_t> coordinates, float scale) override;
  // Without a start photo (or a result's picture) nothing is handed over and the log says so once.
  Task OnCanvasItemSelected(std::shared_ptr<Item> item);
  Task OnShuffleClick();
  Task OnRecentItemSelected(std::shared_ptr<Item> item);

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<CanvasEffectExplorerViewModel> Self();
  Task HandOverRegion();

  ItemList canvasItems_;
  ItemList recents_;
  std::shared_ptr<IO::VFile> sourceFile_;
  LumivaPro::Editor::CanvasMatchType region_ = LumivaPro::Editor::CanvasMatchType::half_face_left;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
