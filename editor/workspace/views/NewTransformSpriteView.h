#pragma once

#include <memory>

#include "editor/workspace/FrameGeometry.h"
#include "editor/workspace/views/TransformSpriteViewBase.h"
#include "platform/runtime/Event.h"

namespace Platform::UI {
class CompositeTransform;
class ContentControl;
class DoubleTappedRoutedEventArgs;
class Grid;
}  // namespace Platform::UI

namespace LumivaPro::Editor {
class SpritesModel;
class TransformSpriteBase;
}  // namespace LumivaPro::Editor

namespace LumivaPro::Views {

// The on-canvas frame of one transformable sprite: its body moves, pinches and turns the sprite,
// eight handles resize it (corners keep the aspect), a rotate handle turns it, and an align
// handle is given meaning by a derived frame. Every change goes straight into the sprite,
// is mirrored to the rest of a multi-selection, and ends with the sprite's layer rendered at
// the frame's centre. Without a marked swap-chain host above it the frame renders nothing.
class CameraControlView;

class NewTransformSpriteView : public TransformSpriteViewBase {
 public:
  using Sprite = std::shared_ptr<Editor::TransformSpriteBase>;

  static constexpr const char* Address = "ms-appx:///Views/NewTransformSpriteView.xaml";

  static std::shared_ptr<NewTransformSpriteView> Create();
  NewTransformSpriteView() = default;

  Sprite ViewModel() const;
  void ViewModel(Sprite value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();
  const std::shared_ptr<Editor::SpritesModel>& SpritesModel() const { return spritesModel_; }
  void SpritesModel(std::shared_ptr<Editor::SpritesModel> value) { spritesModel_ = std::move(value); }
  double Radian() const;
  const std::shared_ptr<Platform::UI::ContentControl>& AdvancedContentControl() const { return advancedContent_; }
  const std::shared_ptr<Platform::UI::Grid>& SpriteGrid() const { return spriteGrid_; }
  // The crop frame in the body, shown while the sprite is cropped.
  const std::shared_ptr<CameraControlView>& CropControl() const { return cropControl_; }
  // The swap chain's grid, while the frame is loaded under one.
  const std::shared_ptr<Platform::UI::FrameworkElement>& MainSwapChainGrid() const { return mainSwapChainGrid_; }

  // Once per displayed frame: where the frame stands on the swap chain, the corner points, and
  // the sprite's layer rendered there.
  void UpdateSpriteView();
  virtual void OnAlign(double dx);
  virtual void OnDoubleTapped(Platform::UI::DoubleTappedRoutedEventArgs& e);
  virtual void OnRender(Platform::UI::Point point);
  void OnManipulation(Platform::UI::Point centre, float rotation, float widthLoss, float heightLoss);
  // The box centre in the swap-chain grid's coordinates.
  Platform::UI::Point GetTransformToVisual() const;
  void CalculateLastPoint();

  // ---- handlers the markup names ----
  void Move_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void SpriteGrid_PointerMoved(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  void SpriteGrid_DoubleTapped(const Sender& sender, Platform::UI::DoubleTappedRoutedEventArgs& e);
  void Rotate_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void Align_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);

 protected:
  // Loads the markup into `view` and wires its load and unload.
  static void Initialise(const std::shared_ptr<NewTransformSpriteView>& view);
  void OnHandleStep(Handle handle, Platform::UI::Point position) override;
  void MoveEdge(Edge edge, double d) override;
  virtual void OnViewLoaded();
  virtual void OnViewUnloaded();
  void ApplyRotation() override;

 private:
  // Places the frame and renders it there; `corners` also recomputes the corner points.
  void Render(bool corners = false);
  // Where the frame stands on the swap chain, on the view and on the sprite.
  void Place(Editor::TransformSpriteBase& sprite, Platform::UI::Point centre);

  std::shared_ptr<Editor::SpritesModel> spritesModel_;
  std::shared_ptr<Platform::UI::Grid> spriteGrid_;
  std::shared_ptr<Platform::UI::ContentControl> advancedContent_;
  std::shared_ptr<CameraControlView> cropControl_;
  std::shared_ptr<Platform::UI::CompositeTransform> transform_;
  std::shared_ptr<Platform::UI::FrameworkElement> rotate_, align_;
  std::shared_ptr<Platform::UI::FrameworkElement> mainSwapChainGrid_;
  Platform::Runtime::EventToken entered_, exited_, layoutUpdated_;
  Platform::UI::Point placedAt_;
  bool attached_ = false, placed_ = false;
};

}  // namespace LumivaPro::Views
