/*
 * Connects a sprite to its on-canvas frame: gestures on the frame are written into the sprite, and
 * layout passes put the sprite's layer back under the frame. Initialise loads the markup and hooks
 * load and unload; OnViewLoaded then finds the swap chain's grid, places a new sprite and
 * subscribes to pointer and layout events. The gesture handlers change the sprite, tell the rest
 * of the selection when a sprites model is set, and finish through OnManipulation. Render needs
 * both a sprite and mainSwapChainGrid_, so it does nothing before load or after unload.
 */
#include "editor/workspace/views/NewTransformSpriteView.h"

#include <cmath>

#include "editor/document/SpritesModel.h"
#include "editor/document/TransformSpriteBase.h"
#include "editor/workspace/views/CameraControlView.h"
#include "editor/workspace/views/SwapChainHost.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/CompositeTransform.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
namespace Geometry = Editor::Workspace::FrameGeometry;

PLATFORM_UI_PROPERTY_REGISTRATION(NewTransformSpriteView, NewTransformSpriteView::Sprite, ViewModel,
                                  PropertyMetadata(NewTransformSpriteView::Sprite(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     auto& view = static_cast<NewTransformSpriteView&>(d);
                                                     // The crop frame lets go of the old sprite first:
                                                     // the size bindings must not reset its crop.
                                                     if (view.cropControl_) view.cropControl_->SpriteViewModel(nullptr);
                                                     // The new sprite becomes the data context while the
                                                     // crop frame holds no sprite, and the crop frame is
                                                     // given this view again only afterwards. Swapping
                                                     // these steps would let the bindings act on a crop
                                                     // frame that is still tied to a sprite.
                                                     view.DataContext(args.NewValue());
                                                     if (view.cropControl_)
                                                       view.cropControl_->ImageCropSprite(
                                                           std::static_pointer_cast<NewTransformSpriteView>(view.shared_from_this()));
                                                     // transform_ is null until the markup parts are
                                                     // fetched. A sprite assigned before that is picked
                                                     // up by the TrackRotation call in Initialise.
                                                     if (view.transform_)
                                                       view.TrackRotation(args.NewValue().template As<NewTransformSpriteView::Sprite>());
                                                   }))

NewTransformSpriteView::Sprite NewTransformSpriteView::ViewModel() const { return GetValue<Sprite>(ViewModelProperty()); }
void NewTransformSpriteView::ViewModel(Sprite value) { SetValue(ViewModelProperty(), std::move(value)); }

std::shared_ptr<NewTransformSpriteView> NewTransformSpriteView::Create() {
  auto view = std::make_shared<NewTransformSpriteView>();
  Initialise(view);
  return view;
}

// Takes a finished shared pointer because the crop control is handed the view as one, which a
// constructor could not supply. Being separate from Create, it also lets a derived factory pass in
// its own object.
void NewTransformSpriteView::Initialise(const std::shared_ptr<NewTransformSpriteView>& view) {
  XamlReader::LoadComponent(*view, Address);
  view->FindHandles();
  view->spriteGrid_ = XamlReader::GetPart<Grid>(*view, "SpriteGrid");
  view->advancedContent_ = XamlReader::GetPart<ContentControl>(*view, "AdvancedContent");
  view->rotate_ = XamlReader::GetPart<FrameworkElement>(*view, "Rotate");
  view->transform_ = XamlReader::GetPart<CompositeTransform>(*view, "transform");
  // Has to follow the fetch of transform_, because ApplyRotation does nothing while that pointer
  // is null.
  view->TrackRotation(view->ViewModel());
  view->align_ = XamlReader::GetPart<FrameworkElement>(*view, "Align");
  view->cropControl_ = XamlReader::GetPart<CameraControlView>(*view, "CropControl");
  view->cropControl_->CanvasView(view->spriteGrid_);
  view->cropControl_->ImageCropSprite(view);
  // The view's own events: they end with it, so the raw pointer cannot outlive it.
  NewTransformSpriteView* self = view.get();
  view->Loaded.add([self](const auto&, const auto&) { self->OnViewLoaded(); });
  view->Unloaded.add([self](const auto&, const auto&) { self->OnViewUnloaded(); });
}

