#pragma once

#include <memory>

#include "editor/workspace/ICanvasExplorer.h"
#include "editor/workspace/Item.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The canvas tool's explorer: eleven canvas sizes for social-network posts, stories and covers.
class CanvasExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase,
                                public LumivaPro::Explorers::ICanvasExplorer {
 public:
  using ItemPtr = std::shared_ptr<LumivaPro::Explorers::Item>;
  using ItemList = std::shared_ptr<Platform::Runtime::ObservableCollection<ItemPtr>>;
  using Task = Platform::Threading::Task<void>;

  // The photo-size button's item: the canvas tool gives its 0 × 0 size the photo's own.
  static constexpr char SourceName[] = "Source";

  CanvasExplorerViewModel() = default;

  bool IsItemsVisible() const override { return isItemsVisible_; }
  void IsItemsVisible(bool value) override;
  const ItemList& CanvasItems() const { return canvasItems_; }
  void CanvasItems(ItemList value);

  // A new list of the presets, in their order.
  void InitCanvas();
  // Hands the item's size to the canvas tool; a failing hand-off reaches the caller.
  Task OnCanvasItemSelected(ItemPtr item);

 protected:
  Task InternalLoadAsync() override;

 private:
  // The canvas tool hides the tiles in a collage editor, possibly before the first load.
  bool isItemsVisible_ = true;
  ItemList canvasItems_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
