/*
 * Turns drags, pinches and handle steps into changes of a group's box and keeps the member sprites
 * in line with it. A resize or a move changes the box held by the view model and then has the
 * document's current group carry the change to the members. Both are bracketed: the members'
 * centres are first placed at angle 0, then changed, then turned again by the group's rotation. A
 * turn changes only the rotation and the centres. The corner points are read back from the handles
 * and stored on the group.
 */
#include "editor/workspace/views/GroupSpriteView.h"

#include <cmath>
#include <limits>

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesGroup.h"
#include "editor/document/SpritesModel.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/RotateTransform.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
namespace Geometry = Editor::Workspace::FrameGeometry;

namespace {
// Passed as the maximum of a resize, so a group has no upper bound.
constexpr double NoGroupMaximum = std::numeric_limits<double>::infinity();

// The document's selection when it holds several sprites, or none.
Editor::SpritesGroup::List SeveralSelected(const std::shared_ptr<Editor::SpritesModel>& model) {
  // Null for one sprite as well as for none; CalculatePositionForRotation then uses the group's
  // own members.
  return model && model->SelectedSprites()->Count() > 1 ? model->SelectedSprites() : nullptr;
}
}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(GroupSpriteView, GroupSpriteView::Group, ViewModel,
                                  PropertyMetadata(GroupSpriteView::Group(), [](DependencyObject& d, const auto& args) {
                                    auto& view = static_cast<GroupSpriteView&>(d);
                                    view.DataContext(args.NewValue());
                                    // Until Create has found the transform there is nothing to
                                    // turn; Create calls TrackRotation itself once the parts are
                                    // there.
                                    if (view.transform_) view.TrackRotation(args.NewValue().template As<GroupSpriteView::Group>());
                                  }))
PLATFORM_UI_PROPERTY(GroupSpriteView, std::shared_ptr<Editor::SpritesModel>, SpritesModel,
                     PropertyMetadata(std::shared_ptr<Editor::SpritesModel>()))

GroupSpriteView::Group GroupSpriteView::ViewModel() const { return GetValue<Group>(ViewModelProperty()); }
void GroupSpriteView::ViewModel(Group value) { SetValue(ViewModelProperty(), std::move(value)); }

std::shared_ptr<GroupSpriteView> GroupSpriteView::Create() {
  auto view = std::make_shared<GroupSpriteView>();
  XamlReader::LoadComponent(*view, Address);
  view->FindHandles();
  view->body_ = XamlReader::GetPart<Grid>(*view, "SpriteGroup");
  view->rotate_ = XamlReader::GetPart<FrameworkElement>(*view, "Rotate");
  view->transform_ = XamlReader::GetPart<RotateTransform>(*view, "transform");
  view->TrackRotation(view->ViewModel());
  return view;
}

void GroupSpriteView::ApplyRotation() {
  const auto group = ViewModel();
  // Without a group the frame goes back to upright.
  if (transform_) transform_->Angle(group ? group->Rotation() : 0);
}

double GroupSpriteView::Radian() const {
  const auto group = ViewModel();
  return group ? group->Radian() : 0;
}

GroupSpriteView::Group GroupSpriteView::UpdatingGroup() const {
  const auto model = SpritesModel();
  // The shown group stands in when the document has no current one.
  if (model && model->CurrentGroup()) return model->CurrentGroup();
  return ViewModel();
}

// The callers pass as angle the group's whole rotation or 0, not a step. The delta is the step for
// each member and has the opposite sign to the change of the group's rotation: a pinch that turns
// the group from 30 to 40 passes -10.
void GroupSpriteView::CalculatePositionForRotation(double angle, double delta) {
  const auto group = ViewModel();
  if (!group) return;
  Editor::SpritesGroup::List list = SeveralSelected(SpritesModel());
  if (!list) list = group->Sprites();
  if (!list) return;
  // A left of 100 with a width of 200 and a top of 50 with a height of 100 give the centre (200,
  // 100).
  const Point centre{group->CanvasLeft() + group->Width() / 2, group->CanvasTop() + group->Height() / 2};
  centres_.clear();
  // Filled in the order of the list, so each centre and its sprite share an index when both are
  // passed on.
  for (const auto& sprite : *list) centres_.push_back(Geometry::RotateAbout(sprite->MiddlePoint(), centre, angle));
  group->UpdateRotation(delta, centres_, list);
}

void GroupSpriteView::CalculateLastPoint() {
  const auto group = ViewModel();
  if (!group) return;
  // Precondition: FindHandles has found the corner handles, since they are dereferenced unchecked.
  group->TopLeftPoint(CentreInFrame(*HandleElement(Handle::LeftTop)));
  group->TopRightPoint(CentreInFrame(*HandleElement(Handle::RightTop)));
  group->LeftBottomPoint(CentreInFrame(*HandleElement(Handle::LeftBottom)));
  group->RightBottomPoint(CentreInFrame(*HandleElement(Handle::RightBottom)));
}

