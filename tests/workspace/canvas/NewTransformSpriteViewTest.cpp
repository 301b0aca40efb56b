/*
 * Exercises the frame around a single sprite: its handles, body gestures, cursors, first placement
 * and the hand-over of the sprite's place to the render layer. Tests show a frame for a placed
 * sprite, send steps to a handle or to the body, and read the result from the sprite, since that
 * is where the frame writes it. The body swallows the first step after the frame is shown or a
 * handle is dragged, so a priming step comes before the measured one. Layout and cursor changes go
 * through the shared host, dispatcher and window of the fixture.
 */
#include "editor/workspace/views/NewTransformSpriteView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CanvasTesting.h"
#include "editor/workspace/views/SwapChainHost.h"
#include "engine/core/Layer.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/input/CoreCursor.h"
#include "platform/ui/window/Window.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace::Testing;
using LumivaPro::Views::NewTransformSpriteView;
using Handle = LumivaPro::Views::TransformSpriteViewBase::Handle;
using Platform::UI::Point;

namespace {

constexpr double FrameNear = 1e-4;

struct Expected {
  double left, top;
  float width, height;
};

// Position and size are compared with a tolerance, since turned boxes pass through sines and
// cosines.
void ExpectPlace(const SpriteViewModelBase& sprite, Expected expected) {
  EXPECT_NEAR(sprite.CanvasLeft(), expected.left, FrameNear);
  EXPECT_NEAR(sprite.CanvasTop(), expected.top, FrameNear);
  EXPECT_NEAR(sprite.Width(), expected.width, FrameNear);
  EXPECT_NEAR(sprite.Height(), expected.height, FrameNear);
}

class NewTransformSpriteViewTest : public FrameTest {
 protected:
  std::shared_ptr<NewTransformSpriteView> FrameOf(const std::shared_ptr<TransformSpriteBase>& sprite) {
    return Show(NewTransformSpriteView::Create(), sprite);
  }
  // Drags a handle from the centre of its 16 × 16 box by (dx, dy).
  void DragHandle(NewTransformSpriteView& frame, Handle handle, double dx, double dy) {
    auto& element = *frame.HandleElement(handle);
    Start(element, {8, 8});
    // Positions are in the handle's own coordinates, so on a turned sprite dx and dy follow the
    // sprite's axes. No completion is sent, and tests that need one call Complete themselves.
    Step(element, {8 + dx, 8 + dy});
  }
  // The pointer, in the frame's coordinates, where the rotate handle stands at `degrees`.
  void TurnRotateHandle(NewTransformSpriteView& frame, Point centre, double degrees) {
    dispatcher->RunUntilIdle();
    const double radians = degrees * 0.017453292519943295;
    // The handle rests above the centre at zero degrees, so the pointer goes 100 units out along
    // (sin, -cos). The radius has no influence on the angle.
    const Point pointer{centre.X + 100 * std::sin(radians), centre.Y - 100 * std::cos(radians)};
    Platform::UI::ManipulationDeltaRoutedEventArgs args(std::static_pointer_cast<Platform::UI::UIElement>(frame.shared_from_this()),
                                                        Platform::UI::PointerDeviceType::Mouse, pointer, {}, {}, {});
    frame.Rotate_ManipulationDelta(nullptr, args);
  }
  Point Centre(const SpriteViewModelBase& sprite) {
    // Holds for a turned sprite too, because rotation is about the centre and the stored corner is
    // that of the unturned box.
    return {sprite.CanvasLeft() + sprite.Width() / 2.0, sprite.CanvasTop() + sprite.Height() / 2.0};
  }
};

struct SideCase {
  const char* name;
  float rotation;
  Handle handle;
  double dx, dy;
  Expected expected;
};

class SideHandleTest : public NewTransformSpriteViewTest, public ::testing::WithParamInterface<SideCase> {};

}  // namespace

