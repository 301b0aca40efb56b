/*
 * Turns drags on a cell and its eight handles into the crop rectangle of an image sprite. Setting
 * the frame or a cropping size runs ResetToSprite, which spreads the cell over the whole sprite. A
 * handle's delta goes through OnHandleDelta, which tests the outcome against the cell's minimum
 * before it moves edges; a delta of the body shifts the cell. Both then bring InRect up to date,
 * but the sprite's crop values wait for UpdateCropParametrs at the end of the drag.
 * isShapeManipulation_ is shared by both paths so that one delta is not applied twice.
 */
#include "editor/workspace/views/CameraControlView.h"

#include "editor/document/ImageSpriteViewModel.h"
#include "editor/workspace/views/NewTransformSpriteView.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/shapes/RectangleGeometry.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

// Shared by both size properties. The callback ignores the new value, because ResetToSprite reads
// the size from the sprite itself; the properties serve only as a signal that it changed.
PropertyMetadata CameraControlView::CropSizeMetadata() {
  return PropertyMetadata(0.0, [](DependencyObject& d, const auto&) { static_cast<CameraControlView&>(d).ResetToSprite(); });
}

PLATFORM_UI_PROPERTY(CameraControlView, double, CroppingWidth, CropSizeMetadata())
PLATFORM_UI_PROPERTY(CameraControlView, double, CroppingHeight, CropSizeMetadata())

CameraControlView::CameraControlView() = default;

std::shared_ptr<CameraControlView> CameraControlView::Create() {
  auto control = std::make_shared<CameraControlView>();
  // The markup has to be loaded before GetPart can find anything in it. The parts are used without
  // a null test from here on, so each name must exist in the markup, spelled as it is here.
  XamlReader::LoadComponent(*control, Address);
  control->croppingCell_ = XamlReader::GetPart<Grid>(*control, "CroppingCell");
  control->inRect_ = XamlReader::GetPart<RectangleGeometry>(*control, "InRect");
  control->outRect_ = XamlReader::GetPart<RectangleGeometry>(*control, "OutRect");
  // The delta handlers read nothing but the translation, so no scaling or rotation is asked for.
  const auto translate = ManipulationModes::TranslateX | ManipulationModes::TranslateY;
  control->croppingCell_->ManipulationMode(translate);
  for (const char* name : {"LeftUpper", "UpperMiddle", "RightUpper", "LeftMiddle", "LeftBottom", "BottomMiddle",
                           "RightButtom", "RightMiddle"})
    XamlReader::GetPart<FrameworkElement>(*control, name)->ManipulationMode(translate);
  return control;
}

// Takes the sprite from the frame's data context, so that context must be set before this call.
// With a null frame or a context of another type, the previous sprite and the cell stay as they
// were.
void CameraControlView::ImageCropSprite(const std::shared_ptr<NewTransformSpriteView>& value) {
  imageCropSprite_ = value;
  using Image = std::shared_ptr<Editor::ImageSpriteViewModel>;
  const auto context = value ? value->DataContext() : Platform::Runtime::Value();
  if (!context.Is<Image>()) return;
  spriteViewModel_ = context.As<Image>();
  ResetToSprite();
}

void CameraControlView::ResetToSprite() {
  // A size can change before a sprite is set or before Create has fetched the parts; there is
  // nothing to reset then.
  if (!spriteViewModel_ || !croppingCell_) return;
  const double width = spriteViewModel_->Width(), height = spriteViewModel_->Height();
  // The control lies in the sprite's own box: the sprite's rectangle starts at the origin.
  const Rect whole(0, 0, width, height);
  inRect_->Rect(whole);
  outRect_->Rect(whole);
  croppingCell_->Width(width);
  croppingCell_->Height(height);
  Canvas::SetLeft(*croppingCell_, 0);
  Canvas::SetTop(*croppingCell_, 0);
  spriteViewModel_->CropShapeWidth(static_cast<float>(width));
  spriteViewModel_->CropShapeHeight(static_cast<float>(height));
  // Zero needs no transform here: the cell starts at the sprite's top-left corner, which is also
  // the origin the crop values are measured from.
  spriteViewModel_->CropShapeStartPointX(0);
  spriteViewModel_->CropShapeStartPointY(0);
}

// A positive amount shrinks the cell. With left 10 and width 100, an amount of 15 gives left 25
// and width 85, so the right edge stays at 110. None of the four edge moves checks the minimum or
// updates InRect; OnHandleDelta does both around them.
void CameraControlView::Left(double amount) {
  Canvas::SetLeft(*croppingCell_, Canvas::GetLeft(*croppingCell_) + amount);
  croppingCell_->Width(croppingCell_->Width() - amount);
}

void CameraControlView::Top(double amount) {
  Canvas::SetTop(*croppingCell_, Canvas::GetTop(*croppingCell_) + amount);
  croppingCell_->Height(croppingCell_->Height() - amount);
}

