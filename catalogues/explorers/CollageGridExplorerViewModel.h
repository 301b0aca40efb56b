#pragma once

#include <cstddef>
#include <memory>

#include "catalogues/explorers/CollageExplorerBase.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The collage-grid tool's explorer: the content network's new grids, then the packaged ones.
class CollageGridExplorerViewModel : public CollageExplorerBase {
 public:
  // A grid list larger than this is refused unread.
  static constexpr std::size_t MaxGridListBytes = 4 * 1024 * 1024;

  CollageGridExplorerViewModel() : CollageExplorerBase(LumivaPro::Editor::ToolKind::CollageGridToolModel) {}

  // Takes the photo, then lists the grids.
  Task Init();
  // Appends the new grids, when the content network gives them, then the packaged categories.
  Task GetCollageGrids();
  void SetCollage(DetailPtr detail) { StartSelection(std::move(detail)); }

 protected:
  Task InternalLoadAsync() override { return Init(); }

 private:
  std::shared_ptr<CollageGridExplorerViewModel> Self();
  // The "New Grids" category, or none, logged once, when the content network gives no list.
  static Platform::Threading::Task<CategoryPtr> NewGridsAsync();
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