TEST_P(SideHandleTest, ASideHandleMovesOneEdgeAndKeepsTheOtherOnScreen) {
  const auto& row = GetParam();
  auto sprite = Framed(0, 0, 200, 100, row.rotation);
  // A scale other than 1 shows that moving one edge leaves it alone, whereas a corner drag
  // multiplies it.
  sprite->ScaleX(1.5F);
  auto frame = FrameOf(sprite);
  DragHandle(*frame, row.handle, row.dx, row.dy);
  ExpectPlace(*sprite, row.expected);
  EXPECT_FLOAT_EQ(sprite->ScaleX(), 1.5F) << "an edge move keeps the scales";
  EXPECT_FLOAT_EQ(sprite->Zoom(), 0);
  EXPECT_FLOAT_EQ(sprite->Rotation(), row.rotation);
}

// The minimum side is 10: a step of 90 from a height of 100 is taken, and 90.001 is refused whole.
// In RightAt90 the left edge's middle stays at (100, -50) on screen, so a width of 190 puts the
// centre at (100, 45) and the stored corner at (5, -5).
INSTANTIATE_TEST_SUITE_P(
    Sides, SideHandleTest,
    ::testing::Values(SideCase{"RightAt0", 0, Handle::RightMiddle, -10, 0, {0, 0, 190, 100}},
                      SideCase{"RightAt90", 90, Handle::RightMiddle, -10, 0, {5, -5, 190, 100}},
                      SideCase{"TopDown", 0, Handle::TopMiddle, 0, 10, {0, 10, 200, 90}},
                      SideCase{"LeftIn", 0, Handle::LeftMiddle, 10, 0, {10, 0, 190, 100}},
                      SideCase{"BottomUp", 0, Handle::BottomMiddle, 0, -10, {0, 0, 200, 90}},
                      SideCase{"ToTheMinimum", 0, Handle::TopMiddle, 0, 90, {0, 90, 200, 10}},
                      SideCase{"BelowTheMinimumByAHair", 0, Handle::TopMiddle, 0, 90.001, {0, 0, 200, 100}},
                      SideCase{"FarBelowTheMinimum", 0, Handle::RightMiddle, -500, 0, {0, 0, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewTransformSpriteViewTest, ACornerKeepsTheAspectAndScalesTheScales) {
  auto sprite = Framed(0, 0, 200, 100);
  auto frame = FrameOf(sprite);
  // The width decides: 180 / 200 = 0.9 is applied to the height and to both scales, so the 37
  // downwards has no effect.
  DragHandle(*frame, Handle::RightBottom, -20, 37);  // the vertical motion plays no part
  ExpectPlace(*sprite, {0, 0, 180, 90});
  EXPECT_FLOAT_EQ(sprite->ScaleX(), 0.9F);
  EXPECT_FLOAT_EQ(sprite->ScaleY(), 0.9F);

  DragHandle(*frame, Handle::LeftTop, 175, 0);  // 5 wide would be below the minimum
  ExpectPlace(*sprite, {0, 0, 180, 90});
}

TEST_F(NewTransformSpriteViewTest, APinchChangesTheSizeAboutTheCentreAndMultipliesTheScales) {
  auto sprite = Framed(100, 100, 200, 100);
  auto frame = FrameOf(sprite);
  auto& body = *frame->SpriteGrid();
  const Point centre = Centre(*sprite);
  // Priming also shows that a swallowed step loses its pinch, since the size is still 200 × 100
  // afterwards.
  Step(body, {}, Pinched(0.99));  // the first step only records the corners
  ExpectPlace(*sprite, {100, 100, 200, 100});
  // Each edge moves in by 1% of the full size, so the width loses 2 on both sides and becomes 196.
  // The scales follow the size shown, 196 / 200 = 0.98, and not the factor 0.99.
  Step(body, {}, Pinched(0.99));
  EXPECT_NEAR(sprite->Width(), 196, FrameNear);
  EXPECT_NEAR(sprite->Height(), 98, FrameNear);
  EXPECT_NEAR(Centre(*sprite).X, centre.X, FrameNear);
  EXPECT_NEAR(Centre(*sprite).Y, centre.Y, FrameNear);
  EXPECT_NEAR(sprite->ScaleX(), 0.98, 1e-6);
  EXPECT_NEAR(sprite->ScaleY(), 0.98, 1e-6);
}

TEST_F(NewTransformSpriteViewTest, APinchAfterACornerResizeKeepsTheScaleTheRatioOfTheShownSize) {
  auto sprite = Framed(100, 100, 200, 100);
  auto frame = FrameOf(sprite);
  // Doubles the sprite to 400 × 200 with a scale of 2, so that the pinch starts from a scale other
  // than 1.
  DragHandle(*frame, Handle::RightBottom, 200, 0);
  ASSERT_FLOAT_EQ(sprite->ScaleX(), 2);
  auto& body = *frame->SpriteGrid();
  Step(body, {}, Pinched(0.99));  // swallowed after the handle drag
  Step(body, {}, Pinched(0.99));
  // Each side loses 4 of 400, which leaves 392. The scale is 2 × 392 / 400 = 1.96, still the ratio
  // of the shown width to the first 200.
  EXPECT_NEAR(sprite->Width(), 392, FrameNear);
  EXPECT_NEAR(sprite->ScaleX(), 1.96, 1e-5);
  EXPECT_NEAR(sprite->ScaleY(), 1.96, 1e-5);
}

TEST_F(NewTransformSpriteViewTest, ARefusedPinchKeepsSizePlaceAndScalesButStillTurns) {
  auto sprite = Framed(50, 60, 12, 12);
  sprite->ScaleX(0.5F);
  sprite->ScaleY(0.25F);
  auto frame = FrameOf(sprite);
  auto& body = *frame->SpriteGrid();
  Step(body, {}, Pinched(0.5, 30));
  // Half of 12 is 6, below the minimum of 10, so the size part is dropped while the turn in the
  // same step is kept. The result is 30 and not 60, because the first step was swallowed.
  Step(body, {}, Pinched(0.5, 30));
  ExpectPlace(*sprite, {50, 60, 12, 12});
  EXPECT_FLOAT_EQ(sprite->ScaleX(), 0.5F);
  EXPECT_FLOAT_EQ(sprite->ScaleY(), 0.25F);
  EXPECT_FLOAT_EQ(sprite->Rotation(), 30);
}

TEST_F(NewTransformSpriteViewTest, TheFirstBodyStepAfterAHandleDragIsSwallowedAndTheNextMoves) {
  auto sprite = Framed(0, 0, 200, 100);
  auto frame = FrameOf(sprite);
  auto& body = *frame->SpriteGrid();
  Step(body, {}, Moved(1, 1));
  Step(body, {}, Moved(10, 5));
  ExpectPlace(*sprite, {10, 5, 200, 100});
  // The handle drag invalidates the corners recorded for the body. The body must record them again
  // before it moves, or the next move would start from the old box.
  DragHandle(*frame, Handle::RightMiddle, -10, 0);
  EXPECT_FALSE(frame->IsManipulation());
  // This step is lost on purpose: the left and top stay at (10, 5), and only the width shows the
  // handle's change.
  Step(body, {}, Moved(10, 5));
  ExpectPlace(*sprite, {10, 5, 190, 100});
  Step(body, {}, Moved(10, 5));
  ExpectPlace(*sprite, {20, 10, 190, 100});
}

TEST_F(NewTransformSpriteViewTest, TheRotateHandleFollowsThePointerWithoutSnapOrWrap) {
  auto sprite = Framed(100, 100, 200, 100, 350);
  auto frame = FrameOf(sprite);
  // The pointer ends up where 80 degrees would be, but the turn of 90 is added to the stored 350,
  // so the sprite reads 440.
  TurnRotateHandle(*frame, Centre(*sprite), 350 + 90);
  EXPECT_NEAR(sprite->Rotation(), 440, 1e-3) << "never wrapped";
  TurnRotateHandle(*frame, Centre(*sprite), 440 + 7.3);
  EXPECT_NEAR(sprite->Rotation(), 447.3, 1e-3) << "the single frame does not snap";
  EXPECT_EQ(Platform::UI::Window::Current()->PointerCursor(), frame->RotationCursor());
}

TEST_F(NewTransformSpriteViewTest, CursorsAndGlyphsFollowTheHandles) {
  auto sprite = Framed(0, 0, 200, 100);
  auto frame = FrameOf(sprite);
  auto window = Platform::UI::Window::Current();
  DragHandle(*frame, Handle::LeftTop, 1, 0);
  // The window's cursor is null during a handle drag, and the visible glyph takes its place.
  // Completion must bring the arrow back and collapse the glyphs, or the user would be left
  // without a pointer.
  EXPECT_FALSE(window->PointerCursor()) << "the handle's glyph stands in for the pointer";
  EXPECT_EQ(frame->Glyph(Handle::LeftTop)->Visibility(), Platform::UI::Visibility::Visible);
  Complete(*frame->HandleElement(Handle::LeftTop));
  ASSERT_TRUE(window->PointerCursor());
  EXPECT_EQ(window->PointerCursor()->Type(), Platform::UI::CoreCursorType::Arrow);
  for (std::size_t i = 0; i < NewTransformSpriteView::HandleCount; ++i)
    EXPECT_EQ(frame->Glyph(static_cast<Handle>(i))->Visibility(), Platform::UI::Visibility::Collapsed);

  DragHandle(*frame, Handle::TopMiddle, 0, 1);
  Platform::UI::PointerPoint away;
  Platform::UI::PointerRoutedEventArgs exit(away, {}, {});
  // Leaving the handle resets the cursor and glyph without a completion, so both ways of ending
  // have to clean up.
  frame->HandleElement(Handle::TopMiddle)->PointerExited(frame->HandleElement(Handle::TopMiddle), exit);
  EXPECT_EQ(window->PointerCursor()->Type(), Platform::UI::CoreCursorType::Arrow) << "leaving a handle";
  EXPECT_EQ(frame->Glyph(Handle::TopMiddle)->Visibility(), Platform::UI::Visibility::Collapsed);

  Platform::UI::ManipulationDeltaRoutedEventArgs turn(frame, Platform::UI::PointerDeviceType::Mouse, {300, 50}, {}, {}, {});
  frame->Rotate_ManipulationDelta(frame, turn);
  EXPECT_EQ(window->PointerCursor()->Type(), Platform::UI::CoreCursorType::Cross);
  // The rotate handle is a named part of the frame and not one of the indexed handles, so it is
  // looked up by name.
  Complete(*Platform::UI::XamlReader::GetPart<Platform::UI::FrameworkElement>(*frame, "Rotate"));
  EXPECT_EQ(window->PointerCursor()->Type(), Platform::UI::CoreCursorType::Arrow);
}

TEST_F(NewTransformSpriteViewTest, ANewSpriteIsCentredAtItsFirstLoadOnlyAndAReattachedFrameKeepsTheDrag) {
  auto sprite = Framed(-50, 20, 200, 100);
  // While IsPlaced is false, left and top are read as offsets from the board's centre. The first
  // load turns them into a corner: 500 - 100 - 50 = 350 and 300 - 50 + 20 = 270.
  sprite->IsPlaced(false);  // an offset from the board's centre
  auto frame = FrameOf(sprite);
  ExpectPlace(*sprite, {1000 / 2 - 100 - 50, 600 / 2 - 50 + 20, 200, 100});
  auto& body = *frame->SpriteGrid();
  Step(body, {}, Moved(0, 0));
  Step(body, {}, Moved(30, -7));
  const double left = sprite->CanvasLeft(), top = sprite->CanvasTop();
  // Loading again must not centre the sprite a second time, which would discard the drag, nor
  // subscribe a second handler, which would answer each event twice.
  Reattach(frame);
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), left);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), top);
  EXPECT_EQ(frame->PointerEntered.HandlerCount(), 1u) << "a frame loaded again answers once";
  EXPECT_EQ(frame->LayoutUpdated.HandlerCount(), 1u);
}