void CameraControlView::Right(double amount) { croppingCell_->Width(croppingCell_->Width() + amount); }
void CameraControlView::Bottom(double amount) { croppingCell_->Height(croppingCell_->Height() + amount); }

// OutRect is left alone: it keeps the whole sprite, and only the inner rectangle follows the cell.
void CameraControlView::SetRectSize() {
  inRect_->Rect(Rect(Canvas::GetLeft(*croppingCell_), Canvas::GetTop(*croppingCell_), croppingCell_->Width(),
                     croppingCell_->Height()));
}

// Works on the sprite of the frame as it is now, not on spriteViewModel_. Nothing is written once
// the frame is gone or when its view model is not an image; without a canvas only the size is
// written.
void CameraControlView::UpdateCropParametrs() {
  const auto frame = ImageCropSprite();
  const auto sprite = frame ? std::dynamic_pointer_cast<Editor::ImageSpriteViewModel>(frame->ViewModel()) : nullptr;
  if (!sprite) return;
  sprite->CropShapeHeight(static_cast<float>(croppingCell_->Height()));
  sprite->CropShapeWidth(static_cast<float>(croppingCell_->Width()));
  const auto canvas = CanvasView();
  if (!canvas) return;
  // The cell's place as laid out now: the last delta may not have had its layout pass yet.
  UpdateLayout();
  // Going through the visual tree takes in whatever turn the frame has, which the cell's own
  // Canvas offsets do not show.
  const Point origin = croppingCell_->TransformToVisual(canvas)->TransformPoint({0, 0});
  sprite->CropShapeStartPointX(static_cast<float>(origin.X));
  sprite->CropShapeStartPointY(static_cast<float>(origin.Y));
}

// Both delta handlers call this first, even for a delta that is then refused or skipped, so the
// frame does not move for those either.
void CameraControlView::HoldSpriteStill() {
  if (const auto frame = ImageCropSprite()) frame->IsManipulation(false);
}

void CameraControlView::OnHandleDelta(CropHandle handle, const ManipulationDeltaRoutedEventArgs& e) {
  HoldSpriteStill();
  const double dx = e.Delta().Translation.X, dy = e.Delta().Translation.Y;
  const double width = croppingCell_->Width(), height = croppingCell_->Height();
  const double minWidth = croppingCell_->MinWidth(), minHeight = croppingCell_->MinHeight();
  // Each handle's own tests, then the sizes its moves really give: a corner moves both edges by
  // the combined amount, which its own tests do not see.
  bool allowed = false;
  double newWidth = width, newHeight = height;
  // Left and upper handles subtract their delta, since dragging those edges inwards is a positive
  // move that makes the cell smaller.
  switch (handle) {
    case CropHandle::RightMiddle: allowed = width + dx >= minWidth; break;
    case CropHandle::LeftMiddle: allowed = width - dx >= minWidth; break;
    case CropHandle::BottomMiddle: allowed = height + dy >= minHeight; break;
    case CropHandle::UpperMiddle: allowed = height - dy >= minHeight; break;
    // A corner adds the same amount to both sides. From 100 by 80, a delta of (5, 3) gives 108 by
    // 88.
    case CropHandle::RightButtom:
      allowed = height + dy >= minHeight && width + dx >= minWidth;
      newWidth = width + (dx + dy);
      newHeight = height + (dx + dy);
      break;
    // Here outward means dx below zero and dy above it, hence the difference. A delta of (-4, 6)
    // gives dx - dy = -10, so both sides grow by 10.
    case CropHandle::LeftBottom:
      allowed = width - dx >= minWidth && height + dy >= minHeight;
      newWidth = width - (dx - dy);
      newHeight = height + (dy - dx);
      break;
    case CropHandle::RightUpper:
      allowed = height - dy >= minHeight && width + dx >= minWidth;
      newWidth = width + (dx - dy);
      newHeight = height - (dy - dx);
      break;
    // A delta of (-4, -6) sums to -10: both sides grow by 10 while left and top go back by 10,
    // which keeps the lower right corner in place.
    case CropHandle::LeftUpper:
      allowed = width - dx >= minWidth && height - dy >= minHeight;
      newWidth = width - (dx + dy);
      newHeight = height - (dx + dy);
      break;
  }
  // Example for RightButtom with a minimum of 20: a 25 by 40 cell and a delta of (-4, -4) pass the
  // handle's own tests with 21 and 36, but the combined -8 would leave a width of 17, so the move
  // is refused whole.
  allowed = allowed && newWidth >= minWidth && newHeight >= minHeight;
  if (allowed && isShapeManipulation_) {
    // These amounts must stay in step with newWidth and newHeight above, or the size tested is no
    // longer the size applied.
    switch (handle) {
      case CropHandle::RightMiddle: Right(dx); break;
      case CropHandle::LeftMiddle: Left(dx); break;
      case CropHandle::BottomMiddle: Bottom(dy); break;
      case CropHandle::UpperMiddle: Top(dy); break;
      case CropHandle::RightButtom: Bottom(dx + dy); Right(dx + dy); break;
      case CropHandle::LeftBottom: Left(dx - dy); Bottom(dy - dx); break;
      case CropHandle::RightUpper: Right(dx - dy); Top(dy - dx); break;
      case CropHandle::LeftUpper: Left(dx + dy); Top(dx + dy); break;
    }
    SetRectSize();
  }
  // The delta bubbles on to the cell, which must not move the frame for it.
  isShapeManipulation_ = false;
}

