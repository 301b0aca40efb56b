#pragma once

#include <memory>

#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/categories/Category.h"
#include "network/records/Stamp.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The brush tool's explorer: artistic brushes from the server's settings and the packaged drawing
// and dotted brushes; a pick, a new empty layer or the eraser go to the editor as a brush layer.
class BrushesExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using CategoryPtr = std::shared_ptr<Editor::Categories::Category>;
  using CategoryList = std::shared_ptr<Platform::Runtime::ObservableCollection<CategoryPtr>>;
  using StampPtr = std::shared_ptr<LumivaPro::Network::Stamp>;
  using Task = Platform::Threading::Task<void>;

  BrushesExplorerViewModel() = default;

  const CategoryList& BrushesCategory() const { return brushesCategory_; }
  void BrushesCategory(CategoryList value);

  // Artistic, drawing and dotted, each only when its list of stamps exists.
  Task GetBrushesCategoriesAsync();
  // None without settings or without their list of quick brushes.
  static CategoryPtr GetArtisticCategory();
  // None when the packaged file cannot be read.
  static Platform::Threading::Task<CategoryPtr> GetColorBrushes();
  static Platform::Threading::Task<CategoryPtr> GetDotted();

  // Hands the stamp over as a new brush layer; a cleared selection (no stamp) hands nothing.
  Task OnBrushItemSelected(StampPtr stamp);
  // A new, empty brush layer.
  Task AddNewLayer();
  // The eraser brush as a new layer.
  Task EraseBrush();

  // The eraser's stamp: a new stamp but for its size, opacity, angle, spacing, pen and category.
  static StampPtr EraserStamp();

 protected:
  Task InternalLoadAsync() override { return GetBrushesCategoriesAsync(); }

 private:
  std::shared_ptr<BrushesExplorerViewModel> Self();
  Task HandOverStamp(StampPtr stamp);

  CategoryList brushesCategory_;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
