#pragma once

#include <memory>

#include "editor/workspace/views/LayoutFollower.h"
#include "editor/workspace/views/SpriteViewBase.h"

namespace Platform::UI {
class CompositeTransform;
class FrameworkElement;
class Grid;
class ManipulationDeltaRoutedEventArgs;
class PointerRoutedEventArgs;
}  // namespace Platform::UI
namespace LumivaPro::Editor {
class StaticSpriteViewModel;
}

namespace LumivaPro::Views {

// The overlay of a sprite without a frame (brush, magic, polygon, run-out, style transfer): it
// reports the pointer to its sprite, keeps the sprite's layer at the view's centre on the swap
// chain after every layout pass, and carries a handle whose drag it hands to the sprite (the
// run-out's radial centre). Without a swap-chain host above it, it renders nothing.
class StaticSpriteView : public SpriteViewBase {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;
  using Sprite = std::shared_ptr<Editor::StaticSpriteViewModel>;

  // Shared with the brush view, so it names neither class.
  static constexpr const char* Address = "ms-appx:///Views/StaticSpriteView.xaml";

  static std::shared_ptr<StaticSpriteView> Create();
  StaticSpriteView() = default;

  Sprite ViewModel() const;
  void ViewModel(Sprite value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  const std::shared_ptr<Platform::UI::Grid>& MainGrid() const { return mainGrid_; }
  const std::shared_ptr<Platform::UI::CompositeTransform>& ComTransform() const { return comTransform_; }
  // The handle and its transform.
  const std::shared_ptr<Platform::UI::FrameworkElement>& Pricel() const { return pricel_; }
  const std::shared_ptr<Platform::UI::CompositeTransform>& EllipseTransform() const { return ellipse_; }

  // The grid that hosts the swap chain: the nearest marked ancestor; none while not loaded under one.
  const std::shared_ptr<Platform::UI::FrameworkElement>& GetMainSwapChainGrid() const { return layout_.Host(); }
  // The view's centre on that grid.
  Platform::UI::Point GetTransformToVisualOnSwapChain() const;
  virtual void OnRender(Platform::UI::Point point);

  // ---- handlers ----
  void StaticSpriteView_Loaded();
  void StaticSpriteView_LayoutUpdated();
  void Ellipse_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);

 protected:
  // Loads the shared markup into `view` and wires its load and layout.
  static void Initialise(const std::shared_ptr<StaticSpriteView>& view);

  void OnPointerEntered(Platform::UI::PointerRoutedEventArgs& args) override;
  void OnPointerExited(Platform::UI::PointerRoutedEventArgs& args) override;
  void OnPointerMoved(Platform::UI::PointerRoutedEventArgs& args) override;
  void OnPointerPressed(Platform::UI::PointerRoutedEventArgs& args) override;

 private:
  // Where the pointer is, relative to the view, goes to the sprite.
  void ReportPointer(const Platform::UI::PointerRoutedEventArgs& args);

  std::shared_ptr<Platform::UI::Grid> mainGrid_;
  std::shared_ptr<Platform::UI::CompositeTransform> comTransform_;
  std::shared_ptr<Platform::UI::FrameworkElement> pricel_;
  std::shared_ptr<Platform::UI::CompositeTransform> ellipse_;
  LayoutFollower layout_;
};

}  // namespace LumivaPro::Views
