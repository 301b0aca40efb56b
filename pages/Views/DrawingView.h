#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/core/UserControl.h"

namespace Inkora {
class SwapChainPanel;
}
namespace LumivaPro::Editor::Workspace {
class DrawingViewModel;
}
namespace Platform::UI {
class CompositeTransform;
class Grid;
class KeyEventArgs;
class PointerRoutedEventArgs;
class SwapChainPanel;
class Window;
}  // namespace Platform::UI

namespace LumivaPro::Views {

class GroupSpriteView;
class NewTransformSpriteView;
class SpritesItemsControl;

// The editor's canvas: the engine presents on its swap-chain panel, one overlay per sprite lies
// over it, and taps, window keys and size changes reach the canvas view model and the document.
// While loaded, every frame draws and moves each loaded transform frame to follow its sprite.
class DrawingView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Editor::Workspace::DrawingViewModel;
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  static constexpr const char* Address = "ms-appx:///Views/DrawingView.xaml";

  static std::shared_ptr<DrawingView> Create();
  DrawingView();
  ~DrawingView() override;

  // Also the view's data context. The engine is bound to this view's panel once per view model.
  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  void StopCompositionTargetRendering();
  void SetSwapChainCompositeTransform();

  // The transform frames the per-frame update moves, in the order they loaded.
  const std::vector<std::shared_ptr<NewTransformSpriteView>>& RegisteredFrames() const { return frames_; }
  // What the engine presents on.
  const std::shared_ptr<Inkora::SwapChainPanel>& FrameSurface() const { return surface_; }
  const std::shared_ptr<Platform::UI::Grid>& ImageAreaGrid() const { return imageArea_; }
  const std::shared_ptr<Platform::UI::Grid>& SwapChainParentGrid() const { return parentGrid_; }
  const std::shared_ptr<SpritesItemsControl>& Sprites() const { return items_; }
  const std::shared_ptr<GroupSpriteView>& GroupView() const { return groupView_; }

  // ---- handlers ----
  void DrawingView_SizeChanged();
  void CoreWindow_KeyDown(const Sender& sender, Platform::UI::KeyEventArgs& args);
  void CompositionTarget_Rendering();
  void NewTransformSpriteView_Loaded(const Sender& sender, const Platform::UI::RoutedEventArgs& args);
  void SwapChainParentGrid_PointerPressed(const Sender& sender, Platform::UI::PointerRoutedEventArgs& args);
  void SwapChainParentGrid_PointerMoved(const Sender& sender, Platform::UI::PointerRoutedEventArgs& args);
  void SwapChainParentGrid_PointerReleased(const Sender& sender, Platform::UI::PointerRoutedEventArgs& args);

 protected:
  void OnTapped(Platform::UI::TappedRoutedEventArgs& args) override;
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void OnViewModelChanged();
  // Binds the engine to this view's panel, once per view model.
  void SetUpEngine();
  void Unregister(const NewTransformSpriteView* frame);

  std::shared_ptr<Inkora::SwapChainPanel> surface_;
  std::shared_ptr<Platform::UI::SwapChainPanel> mainSwapChain_;
  std::shared_ptr<Platform::UI::Grid> imageArea_, parentGrid_;
  std::shared_ptr<Platform::UI::CompositeTransform> parentTransform_;
  std::shared_ptr<SpritesItemsControl> items_;
  std::shared_ptr<GroupSpriteView> groupView_;
  std::vector<std::shared_ptr<NewTransformSpriteView>> frames_;
  // Each registered frame's Unloaded, in the order of frames_.
  std::vector<Platform::Runtime::EventToken> frameUnloads_;
  std::weak_ptr<ViewModel_t> engineSetUpFor_;
  // The window whose frames and keys this view follows while loaded.
  std::weak_ptr<Platform::UI::Window> window_;
  Platform::Runtime::EventToken rendering_{}, keyDown_{};
  bool renders_ = false, hearsKeys_ = false;
};

}  // namespace LumivaPro::Views
