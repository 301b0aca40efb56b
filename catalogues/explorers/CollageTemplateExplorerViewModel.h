#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogues/explorers/CollageExplorerBase.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The collage-template tool's explorer: sixteen built-in layouts of polygon cells (broken shards,
// horizontal and vertical strips), held here, for the collage's photo.
class CollageTemplateExplorerViewModel : public CollageExplorerBase {
 public:
  // A layout's cells: points "x,y" in unit coordinates of the collage, blank-separated.
  using Cells = std::vector<std::string>;

  CollageTemplateExplorerViewModel();

  // Takes the photo, then lists the three categories at once.
  void Init();
  void SelectCollageItem(DetailPtr detail) { StartSelection(std::move(detail)); }

  // The tables as stored; the number in each name is its count of cells.
  const Cells Broken9, Broken6, Broken5, Broken3;
  const Cells Horizontal7, Horizontal8, Horizontal9, Horizontal10, Horizontal11, Horizontal12;
  const Cells Vertical7, Vertical8, Vertical9, Vertical10, Vertical11, Vertical12;

 protected:
  Task InternalLoadAsync() override;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