void NewTransformSpriteView::OnViewLoaded() {
  // Guards against a second load without an unload, which would add the three handlers again and
  // lose the tokens of the first set.
  if (attached_) return;
  attached_ = true;
  mainSwapChainGrid_ = SwapChainHost::Find(*this);
  const auto sprite = ViewModel();
  if (sprite && mainSwapChainGrid_ && !sprite->IsPlaced()) {
    // Until its frame first loads, a new sprite's place is an offset from the board's centre.
    // Only that first load converts it: a frame loaded again (a view re-attached after a drag)
    // must leave the sprite where the user put it.
    double width = mainSwapChainGrid_->Width(), height = mainSwapChainGrid_->Height();
    // A grid without an explicit size reports a Width or Height that is not finite, and arithmetic
    // with it would spoil the sprite's position. The laid-out size stands in for it.
    if (!std::isfinite(width)) width = mainSwapChainGrid_->ActualWidth();
    if (!std::isfinite(height)) height = mainSwapChainGrid_->ActualHeight();
    // Half the board less half the sprite centres it, and the stored offset is added on top. On a
    // board 1000 high, a sprite 200 high with an offset of 30 lands at 500 - 100 + 30 = 430.
    sprite->CanvasTop(height / 2 - sprite->Height() / 2 + sprite->CanvasTop());
    sprite->CanvasLeft(width / 2 - sprite->Width() / 2 + sprite->CanvasLeft());
    sprite->IsPlaced(true);
  }
  entered_ = PointerEntered.add([this](const auto&, PointerRoutedEventArgs&) {
    if (const auto sprite = ViewModel()) sprite->IsPointerOnSprite(true);
  });
  exited_ = PointerExited.add([this](const auto&, PointerRoutedEventArgs&) {
    if (const auto sprite = ViewModel()) sprite->IsPointerOnSprite(false);
  });
  // Layout passes render without recomputing the corner points; UpdateSpriteView and the gesture
  // handlers do that part.
  layoutUpdated_ = LayoutUpdated.add([this](const auto&, const auto&) { Render(); });
}

void NewTransformSpriteView::OnViewUnloaded() {
  if (!attached_) return;
  attached_ = false;
  PointerEntered.remove(entered_);
  PointerExited.remove(exited_);
  LayoutUpdated.remove(layoutUpdated_);
  // Without the grid, Render returns early and GetTransformToVisual stops converting. The next
  // load looks the grid up again, since the view may then sit under another one.
  mainSwapChainGrid_.reset();
}

void NewTransformSpriteView::ApplyRotation() {
  const auto sprite = ViewModel();
  if (transform_) transform_->Rotation(sprite ? sprite->Rotation() : 0);
}

double NewTransformSpriteView::Radian() const {
  const auto sprite = ViewModel();
  // The factor is pi / 180, so the sprite's rotation is kept in degrees: 90 gives about 1.5708.
  return sprite ? sprite->Rotation() * 0.017453292519943295 : 0;
}

Point NewTransformSpriteView::GetTransformToVisual() const {
  const auto sprite = ViewModel();
  if (!sprite) return {};
  // The centre is first taken in the view's own coordinates: a left of 100 and a width of 50 give
  // 125. It then goes up to the root and down into the grid. Without a grid the unconverted centre
  // is returned, and without a sprite a default point.
  const Point centre{sprite->CanvasLeft() + sprite->Width() / 2.0, sprite->CanvasTop() + sprite->Height() / 2.0};
  if (!mainSwapChainGrid_) return centre;
  return mainSwapChainGrid_->PointFromRoot(TransformToRoot().Transform(centre));
}

void NewTransformSpriteView::Render(bool corners) {
  const auto sprite = ViewModel();
  if (!sprite || !mainSwapChainGrid_) return;
  const Point centre = GetTransformToVisual();
  Place(*sprite, centre);
  // The corner points are refreshed before OnRender, so a derived frame's rendering already finds
  // the current ones on the sprite.
  if (corners) CalculateLastPoint();
  OnRender(centre);
}

void NewTransformSpriteView::UpdateSpriteView() { Render(true); }

void NewTransformSpriteView::Place(Editor::TransformSpriteBase& sprite, Point centre) {
  // Written only when it moved: a boxed point costs an allocation, and this runs every frame.
  if (!placed_ || centre != placedAt_) {
    RelativePositionToSwapChain(centre);
    placedAt_ = centre;
    placed_ = true;
  }
  // Written even when the frame has not moved: placedAt_ is not reset when the view gets another
  // sprite, so the check above would leave the new sprite without a position.
  sprite.RelativePositionToSwapChain(centre);
}

// Empty here: this and OnDoubleTapped are hooks for derived frames, called by the align handle and
// by a double tap on the body.
void NewTransformSpriteView::OnAlign(double) {}
void NewTransformSpriteView::OnDoubleTapped(DoubleTappedRoutedEventArgs&) {}

void NewTransformSpriteView::OnRender(Point point) {
  if (const auto sprite = ViewModel()) sprite->RenderSprite(point);
}

