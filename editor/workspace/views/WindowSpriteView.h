#pragma once

#include <memory>

#include "editor/workspace/views/LayoutFollower.h"
#include "editor/workspace/views/TransformSpriteViewBase.h"

namespace Platform::UI {
class Path;
class Rectangle;
}  // namespace Platform::UI
namespace LumivaPro::Editor {
class WindowSpriteViewModel;
}

namespace LumivaPro::Views {

// The overlay of one template window: its outline (a rounded rectangle or a polygon, whichever
// the window is), thick while the window is the selected sprite; a drag inside it pans the photo
// within the window, which itself never moves. Each layout pass tells the sprite where the view
// stands on the swap chain and renders its layer there.
class WindowSpriteView : public TransformSpriteViewBase {
 public:
  using Sprite = std::shared_ptr<Editor::WindowSpriteViewModel>;

  static constexpr const char* Address = "ms-appx:///Views/WindowSpriteView.xaml";

  static std::shared_ptr<WindowSpriteView> Create();
  WindowSpriteView() = default;

  Sprite ViewModel() const;
  void ViewModel(Sprite value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  const std::shared_ptr<Platform::UI::Rectangle>& SpriteRectangle() const { return rectangle_; }
  const std::shared_ptr<Platform::UI::Path>& SpritePath() const { return path_; }

  // The rectangle's canvas offsets on the swap chain's grid.
  Platform::UI::Point GetTransformToVisual() const;
  void OnRender(Platform::UI::Point point);

  // ---- handlers ----
  void WindowSpriteView_LayoutUpdated();
  // Raised by both outlines.
  void SpriteRectangle_OnManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);

 protected:
  // No handles: nothing to resize.
  void OnHandleStep(Handle, Platform::UI::Point) override {}
  void MoveEdge(Edge, double) override {}

 private:
  std::shared_ptr<Platform::UI::Rectangle> rectangle_;
  std::shared_ptr<Platform::UI::Path> path_;
  LayoutFollower layout_;
};

}  // namespace LumivaPro::Views