TEST_F(NewTransformSpriteViewTest, EachFrameRendersItsSpriteAtItsCentreOnTheHost) {
  auto sprite = Framed(100, 50, 200, 100, 30);
  auto frame = FrameOf(sprite);
  frame->UpdateSpriteView();
  // The position handed to rendering is the box's centre on the host: 100 + 200 / 2 and 50 + 100 /
  // 2. The rotation of 30 does not shift it.
  EXPECT_EQ(sprite->RelativePositionToSwapChain(), (Point{200, 100}));
  EXPECT_EQ(frame->RelativePositionToSwapChain(), (Point{200, 100}));
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationX(), 200);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationY(), 100);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Rotation(), 30);
  // Different corner points show that the update also recorded the corners and did not leave both
  // at the same default.
  EXPECT_NE(sprite->TopLeftPoint(), sprite->RightBottomPoint());
  // The canvas's tap finds the sprite through its body.
  EXPECT_EQ(frame->SpriteGrid()->DataContext().As<std::shared_ptr<TransformSpriteBase>>(), sprite);

  sprite->CanvasLeft(300);
  frame->UpdateSpriteView();
  EXPECT_EQ(frame->RelativePositionToSwapChain(), (Point{400, 100})) << "the frame follows its sprite";
}

TEST_F(NewTransformSpriteViewTest, WithoutAMarkedHostNothingRendersAndNothingThrows) {
  auto sprite = Framed(100, 50, 200, 100);
  // The mark is removed before the frame is shown, so its search for a host finds none from the
  // start.
  LumivaPro::Views::SwapChainHost::SetIsHost(*host, false);
  auto frame = FrameOf(sprite);
  // The layer may hold some translation already, so the check is that it does not change, not that
  // it is zero.
  const float before = sprite->DxLayer()->TranslationX();
  EXPECT_NO_THROW(frame->UpdateSpriteView());
  EXPECT_NO_THROW(dispatcher->RunUntilIdle());
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationX(), before);
  EXPECT_EQ(sprite->RelativePositionToSwapChain(), Point{});
  EXPECT_FALSE(frame->MainSwapChainGrid());

  // A frame without a sprite must also accept update, render and manipulation calls and do nothing
  // that throws.
  auto empty = Show(NewTransformSpriteView::Create(), nullptr);
  EXPECT_NO_THROW(empty->UpdateSpriteView());
  EXPECT_NO_THROW(empty->OnRender({1, 2}));
  EXPECT_NO_THROW(empty->OnManipulation({1, 2}, 3, 4, 5));
}

