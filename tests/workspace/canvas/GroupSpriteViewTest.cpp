/*
 * Drives the frame around a group or a multiple selection and checks that the box and its members
 * change together. Each test puts two sprites side by side, takes the model's current group, shows
 * a frame for it and then sends steps to the body or a handle. The first body step only records
 * the corners, so tests send one step to prime the frame before the one they measure.
 */
#include "editor/workspace/views/GroupSpriteView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CanvasTesting.h"
#include "editor/document/SpritesGroup.h"
#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/window/Window.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace::Testing;
using LumivaPro::Views::GroupSpriteView;
using Handle = LumivaPro::Views::TransformSpriteViewBase::Handle;
using Platform::UI::Point;

namespace {

constexpr double GroupNear = 1e-3;

class GroupSpriteViewTest : public FrameTest {
 protected:
  // Two sprites side by side, grouped: a 200 × 100 box at (100, 100).
  void SetUp() override {
    FrameTest::SetUp();
    first = Framed(100, 100, 100, 100);
    second = Framed(200, 100, 100, 100);
  }
  // The group exists only after both sprites are selected and MakeGroup has run. Its points are
  // updated before the frame is shown, so the frame starts from the finished box of 200 × 100.
  std::shared_ptr<GroupSpriteView> Grouped() {
    model->AddSpriteToSelection(first, true);
    model->AddSpriteToSelection(second, true);
    model->MakeGroup();
    group = model->CurrentGroup();
    EXPECT_EQ(group->Sprites()->Count(), 2u);
    group->UpdatePoints(nullptr, false, true);
    return ShowGroup();
  }
  std::shared_ptr<GroupSpriteView> ShowGroup() {
    auto frame = GroupSpriteView::Create();
    // The group and the model are set before the frame joins the host, so both are there when the
    // dispatcher runs the pending work.
    frame->ViewModel(group);
    frame->SpritesModel(model);
    host->Children().Append(frame);
    dispatcher->RunUntilIdle();
    return frame;
  }
  void ExpectBox(double left, double top, double width, double height) {
    EXPECT_NEAR(group->CanvasLeft(), left, GroupNear);
    EXPECT_NEAR(group->CanvasTop(), top, GroupNear);
    EXPECT_NEAR(group->Width(), width, GroupNear);
    EXPECT_NEAR(group->Height(), height, GroupNear);
  }
  // Turns the rotate handle so that the frame's turn becomes `degrees` before any snap.
  void TurnTo(GroupSpriteView& frame, double degrees) {
    // Lets pending layout finish first, as the turn is worked out from where the frame stands now.
    dispatcher->RunUntilIdle();
    const Point centre{group->CanvasLeft() + group->Width() / 2, group->CanvasTop() + group->Height() / 2};
    const double radians = degrees * 0.017453292519943295;
    // Zero degrees lies straight above the centre and angles grow clockwise: 90 puts the pointer
    // 100 units to the right.
    const Point pointer{centre.X + 100 * std::sin(radians), centre.Y - 100 * std::cos(radians)};
    auto self = std::static_pointer_cast<Platform::UI::UIElement>(frame.shared_from_this());
    Platform::UI::ManipulationDeltaRoutedEventArgs args(self, Platform::UI::PointerDeviceType::Mouse, pointer, {}, {},
                                                        {});
    frame.Rotate_ManipulationDelta(nullptr, args);
  }

  std::shared_ptr<TransformSpriteBase> first, second;
  std::shared_ptr<SpritesGroup> group;
};

}  // namespace

TEST_F(GroupSpriteViewTest, MovingTheBodyMovesTheBoxAndEveryMember) {
  auto frame = Grouped();
  ExpectBox(100, 100, 200, 100);
  auto& body = *frame->SpriteGroup();
  Step(body, {}, Moved(3, 3));  // swallowed: only the corners are recorded
  ExpectBox(100, 100, 200, 100);
  Step(body, {}, Moved(10, 5));
  ExpectBox(110, 105, 200, 100);
  EXPECT_NEAR(first->CanvasLeft(), 110, GroupNear);
  EXPECT_NEAR(first->CanvasTop(), 105, GroupNear);
  EXPECT_NEAR(second->CanvasLeft(), 210, GroupNear);
  EXPECT_NEAR(second->CanvasTop(), 105, GroupNear);
}

