#pragma once

#include <memory>

#include "platform/ui/core/PropertyMetadata.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class CompositeTransform;
class FrameworkElement;
class Grid;
class ManipulationCompletedRoutedEventArgs;
class ManipulationDeltaRoutedEventArgs;
class RectangleGeometry;
}  // namespace Platform::UI

namespace LumivaPro::Editor {
class ImageSpriteViewModel;
}  // namespace LumivaPro::Editor

namespace LumivaPro::Views {

class NewTransformSpriteView;

// The crop frame over an image sprite in crop mode: a cell the user drags by its body or by one
// of eight handles, with the sprite outside it dimmed. When a drag ends, the cell is written into
// the sprite as its four crop values, in the coordinates of CanvasView. The frame hosts it in its
// body, so it turns with the sprite and CanvasView's origin is the sprite's unrotated top-left.
//
// Every reset (a new sprite, a new size) puts the cell and the four values at the whole sprite,
// so a crop applied after a resize never cuts a stale rectangle.
class CameraControlView : public Platform::UI::UserControl {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  static constexpr const char* Address = "ms-appx:///Views/CameraControlView.xaml";
  // Each side of the cell at least this, in view units: the markup's minimum.
  static constexpr double MinCellSize = 20;

  static std::shared_ptr<CameraControlView> Create();
  CameraControlView();

  // Both are ancestors of the control, so they are held weakly: a strong hold from below would
  // keep the frame alive for ever. Setting the crop sprite resets the cell.
  std::shared_ptr<NewTransformSpriteView> ImageCropSprite() const { return imageCropSprite_.lock(); }
  void ImageCropSprite(const std::shared_ptr<NewTransformSpriteView>& value);
  std::shared_ptr<Platform::UI::FrameworkElement> CanvasView() const { return canvasView_.lock(); }
  void CanvasView(const std::shared_ptr<Platform::UI::FrameworkElement>& value) { canvasView_ = value; }

  // Bound to the sprite's size; a change resets the cell.
  double CroppingWidth() const;
  void CroppingWidth(double value);
  double CroppingHeight() const;
  void CroppingHeight(double value);
  static const Platform::UI::DependencyProperty& CroppingWidthProperty();
  static const Platform::UI::DependencyProperty& CroppingHeightProperty();

  const std::shared_ptr<Editor::ImageSpriteViewModel>& SpriteViewModel() const { return spriteViewModel_; }
  void SpriteViewModel(std::shared_ptr<Editor::ImageSpriteViewModel> value) { spriteViewModel_ = std::move(value); }

  const std::shared_ptr<Platform::UI::Grid>& CroppingCell() const { return croppingCell_; }
  const std::shared_ptr<Platform::UI::RectangleGeometry>& InRect() const { return inRect_; }
  const std::shared_ptr<Platform::UI::RectangleGeometry>& OutRect() const { return outRect_; }

  // Edge moves of the cell, in control units: Left and Top move that edge and keep the opposite
  // one; Right and Bottom grow the cell by the amount.
  void Left(double amount);
  void Top(double amount);
  void Right(double amount);
  void Bottom(double amount);
  // InRect follows the cell.
  void SetRectSize();
  // Writes the cell into the sprite: height, width, then the cell's origin in CanvasView.
  void UpdateCropParametrs();

  // ---- handlers the markup names ----
  void Grid_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void Grid_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void LeftUpper_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void LeftUpper_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void UpperMiddle_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void UpperMiddle_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void RightUpper_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void RightUpper_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void LeftMiddle_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void LeftMiddle_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void LeftBottom_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void LeftBottom_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void BottomMiddle_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void BottomMiddle_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void RightButtom_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void RightButtom_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);
  void RightMiddle_ManipulationDelta(const Sender& sender, Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  void RightMiddle_ManipulationCompleted(const Sender& sender, Platform::UI::ManipulationCompletedRoutedEventArgs& e);

 private:
  // Which edges a handle moves, as the handle table gives them.
  enum class CropHandle { LeftUpper, UpperMiddle, RightUpper, LeftMiddle, LeftBottom, BottomMiddle, RightButtom, RightMiddle };
  void OnHandleDelta(CropHandle handle, const Platform::UI::ManipulationDeltaRoutedEventArgs& e);
  // The cell, both rectangles and the four crop values at the whole sprite; nothing when inert.
  void ResetToSprite();
  static Platform::UI::PropertyMetadata CropSizeMetadata();
  // Stops the frame's body from taking this delta as a move of the sprite.
  void HoldSpriteStill();

  std::weak_ptr<NewTransformSpriteView> imageCropSprite_;
  std::weak_ptr<Platform::UI::FrameworkElement> canvasView_;
  std::shared_ptr<Editor::ImageSpriteViewModel> spriteViewModel_;
  std::shared_ptr<Platform::UI::Grid> croppingCell_;
  std::shared_ptr<Platform::UI::RectangleGeometry> inRect_, outRect_;
  bool isShapeManipulation_ = false;
};

}  // namespace LumivaPro::Views
