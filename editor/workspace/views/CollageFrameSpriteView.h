#pragma once

#include <memory>

#include "editor/workspace/views/LayoutFollower.h"
#include "editor/workspace/views/TransformSpriteViewBase.h"

namespace Platform::UI {
class Path;
}
namespace LumivaPro::Editor {
class CollageFrameSpriteViewModel;
}

namespace LumivaPro::Views {

// The overlay of one collage cell: its outline, thick while the cell is the selected sprite; a
// drag inside it pans the photo within the cell, which itself never moves. Each layout pass tells
// the sprite where its outline stands on the swap chain and moves its layers there.
class CollageFrameSpriteView : public TransformSpriteViewBase {
 public:
  using Sprite = std::shared_ptr<Editor::CollageFrameSpriteViewModel>;

  static constexpr const char* Address = "ms-appx:///Views/CollageFrameSpriteView.xaml";

  static std::shared_ptr<CollageFrameSpriteView> Create();
  CollageFrameSpriteView() = default;

  Sprite ViewModel() const;
  void ViewModel(Sprite value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  const std::shared_ptr<Platform::UI::Path>& SpritePath() const { return path_; }

  // The outline's canvas offsets (the sprite's CanvasLeft and CanvasTop) on the swap chain's grid.
  Platform::UI::Point GetTransformToVisual() const;
  void OnRender(Platform::UI::Point point);

  // ---- handlers ----
  void TransformSpriteView_LayoutUpdated();
  void FramePath_OnManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);

 protected:
  // No handles: nothing to resize.
  void OnHandleStep(Handle, Platform::UI::Point) override {}
  void MoveEdge(Edge, double) override {}

 private:
  std::shared_ptr<Platform::UI::Path> path_;
  LayoutFollower layout_;
};

}  // namespace LumivaPro::Views
