#pragma once

#include <memory>

#include "editor/document/CollageCategory.h"
#include "editor/document/CollageDetail.h"
#include "editor/document/ToolKind.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::ViewModels::ItemsExplorers {

// What the collage-grid and collage-template explorers share: categories of layouts for the
// photo the collage was started with, and a pick that hands the layout over with that photo.
class CollageExplorerBase : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using CategoryPtr = std::shared_ptr<LumivaPro::Editor::CollageCategory>;
  using CategoryList = std::shared_ptr<Platform::Runtime::ObservableCollection<CategoryPtr>>;
  using DetailPtr = std::shared_ptr<LumivaPro::Editor::CollageDetail>;
  using Task = Platform::Threading::Task<void>;

  const CategoryList& CollageItems() const { return collageItems_; }
  void CollageItems(CategoryList value);
  const DetailPtr& SelectedItem() const { return selectedItem_; }
  // Every layout starts a pick, the same one again included; none is only stored.
  void SelectedItem(DetailPtr value);

 protected:
  explicit CollageExplorerBase(LumivaPro::Editor::ToolKind tool) : tool_(tool) {}

  // Takes the collage photo from the second start record; without one the load fails clearly.
  void TakeSourceFile();
  // The pick as a flow of its own: its failure reaches the application's handler, after the
  // indicator is gone and the selection cleared.
  void StartSelection(DetailPtr detail);
  Task OnItemSelected(DetailPtr detail);

 private:
  std::shared_ptr<CollageExplorerBase> Self();

  const LumivaPro::Editor::ToolKind tool_;
  CategoryList collageItems_;
  DetailPtr selectedItem_;
  std::shared_ptr<IO::VFile> sourceFile_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