void CameraControlView::Grid_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  HoldSpriteStill();
  // False means a handle has just dealt with this same delta, or that this is the first delta
  // since the control was created.
  if (isShapeManipulation_) {
    const auto& moved = e.Delta().Translation;
    // The cell moves by half the translation and keeps its size: a delta of (10, 4) shifts it by
    // (5, 2).
    Canvas::SetLeft(*croppingCell_, Canvas::GetLeft(*croppingCell_) + 0.5 * moved.X);
    Canvas::SetTop(*croppingCell_, Canvas::GetTop(*croppingCell_) + 0.5 * moved.Y);
    SetRectSize();
  }
  // Set again after every delta that reaches the cell, so the next one, from a handle or the body,
  // is applied.
  isShapeManipulation_ = true;
}

void CameraControlView::Grid_ManipulationCompleted(const Sender&, ManipulationCompletedRoutedEventArgs&) {
  UpdateCropParametrs();
}

// The argument is pasted into the method names and also used as the CropHandle value, so it must
// match the enum and the declarations in the header exactly.
#define LUMIVA_CROP_HANDLE(Name)                                                                         \
  void CameraControlView::Name##_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) { \
    OnHandleDelta(CropHandle::Name, e);                                                                  \
  }                                                                                                      \
  void CameraControlView::Name##_ManipulationCompleted(const Sender&, ManipulationCompletedRoutedEventArgs&) { \
    UpdateCropParametrs();                                                                               \
  }
LUMIVA_CROP_HANDLE(LeftUpper)
LUMIVA_CROP_HANDLE(UpperMiddle)
LUMIVA_CROP_HANDLE(RightUpper)
LUMIVA_CROP_HANDLE(LeftMiddle)
LUMIVA_CROP_HANDLE(LeftBottom)
LUMIVA_CROP_HANDLE(BottomMiddle)
LUMIVA_CROP_HANDLE(RightButtom)
LUMIVA_CROP_HANDLE(RightMiddle)
#undef LUMIVA_CROP_HANDLE

}  // namespace LumivaPro::Views

// The markup finds its handlers by these strings, so renaming one means changing the string, the
// macro line and the header together. Each size accessor is passed twice because the getter and
// the setter share a name and the parameter type picks the overload.
PLATFORM_TYPE(LumivaPro::Views::CameraControlView) {
  using C = LumivaPro::Views::CameraControlView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  Platform::UI::RegisterProperty(type, C::CroppingWidthProperty(), &C::CroppingWidth, &C::CroppingWidth);
  Platform::UI::RegisterProperty(type, C::CroppingHeightProperty(), &C::CroppingHeight, &C::CroppingHeight);
  type.Method("Grid_ManipulationDelta", &C::Grid_ManipulationDelta);
  type.Method("Grid_ManipulationCompleted", &C::Grid_ManipulationCompleted);
  type.Method("LeftUpper_ManipulationDelta", &C::LeftUpper_ManipulationDelta);
  type.Method("LeftUpper_ManipulationCompleted", &C::LeftUpper_ManipulationCompleted);
  type.Method("UpperMiddle_ManipulationDelta", &C::UpperMiddle_ManipulationDelta);
  type.Method("UpperMiddle_ManipulationCompleted", &C::UpperMiddle_ManipulationCompleted);
  type.Method("RightUpper_ManipulationDelta", &C::RightUpper_ManipulationDelta);
  type.Method("RightUpper_ManipulationCompleted", &C::RightUpper_ManipulationCompleted);
  type.Method("LeftMiddle_ManipulationDelta", &C::LeftMiddle_ManipulationDelta);
  type.Method("LeftMiddle_ManipulationCompleted", &C::LeftMiddle_ManipulationCompleted);
  type.Method("LeftBottom_ManipulationDelta", &C::LeftBottom_ManipulationDelta);
  type.Method("LeftBottom_ManipulationCompleted", &C::LeftBottom_ManipulationCompleted);
  type.Method("BottomMiddle_ManipulationDelta", &C::BottomMiddle_ManipulationDelta);
  type.Method("BottomMiddle_ManipulationCompleted", &C::BottomMiddle_ManipulationCompleted);
  type.Method("RightButtom_ManipulationDelta", &C::RightButtom_ManipulationDelta);
  type.Method("RightButtom_ManipulationCompleted", &C::RightButtom_ManipulationCompleted);
  type.Method("RightMiddle_ManipulationDelta", &C::RightMiddle_ManipulationDelta);
  type.Method("RightMiddle_ManipulationCompleted", &C::RightMiddle_ManipulationCompleted);
}
