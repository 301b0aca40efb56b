#pragma once

#include <memory>

#include "editor/workspace/ItemsExplorerViewModel.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class ContentControl;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// The side panel's host of the current explorer: ExplorerControl shows the host's explorer through
// the explorer template selector, one template per explorer class holding that explorer's view,
// and is enabled by the host's Enable. A switch of explorer shows a new view and unloads the old.
// AvailableWidth and AvailableHeight are the room the page gives the explorers.
class ItemsExplorerView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = LumivaPro::Editor::ItemsExplorerViewModel;

  static constexpr const char* Address = "ms-appx:///Views/ItemsExplorerView.xaml";

  static std::shared_ptr<ItemsExplorerView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  double AvailableWidth() const;
  void AvailableWidth(double value);
  double AvailableHeight() const;
  void AvailableHeight(double value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();
  static const Platform::UI::DependencyProperty& AvailableWidthProperty();
  static const Platform::UI::DependencyProperty& AvailableHeightProperty();

  const std::shared_ptr<Platform::UI::ContentControl>& ExplorerControl() const noexcept { return explorerControl_; }

 protected:
  // Bindings stop following their sources while the view is away (the element tree picks them up
  // again when it is back).
  void OnLoadedStateChanged(bool loaded) override;

 private:
  std::shared_ptr<Platform::UI::ContentControl> explorerControl_;
};

}  // namespace LumivaPro::Views