TEST_F(NewTransformSpriteViewTest, ASelectionOfSeveralFollowsEveryChange) {
  auto first = Framed(0, 0, 200, 100);
  auto second = Framed(300, 0, 200, 100);
  model->AddSpriteToSelection(first, false);
  model->AddSpriteToSelection(second, false);
  ASSERT_EQ(model->SelectedSprites()->Count(), 2u);
  // The frame belongs to the first sprite alone. The second changes because it is selected, so the
  // same edge step leaves both 190 wide.
  auto frame = FrameOf(first);
  DragHandle(*frame, Handle::RightMiddle, -10, 0);
  EXPECT_NEAR(first->Width(), 190, FrameNear);
  EXPECT_NEAR(second->Width(), 190, FrameNear);
  auto& body = *frame->SpriteGrid();
  Step(body, {}, Moved(0, 0));
  // A pinch of 1 leaves the size alone, so this step carries just the turn of 15 to both sprites.
  Step(body, {}, Pinched(1, 15));
  EXPECT_FLOAT_EQ(first->Rotation(), 15);
  EXPECT_FLOAT_EQ(second->Rotation(), 15);
}

TEST_F(NewTransformSpriteViewTest, ThePointerOverTheFrameAndOverTheBodyIsKeptOnTheSprite) {
  auto sprite = Framed(0, 0, 200, 100);
  auto frame = FrameOf(sprite);
  Platform::UI::PointerPoint point;
  point.Position = {20, 30};
  // One set of arguments serves for entering, moving and leaving. The frame's own events switch
  // the flag, while the pointer's place is taken from moves over the body.
  Platform::UI::PointerRoutedEventArgs enter(point, {}, {});
  frame->PointerEntered(frame, enter);
  EXPECT_TRUE(sprite->IsPointerOnSprite());
  frame->SpriteGrid()->PointerMoved(frame->SpriteGrid(), enter);
  EXPECT_EQ(sprite->MouseCurrentPointOnThis(), (Point{20, 30}));
  frame->PointerExited(frame, enter);
  EXPECT_FALSE(sprite->IsPointerOnSprite());
}
