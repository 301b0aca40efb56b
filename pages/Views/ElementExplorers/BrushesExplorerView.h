#pragma once

#include <memory>
#include <vector>

#include "catalogues/explorers/BrushesExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ContainerHooks.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/RadioButton.h"
#include "shell/controls/ExpandableListViewV2.h"

namespace LumivaPro::Views::ElementExplorers {

// The brush stamps, one expandable list per category, with the eraser and a button for a new
// empty layer. One stamp shows selected across all the lists: a pick clears the list holding the
// stamp picked before. The lists are looked up in the realised containers at each pick and erase,
// since the category list makes new ones whenever its categories change.
class BrushesExplorerView
    : public ExplorerListView<BrushesExplorerView, Lumiva::ViewModels::ItemsExplorers::BrushesExplorerViewModel>,
      public Platform::Runtime::INotifyPropertyChanged {
 public:
  using CategoryList = std::shared_ptr<LumivaPro::CustomControl::ExpandableListViewV2>;

  static std::shared_ptr<BrushesExplorerView> Create();

  // The stamp picked last; writing it picks, through the explorer, whatever it holds.
  const Platform::Runtime::Value& SelectedItem() const noexcept { return selectedItem_; }
  void SelectedItem(Platform::Runtime::Value value);
  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

  const std::shared_ptr<Platform::UI::RadioButton>& EraseButton() const noexcept { return eraseButton_; }
  const std::shared_ptr<Platform::UI::Button>& AddLayerButton() const noexcept { return addLayerButton_; }
  // The category lists found at the last pick or erase, in category order.
  const std::vector<CategoryList>& CategoryLists() const noexcept { return categoryLists_; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;

 private:
  // Gives each realised category list its stamps and hooks its clicks.
  void SyncStampLists();
  void FindCategoryLists();
  // Clears the selection of the first list whose selected stamp is `stamp`.
  void ClearListHolding(const Platform::Runtime::Value& stamp);
  void EraseButton_Checked();

  Platform::Runtime::Value selectedItem_;
  PropertyChangedEvent propertyChanged_;
  std::shared_ptr<Platform::UI::RadioButton> eraseButton_;
  std::shared_ptr<Platform::UI::Button> addLayerButton_;
  std::vector<CategoryList> categoryLists_;
  ContainerHooks stampClicks_;
  Platform::Runtime::EventToken eraseChecked_{}, addLayerClick_{};
};

}  // namespace LumivaPro::Views::ElementExplorers