TEST_F(GroupSpriteViewTest, APinchResizesTheBoxAndItsMembersAboutTheCentre) {
  auto frame = Grouped();
  auto& body = *frame->SpriteGroup();
  // The first pinch is swallowed. The second takes 200 × 100 to 180 × 90 about the centre (200,
  // 150), hence the corner (110, 105), and the members end at 110 and 290.
  Step(body, {}, Pinched(0.9));
  Step(body, {}, Pinched(0.9));
  ExpectBox(110, 105, 180, 90);
  EXPECT_NEAR(first->Width(), 90, GroupNear);
  EXPECT_NEAR(second->Height(), 90, GroupNear);
  EXPECT_NEAR(first->CanvasLeft(), 110, GroupNear);
  EXPECT_NEAR(second->CanvasLeft() + second->Width(), 290, GroupNear);
}

TEST_F(GroupSpriteViewTest, ASideDragBelowTheMinimumChangesNothing) {
  auto frame = Grouped();
  auto& handle = *frame->HandleElement(Handle::TopMiddle);
  Start(handle, {8, 8});
  // A step of 95 would leave a height of 5, below the minimum of 10. It is refused whole and not
  // clamped, and the members stay too.
  Step(handle, {8, 8 + 95});
  ExpectBox(100, 100, 200, 100);
  EXPECT_NEAR(first->Height(), 100, GroupNear);
  // The refused step left the handle in place, so this one counts from the same start: 90 leaves
  // exactly 10, which is allowed, and the top moves to 190.
  Step(handle, {8, 8 + 90});
  ExpectBox(100, 190, 200, 10);
}

TEST_F(GroupSpriteViewTest, TheRotateHandleSnapsWholeDegreesNearEveryEighthOfATurn) {
  auto frame = Grouped();
  TurnTo(*frame, 47.3);
  EXPECT_NEAR(group->Rotation(), 47, 1e-4);
  // The snapped box stands at 47, so this handle turn is 2.2. As 49 leaves a remainder of 4 by 45,
  // the angle is kept as it is.
  TurnTo(*frame, 49.2);
  EXPECT_NEAR(group->Rotation(), 49.2, 1e-3);
  TurnTo(*frame, 44.2);
  EXPECT_NEAR(group->Rotation(), 44.2, 1e-3);
  // The members turn by the handle's own turns (47.3 + 2.2 − 5): the snap is the box's alone.
  EXPECT_NEAR(first->Rotation(), 44.5, 1e-3);
  EXPECT_EQ(Platform::UI::Window::Current()->PointerCursor(), frame->RotationCursor());
}

TEST_F(GroupSpriteViewTest, AMultiSelectionIsWhatTheFrameMoves) {
  auto third = Framed(400, 300, 50, 50);
  model->CurrentSprite(first);  // the selection starts from the current sprite
  model->AddSpriteToSelection(first, true);
  model->AddSpriteToSelection(second, true);
  ASSERT_EQ(model->SelectedSprites()->Count(), 2u);
  // MakeGroup is not called here: the current group already stands for the selection.
  group = model->CurrentGroup();
  auto frame = ShowGroup();
  auto& body = *frame->SpriteGroup();
  // An empty move is enough to record the corners, so the whole of the next step takes effect.
  Step(body, {}, Moved(0, 0));
  Step(body, {}, Moved(10, 5));
  EXPECT_NEAR(first->CanvasLeft(), 110, GroupNear);
  EXPECT_NEAR(second->CanvasLeft(), 210, GroupNear);
  EXPECT_NEAR(third->CanvasLeft(), 400, GroupNear) << "not selected";
}
