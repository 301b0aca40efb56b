#pragma once

#include <memory>

#include "editor/workspace/ToolBoxViewModel.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"

namespace LumivaPro::Views {

// The editor's tool box: the selectable tools and the toggle tools in two lists, each showing the
// selected tool when it holds it. A click selects the clicked tool through the view model.
class ToolBoxView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = LumivaPro::Editor::ToolBoxViewModel;

  static std::shared_ptr<ToolBoxView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  const std::shared_ptr<Platform::UI::ListView>& ToolsListView() const noexcept { return tools_; }
  const std::shared_ptr<Platform::UI::ListView>& ToggleToolsListView() const noexcept { return toggles_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void Tools_ItemClick(const Platform::Runtime::Value& item);
  // Follows the view model's SelectedTool while loaded.
  void WatchViewModel();
  void ShowSelectedTool();

  std::shared_ptr<Platform::UI::ListView> tools_;
  std::shared_ptr<Platform::UI::ListView> toggles_;
  ViewHooks hooks_;
  ViewHooks modelHooks_;
  bool loaded_ = false;
};

}  // namespace LumivaPro::Views