void NewTransformSpriteView::OnManipulation(Point centre, float rotation, float widthLoss, float heightLoss) {
  if (const auto sprite = ViewModel()) sprite->OnManipulation(centre, rotation, widthLoss, heightLoss);
}

void NewTransformSpriteView::CalculateLastPoint() {
  const auto sprite = ViewModel();
  if (!sprite) return;
  sprite->TopLeftPoint(CentreInFrame(*HandleElement(Handle::LeftTop)));
  sprite->TopRightPoint(CentreInFrame(*HandleElement(Handle::RightTop)));
  sprite->LeftBottomPoint(CentreInFrame(*HandleElement(Handle::LeftBottom)));
  sprite->RightBottomPoint(CentreInFrame(*HandleElement(Handle::RightBottom)));
}

void NewTransformSpriteView::MoveEdge(Edge edge, double d) {
  const auto sprite = ViewModel();
  if (!sprite) return;
  sprite->HeightSetting(0);
  sprite->WidthSetting(0);
  sprite->Zoom(0);  // also the sprite's SetZoom(0): a frame resize cancels the zoom setting
  // The new box is computed from the sprite's values before any of them is overwritten. Both
  // coordinates are written back because the box may be rotated, but only the dimension across the
  // moved edge changes: height for top or bottom, width for left or right.
  const auto box = Geometry::MoveEdge(
      {sprite->CanvasLeft(), sprite->CanvasTop(), sprite->Width(), sprite->Height(), sprite->Rotation()}, edge, d);
  sprite->CanvasTop(box.Top);
  sprite->CanvasLeft(box.Left);
  if (edge == Edge::Top || edge == Edge::Bottom)
    sprite->Height(static_cast<float>(box.Height));
  else
    sprite->Width(static_cast<float>(box.Width));
  if (spritesModel_) {
    const auto& selection = spritesModel_->SelectionSprites();
    const auto& selected = spritesModel_->SelectedSprites();
    // The other selected sprites receive the edge's step, not this sprite's resulting size, so
    // sprites of different sizes can share one drag.
    const auto delta = static_cast<float>(d);
    switch (edge) {
      case Edge::Top: selection.NotifyTopChange(selected, sprite, delta); break;
      case Edge::Bottom: selection.NotifyBottomChange(selected, sprite, delta); break;
      case Edge::Left: selection.NotifyLeftChange(selected, sprite, delta); break;
      case Edge::Right: selection.NotifyRightChange(selected, sprite, delta); break;
    }
  }
  OnManipulation(GetTransformToVisual(), sprite->Rotation(), 0, 0);
}

void NewTransformSpriteView::OnHandleStep(Handle handle, Point pt) {
  const auto sprite = ViewModel();
  if (!sprite) return;
  // Sizes and scales are read before ResizeStep because the scale update needs the old values. A
  // width of 200 at scale 2 means a base of 100, so a resize to 300 gives scale 3.
  const float w0 = sprite->Width(), sx0 = sprite->ScaleX(), h0 = sprite->Height(), sy0 = sprite->ScaleY();
  // A step that ResizeStep turns down leaves the scales as they were.
  if (!ResizeStep(handle, pt, w0, h0, sprite->MinSpriteSize(), sprite->MaxSpriteSize())) return;
  // A corner keeps the scales the ratio of the shown size to the base size.
  sprite->ScaleX(sprite->Width() / (w0 / sx0));
  sprite->ScaleY(sprite->Height() / (h0 / sy0));
}