void GroupSpriteView::MoveEdge(Edge edge, double d) {
  const auto group = ViewModel();
  if (!group) return;
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const double oldSize = vertical ? group->Height() : group->Width();
  // Kept because the group's offsets are overwritten before the Top and Left updates need the
  // former ones.
  const double oldTop = group->CanvasTop(), oldLeft = group->CanvasLeft();
  const auto box =
      Geometry::MoveEdge({oldLeft, oldTop, group->Width(), group->Height(), group->Rotation()}, edge, d);
  // Old size over new, so growth gives less than 1: from 100 to 125 the ratio is 0.8.
  const auto ratio = static_cast<float>(oldSize / (vertical ? box.Height : box.Width));
  // A box of no size (or a step that is not a number) would scale the members without end.
  if (!std::isfinite(ratio) || ratio == 0) return;
  // Both offsets are written whichever edge moved, because in a turned box one edge's move can
  // shift the box along both axes.
  group->CanvasTop(box.Top);
  group->CanvasLeft(box.Left);
  if (vertical)
    group->Height(box.Height);
  else
    group->Width(box.Width);
  // Angle 0 takes the group's turn out of the centres, about the new box's centre, so the scaling
  // below starts from unturned members. The call after the switch puts the turn back.
  CalculatePositionForRotation(0, 0);
  const Editor::SpritesGroup::List affected = SeveralSelected(SpritesModel());
  if (const auto updating = UpdatingGroup()) {
    switch (edge) {
      case Edge::Top: updating->UpdateTopHeight(ratio, oldTop, static_cast<float>(d), affected); break;
      case Edge::Bottom: updating->UpdateBottomHeight(ratio, d, affected); break;
      case Edge::Left: updating->UpdateLeftWidth(ratio, oldLeft, static_cast<float>(d), affected); break;
      case Edge::Right: updating->UpdateRightWidth(ratio, d, affected); break;
    }
  }
  CalculatePositionForRotation(group->Rotation(), 0);
  CalculateLastPoint();
}

void GroupSpriteView::OnHandleStep(Handle handle, Point pt) {
  if (const auto group = ViewModel())
    ResizeStep(handle, pt, group->Width(), group->Height(), group->MinSpriteSize(), NoGroupMaximum);
}

void GroupSpriteView::Move_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  const auto group = ViewModel();
  if (!group) return;
  // The event that finds the flag clear only sets it and records the corners; its own movement is
  // not applied.
  if (!IsManipulation()) {
    IsManipulation(true);
    CalculateLastPoint();
    return;
  }
  CalculatePositionForRotation(0, 0);
  const auto& delta = e.Delta();
  const double s = delta.Scale;
  // Measured before the step changes the box.
  const auto loss = Geometry::GroupPinchLoss(group->Width(), group->Height(), s, body_->MinWidth(), body_->MinHeight());
  group->Rotation(group->Rotation() + static_cast<float>(delta.Rotation));
  CalculateLastPoint();
  // A scale of exactly 1 means no pinch. The box and the members get the same translation, which
  // keeps them together; the rotation above applies in either case.
  if (s == 1) {
    group->CanvasTop(group->CanvasTop() + delta.Translation.Y);
    group->CanvasLeft(group->CanvasLeft() + delta.Translation.X);
    if (const auto updating = UpdatingGroup())
      updating->UpdatePosition(static_cast<float>(delta.Translation.X), static_cast<float>(delta.Translation.Y),
                               SeveralSelected(SpritesModel()));
  } else {
    // A pinch: the box changes by the losses about its centre; this step's translation is not applied.
    Right(loss.Width / 2);
    // Opposite edges take half the loss each: a width loss of 20 passes 10 to Right and 10 to
    // Left.
    Top(loss.Height / 2);
    Left(loss.Width / 2);
    Bottom(loss.Height / 2);
  }
  CalculatePositionForRotation(group->Rotation(), -delta.Rotation);
  CalculateLastPoint();
}

void GroupSpriteView::Rotate_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  const auto group = ViewModel();
  if (!group) return;
  // Sends the next move event through the starting branch of Move_ManipulationDelta, which records
  // the corners afresh.
  IsManipulation(false);
  SetWindowCursor(RotationCursor());
  // The position is relative to the container, while the centre and the handle are in frame
  // coordinates, so it is converted before they are compared. Without a container it is used as it
  // is.
  const Point pt = e.Container() ? ToFrame(*e.Container(), e.Position()) : e.Position();
  const Point centre{group->CanvasLeft() + group->Width() / 2, group->CanvasTop() + group->Height() / 2};
  const double angle = Geometry::AngleBetweenTwoLines(centre, CentreInFrame(*rotate_), centre, pt);
  // The angle between the handle's line and the pointer's line is subtracted: at rotation 30, an
  // angle of -10 gives 40 before snapping.
  group->Rotation(Geometry::SnapGroupRotation(static_cast<float>(group->Rotation() - angle)));
  CalculateLastPoint();
  CalculatePositionForRotation(group->Rotation(), angle);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::GroupSpriteView) {
  using V = LumivaPro::Views::GroupSpriteView;
  type.Base<LumivaPro::Views::TransformSpriteViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  Platform::UI::RegisterProperty(type, V::SpritesModelProperty(), &V::SpritesModel, &V::SpritesModel);
  type.Method("Move_ManipulationDelta", &V::Move_ManipulationDelta);
  type.Method("Rotate_ManipulationDelta", &V::Rotate_ManipulationDelta);
}
