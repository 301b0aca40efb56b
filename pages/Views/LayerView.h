#pragma once

#include <memory>
#include <vector>

#include "editor/workspace/panels/LayerViewModel.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/TreeView.h"

namespace LumivaPro::Editor {
class SpriteViewModelBase;
}

namespace LumivaPro::Views {

// The layer list: a row per group of the document, top first, and below a titled group its
// sprites while it is expanded. A row invoked makes its sprite or group current, or with Control
// held adds its sprite to the selection or takes it out. Rows are never dragged: the list's order
// changes only through the layer commands, which keep the engine's layers in step.
class LayerView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = LumivaPro::Editor::LayerViewModel;
  using Sprite = std::shared_ptr<Editor::SpriteViewModelBase>;

  static std::shared_ptr<LayerView> Create();

  // Also the view's data context.
  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  const std::shared_ptr<Platform::UI::TreeView>& BaseTreeView() const noexcept { return tree_; }

  void SelectOrDeselectSprite(const Sprite& sprite);
  // Control held on the current window, exactly: a lock key's state does not count.
  static bool CtrlPressed();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void OnViewModelChanged();
  void LayersList_ItemInvoked(const Platform::Runtime::Value& invoked);
  void TreeViewItem_Tapped(const Platform::Runtime::Value& invoked);
  void BaseListView_OnDragItemsCompleted();
  void LayerView_Unloaded();
  // Follows the document's groups and their sprites while loaded.
  void WatchGroups();
  // The tree's nodes for the groups as they are now; nodes of rows that stay are kept, so they
  // keep their expansion.
  void ShowGroups();

  std::shared_ptr<Platform::UI::TreeView> tree_;
  // What groupHooks_ listens to, kept alive until they are unhooked (so declared before them).
  std::vector<std::shared_ptr<Platform::Runtime::Object>> watched_;
  ViewHooks hooks_;
  ViewHooks groupHooks_;
  bool loaded_ = false;
};

}  // namespace LumivaPro::Views
