#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/navigation/Page.h"

namespace Platform::Runtime {
class ServiceProvider;
}
namespace Platform::UI {
class ButtonBase;
class SplitView;
}  // namespace Platform::UI
namespace LumivaPro::Editor {
class EditorViewModel;
}
namespace LumivaPro {
class ServiceLocator;
}
namespace LumivaPro::CustomControl {
class VectorResource;
}

namespace LumivaPro::Views {

class DrawingView;
class LayerView;
class ToolBoxView;

// The page that hosts one editor. Its arrival with a start context opens a service scope of its
// own, from which every editor service of the visit comes; its unloading disposes exactly that
// scope, which may no longer be the current one once the next editor page has arrived.
class SinglePaneEditorView : public Platform::UI::Page {
 public:
  using ViewModel_t = Editor::EditorViewModel;
  using Scope_t = std::shared_ptr<Platform::Runtime::ServiceProvider>;

  static constexpr const char* Address = "ms-appx:///Views/SinglePaneEditorView.xaml";

  static std::shared_ptr<SinglePaneEditorView> Create();
  ~SinglePaneEditorView() override;

  // The editor of this visit; none when the page arrived without a start context.
  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // The scope this page made on arrival; null before, without a context and after its unloading.
  const Scope_t& Scope() const noexcept { return scope_; }

  // Leaves for a new start screen without growing the back stack.
  void CloseEditor();

  const std::shared_ptr<DrawingView>& DrawingControl() const noexcept { return drawingControl_; }
  const std::shared_ptr<LayerView>& Layers() const noexcept { return layerView_; }
  const std::shared_ptr<ToolBoxView>& ToolBox() const noexcept { return toolBox_; }
  const std::shared_ptr<Platform::UI::SplitView>& LayerModelSplitView() const noexcept { return layerSplitView_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& LayerModelSplitButton() const noexcept { return layerSplitButton_; }
  const std::shared_ptr<CustomControl::VectorResource>& LayerModelSplitButtonName() const noexcept { return layerSplitIcon_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& ExplorerSplitButton() const noexcept { return explorerSplitButton_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& EditorCloseButton() const noexcept { return closeButton_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& EditorSaveButton() const noexcept { return saveButton_; }

  // ---- handlers ----
  void LayerModelSplitButton_Click();
  void ExplorerSplitButton_Click();

 protected:
  void OnNavigatedTo(const Platform::UI::NavigationEventArgs& args) override;
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void OnViewModelChanged();
  void SinglePaneEditorView_Loaded();
  void SinglePaneEditorView_Unloaded();
  // Starts the editor once per page, when the page is loaded and the canvas has had its first fit:
  // the starting sprites are sized at the fitted scale.
  void Page_Loaded();
  void DisposeOwnScope();

  Scope_t scope_;
  // The locator the scope was made by, to give it back to.
  std::weak_ptr<ServiceLocator> locator_;
  bool attached_ = false;
  bool canvasFitted_ = false;
  bool started_ = false;
  bool leftWithoutContext_ = false;

  std::shared_ptr<DrawingView> drawingControl_;
  std::shared_ptr<LayerView> layerView_;
  std::shared_ptr<ToolBoxView> toolBox_;
  std::shared_ptr<Platform::UI::SplitView> layerSplitView_;
  std::shared_ptr<CustomControl::VectorResource> layerSplitIcon_;
  std::shared_ptr<Platform::UI::ButtonBase> layerSplitButton_, explorerSplitButton_, closeButton_, saveButton_;
  Platform::Runtime::EventToken layerSplitToken_{}, explorerSplitToken_{};
};

}  // namespace LumivaPro::Views