void NewTransformSpriteView::Move_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  const auto sprite = ViewModel();
  if (!sprite) return;
  if (!IsManipulation()) {
    // The first step after a handle drag (or the very first) only records the corners.
    IsManipulation(true);
    CalculateLastPoint();
    return;
  }
  sprite->HeightSetting(0);
  sprite->WidthSetting(0);
  sprite->Zoom(0);
  const auto& delta = e.Delta();
  const double s = delta.Scale;
  const auto rotation = static_cast<float>(delta.Rotation);
  const auto moveX = static_cast<float>(delta.Translation.X), moveY = static_cast<float>(delta.Translation.Y);
  // These must be read before the size is written below, since w0 / sx0 is the base width the
  // final scale divides by. A width of 200 at scale 2 has a base of 100, so a pinch to 220 ends at
  // scale 2.2.
  const float w0 = sprite->Width(), sx0 = sprite->ScaleX(), h0 = sprite->Height(), sy0 = sprite->ScaleY();
  const auto loss = Geometry::PinchLoss(w0, h0, s, sprite->MinSpriteSize(), sprite->MaxSpriteSize());
  const auto lossWidth = static_cast<float>(loss.Width), lossHeight = static_cast<float>(loss.Height);
  // The loss is subtracted, so growth arrives as a negative number: a loss of -20 turns a width of
  // 200 into 220.
  sprite->Width(w0 - lossWidth);
  sprite->Height(h0 - lossHeight);
  sprite->Rotation(sprite->Rotation() + rotation);
  CalculateLastPoint();
  // A scale of exactly 1 means the step contains no pinch, so its translation moves the sprite in
  // full.
  if (s == 1) {
    sprite->CanvasTop(sprite->CanvasTop() + delta.Translation.Y);
    sprite->CanvasLeft(sprite->CanvasLeft() + delta.Translation.X);
  } else {
    // A pinch: the size changes about the centre, and this step's translation is not applied.
    sprite->CanvasTop(sprite->CanvasTop() + lossHeight);
    sprite->CanvasLeft(sprite->CanvasLeft() + lossWidth);
  }
  if (spritesModel_)
    spritesModel_->SelectionSprites().NotifyManipulationChange(spritesModel_->SelectedSprites(), sprite,
                                                               static_cast<float>(s), rotation, moveX, moveY);
  OnManipulation(GetTransformToVisual(), sprite->Rotation(), lossWidth, lossHeight);
  // The scales stay the shown size over the base size: a pinch multiplies them by the size ratio
  // it applied, and a refused step leaves them.
  sprite->ScaleX(sprite->Width() / (w0 / sx0));
  sprite->ScaleY(sprite->Height() / (h0 / sy0));
  CalculateLastPoint();
}

void NewTransformSpriteView::SpriteGrid_PointerMoved(const Sender&, PointerRoutedEventArgs& e) {
  // The position is taken relative to the body grid, so the sprite gets the pointer in the body's
  // coordinates and not the window's.
  if (const auto sprite = ViewModel()) sprite->MouseCurrentPointOnThis(e.GetCurrentPoint(spriteGrid_).Position);
}

void NewTransformSpriteView::SpriteGrid_DoubleTapped(const Sender&, DoubleTappedRoutedEventArgs& e) { OnDoubleTapped(e); }

void NewTransformSpriteView::Rotate_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  const auto sprite = ViewModel();
  if (!sprite) return;
  // Clearing the flag makes the next body drag spend its first step on recording the corners
  // again.
  IsManipulation(false);
  SetWindowCursor(RotationCursor());
  // The event's position is relative to its container, so it is converted to the frame's
  // coordinates before it is compared with the centre and the handle. An event without a container
  // has its position used as it is.
  const Point pt = e.Container() ? ToFrame(*e.Container(), e.Position()) : e.Position();
  const Point centre{sprite->CanvasLeft() + sprite->Width() / 2.0, sprite->CanvasTop() + sprite->Height() / 2.0};
  // Measures the angle at the centre between the line to the rotate handle and the line to the
  // pointer. The handle's place is read afresh at each step, so the result is a step and not a
  // total.
  const auto angle = static_cast<float>(Geometry::AngleBetweenTwoLines(centre, CentreInFrame(*rotate_), centre, pt));
  // The angle is subtracted: -10 takes a rotation of 30 to 40. The rest of the selection gets the
  // same unnegated angle, so a sign change here must be matched there.
  sprite->Rotation(sprite->Rotation() - angle);
  if (spritesModel_)
    spritesModel_->SelectionSprites().NotifyRotationChange(spritesModel_->SelectedSprites(), sprite, angle);
  CalculateLastPoint();
  OnManipulation(GetTransformToVisual(), sprite->Rotation(), 0, 0);
}

void NewTransformSpriteView::Align_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  IsManipulation(false);
  const Point pt = e.Container() ? ToFrame(*e.Container(), e.Position()) : e.Position();
  // Passes on the horizontal distance from the handle's centre to the pointer: a pointer at 130
  // with the handle at 100 gives 30, and one to its left gives a negative value.
  OnAlign(pt.X - CentreInFrame(*align_).X);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::NewTransformSpriteView) {
  using V = LumivaPro::Views::NewTransformSpriteView;
  type.Base<LumivaPro::Views::TransformSpriteViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  // The markup refers to these handlers by the quoted names, so renaming one means changing the
  // markup too.
  type.Method("Move_ManipulationDelta", &V::Move_ManipulationDelta);
  type.Method("SpriteGrid_PointerMoved", &V::SpriteGrid_PointerMoved);
  type.Method("SpriteGrid_DoubleTapped", &V::SpriteGrid_DoubleTapped);
  type.Method("Rotate_ManipulationDelta", &V::Rotate_ManipulationDelta);
  type.Method("Align_ManipulationDelta", &V::Align_ManipulationDelta);
}
